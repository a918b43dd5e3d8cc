#pragma once
// Rate limits of sounds and vibration requests: at most `limit` plays are counted at once
// under a key, and one counted play is released every `duration` seconds.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Master {

struct LimitSoundItem {
  float passTime = 0;    // seconds since the last release
  int32_t count = 0;     // plays still counted against the limit
  float duration = 0;    // seconds after which one counted play is released
  int32_t limit = 0;     // most plays counted at once
};

using LimitVibrateItem = LimitSoundItem;

using LimitTable = std::map<std::string, LimitSoundItem, std::less<>>;

// Counts a request under key: a key seen for the first time is always accepted (whatever
// the limit); a known key takes the new duration and limit and is accepted while its count is
// below the limit. True when accepted.
inline bool LimitAccept(LimitTable& table, std::string_view key, float duration, int32_t limit) {
  const auto it = table.find(key);
  if (it == table.end()) {
    table.emplace(std::string(key), LimitSoundItem{0, 1, duration, limit});
    return true;
  }
  LimitSoundItem& item = it->second;
  item.duration = duration;
  item.limit = limit;
  if (item.count >= item.limit) return false;
  ++item.count;
  return true;
}

// Whether LimitAccept would accept now.
inline bool LimitAllows(const LimitTable& table, std::string_view key) {
  const auto it = table.find(key);
  return it == table.end() || it->second.count < it->second.limit;
}

// One frame of dt seconds: each item releases at most one counted play.
inline void LimitRelease(LimitTable& table, float dt) {
  for (auto& [key, item] : table) {
    item.passTime += dt;
    if (item.passTime >= item.duration) {
      item.passTime = 0;
      if (item.count > 0) --item.count;
    }
  }
}

}  // namespace Master
