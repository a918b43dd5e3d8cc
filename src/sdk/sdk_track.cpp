/*
 * Builds an analytics event as a list of string pairs and sends it as JSON text through Mgr::Do.
 * The Put overloads end in the first one, which alone edits the list, so its rules for empty keys,
 * nulls and repeated keys hold for them all. Nothing is sent before Commit, which leaves the event
 * unchanged, so a second Commit sends it again.
 */
#include "sdk/sdk_track.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"

namespace sdk {

// The list is searched from the front, which keeps insertion order. Putting a=1, b=2, a=3 gives
// a=3, b=2; removing a and putting it again moves it to the end.
SdkTrack& SdkTrack::Put(const std::string& key, const TextOrNull& value) {
  if (key.empty()) return *this;
  auto it = std::find_if(_dictionary.begin(), _dictionary.end(),
                         [&key](const auto& p) { return p.first == key; });
  if (value.IsNull()) {
    if (it != _dictionary.end()) _dictionary.erase(it);
  } else if (it != _dictionary.end()) {
    it->second = *value.Value();
  } else {
    _dictionary.emplace_back(key, *value.Value());
  }
  return *this;
}

SdkTrack& SdkTrack::Put(const std::string& key, int64_t value) {
  return Put(key, TextOrNull(std::to_string(value)));
}

// The value travels as the capitalized text "True" or "False", not as a JSON boolean.
SdkTrack& SdkTrack::Put(const std::string& key, bool value) {
  return Put(key, TextOrNull(value ? "True" : "False"));
}

// The values are strings and thus not null, so this can add or replace properties but not remove
// them.
SdkTrack& SdkTrack::Put(const KeyValues* keyValues) {
  if (!keyValues) return *this;
  for (const auto& [k, v] : *keyValues) Put(k, TextOrNull(v));
  return *this;
}

SdkTrack& SdkTrack::Put1(const TextOrNull& value) { return Put(std::string(EbKey1), value); }
SdkTrack& SdkTrack::Put2(const TextOrNull& value) { return Put(std::string(EbKey2), value); }

// A null leaves an existing property alone here, whereas Put1 or Put2 with null would remove it.
SdkTrack& SdkTrack::Put12(const TextOrNull& value1, const TextOrNull& value2) {
  if (!value1.IsNull()) Put1(value1);
  if (!value2.IsNull()) Put2(value2);
  return *this;
}

// The ordered_json type keeps members in insertion order, where plain json would sort them by key.
// The dump call throws if a text is not valid UTF-8.
std::string SdkTrack::ToJsonText() const {
  nlohmann::ordered_json doc;
  doc[std::string(EVENT_NAME)] = _name;
  for (const auto& [k, v] : _dictionary) doc[k] = v;
  return doc.dump();
}

void SdkTrack::Commit() const {
  bridge::Mgr::Do(std::string(bridge::SdkConst::TRACK), _src, false, ToJsonText());
}

namespace {

// The pairs go in last, so one named "eb_key1" replaces value1.
SdkTrack Build(int32_t src, const std::string& name, const TextOrNull& value1,
               const TextOrNull& value2, const KeyValues* keyValues) {
  SdkTrack event(src, name);
  event.Put12(value1, value2).Put(keyValues);
  return event;
}

}  // namespace

SdkTrack SdkTrack::Track512(const std::string& name, const TextOrNull& value1,
                            const TextOrNull& value2, const KeyValues* keyValues) {
  return Build(512, name, value1, value2, keyValues);
}
SdkTrack SdkTrack::Track512Commit(const std::string& name, const TextOrNull& value1,
                                  const TextOrNull& value2, const KeyValues* keyValues) {
  SdkTrack event = Build(512, name, value1, value2, keyValues);
  event.Commit();
  return event;
}
SdkTrack SdkTrack::Track513(const std::string& name, const TextOrNull& value1,
                            const TextOrNull& value2, const KeyValues* keyValues) {
  return Build(513, name, value1, value2, keyValues);
}
SdkTrack SdkTrack::Track513Commit(const std::string& name, const TextOrNull& value1,
                                  const TextOrNull& value2, const KeyValues* keyValues) {
  SdkTrack event = Build(513, name, value1, value2, keyValues);
  event.Commit();
  return event;
}

}  // namespace sdk
