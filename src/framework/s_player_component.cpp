/*
 * Turns engine component callbacks into player work and fetches the time from the web. Awake fills
 * the address list, and StartSendTimeRequest then launches RequestWebTime as a coroutine that
 * tries one address at a time. The HTTP callback only stores its answer in _probeResponse; the
 * coroutine waits on that member, reads the Date header and hands the seconds to the player.
 * _isRequesting spans the whole run, so two probes cannot overlap.
 */
#include "framework/s_player_component.h"

#include <algorithm>

#include "engine/content.h"
#include "engine/http.h"
#include "engine/log.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"

namespace Master {

namespace {
constexpr const char* kTag = "RequestWebTime";
}

std::vector<std::string> SPlayerComponent::LoadTimeUrlSetting() {
  std::vector<std::string> urls;
  if (!engine::Content::Exists("settings", "web_time")) return urls;
  try {
    const nlohmann::json& j = engine::Content::Load("settings", "web_time");
    const nlohmann::json& list = j.at("timeUrlList");
    for (const nlohmann::json& item : list) urls.push_back(item.get<std::string>());
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::Content::DisplayPath("settings", "web_time") +
                            ": timeUrlList must be a list of addresses (" + e.what() + ")");
    // Drops the entries read before the bad one: if the third item is not a string, the first two
    // are discarded as well, so a malformed list gives no addresses at all.
    urls.clear();
  }
  return urls;
}

void SPlayerComponent::Awake() {
  // A list that is already filled is kept; the setting is only read for an empty one.
  if (_timeUrlList.empty()) _timeUrlList = LoadTimeUrlSetting();
}

void SPlayerComponent::Update() {
  if (_player) _player->Update();
}

void SPlayerComponent::OnApplicationPause(bool paused) {
  if (paused) return;
  SDataManager::SaveAllDataOnFrame();
  SDateManager::instance().EnterForeground();
}

void SPlayerComponent::OnApplicationQuit() { SDataManager::SaveAllDataNow(); }

void SPlayerComponent::OnDestroy() {
  if (_probeRequest) engine::Http::Cancel(_probeRequest);
  _probeRequest = 0;
  // Clears the back link only while it still points here, so a component that has taken over the
  // player keeps its link.
  if (_player && _player->_component == this) _player->_component = nullptr;
}

void SPlayerComponent::StartSendTimeRequest() {
  if (_isRequesting) {
    Util::LogDebug(kTag, "Web Time Is Requesting Return!!! ");
    return;
  }
  Util::LogDebug(kTag, "Web Time Start Request");
  // Set before the coroutine starts: with an empty address list the body has nothing to wait for
  // and goes straight to clearing the flag.
  _isRequesting = true;
  StartCoroutine(RequestWebTime());
}

// The request's state lives in members rather than in the sequence's frame: a component that
// dies mid-probe cancels its request in OnDestroy, so the callback never reaches a dead object.
engine::Task SPlayerComponent::RequestWebTime() {
  // The list may be reordered by a success, so walk a copy.
  const std::vector<std::string> urls = _timeUrlList;
  for (const std::string& url : urls) {
    Util::LogDebug(kTag, "Start request web:" + url);
    // An answer left in the member would satisfy the wait below at once.
    _probeResponse.reset();
    _probeRequest = engine::Http::Get(url, kProbeTimeoutSeconds, [this](const engine::HttpResponse& r) {
      _probeRequest = 0;
      _probeResponse = r;
    });
    co_await engine::WaitUntil([this] { return _probeResponse.has_value(); });
    const engine::HttpResponse& r = *_probeResponse;
    std::optional<int64_t> seconds;
    if (r.Ok())
      if (std::optional<std::string> date = r.Header("Date")) seconds = engine::ParseHttpDate(*date);
    if (seconds) {
      Util::LogDebug(kTag, "Successful:" + url, "timeStamp:" + std::to_string(*seconds));
      auto it = std::find(_timeUrlList.begin(), _timeUrlList.end(), url);
      // Moves the address that answered to the front and keeps the order of the rest: [a, b, c]
      // with c answering becomes [c, a, b].
      if (it != _timeUrlList.end()) std::rotate(_timeUrlList.begin(), it, it + 1);
      if (_player) _player->ResponseServerTime(*seconds);
    } else {
      const std::string error = !r.error.empty() ? r.error
                                : !r.Ok()        ? "HTTP " + std::to_string(r.status)
                                                 : "no Date header";
      Util::LogDebug(kTag, "Failed:" + url, "error:" + error);
    }
    // Ends the life of what r refers to, so it has to follow the last use of r.
    _probeResponse.reset();
    co_await engine::NextFrame{};
    if (seconds) break;
  }
  _isRequesting = false;
}

}  // namespace Master
