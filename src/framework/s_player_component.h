#pragma once
// SPlayerComponent: the frame pump on the persistent "SPlayer" host. Every frame it steps the
// player; it saves the data store when the app comes back or quits, restarts the server time
// when the app comes back, and runs the web-time probe: plain GETs to the probe addresses in
// order, the first answer with a Date header setting the server time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/http.h"
#include "engine/reflect.h"

namespace Master {

class SPlayer;

class SPlayerComponent : public ::engine::Component {
  BW_COMPONENT(SPlayerComponent, ::engine::Component)
 public:
  // Seconds a probe request may take.
  static constexpr float kProbeTimeoutSeconds = 5;

  SPlayer* _player = nullptr;
  // Probe addresses in probing order; a success moves its address to the front. Read from the
  // setting "settings/web_time" ({"timeUrlList": [...]}) when the component wakes.
  std::vector<std::string> _timeUrlList;
  bool _isRequesting = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("_timeUrlList", &SPlayerComponent::_timeUrlList);
    b.Field("_isRequesting", &SPlayerComponent::_isRequesting);
    b.Method("StartSendTimeRequest", &SPlayerComponent::StartSendTimeRequest);
  }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Starts the probe unless one is under way.
  void StartSendTimeRequest();

  // The probe addresses of the setting; empty when it is missing or malformed (logged).
  static std::vector<std::string> LoadTimeUrlSetting();

 private:
  engine::Task RequestWebTime();

  engine::HttpRequestId _probeRequest = 0;  // the probe's request under way, 0 for none
  std::optional<engine::HttpResponse> _probeResponse;
};

}  // namespace Master
