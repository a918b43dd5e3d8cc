#pragma once
// MasterConst: the framework's constant table. The statics are plain process-wide
// settings, read and written on the main thread.
#include <cstdint>
#include <string>

namespace Configure::Master {

class MasterConst {
 public:
  MasterConst() = delete;

  static constexpr bool UseNetworkTime = true;
  static constexpr int32_t RequestNetworkTimeMode = 0;
  static constexpr bool TestAllowFunGameSwitch = true;
  static constexpr float TestAllowFunGameSwitchInterval = 5.0f;

  static inline bool ValidPausePhysic2D = false;
  static inline bool ValidPausePhysic3D = false;  // read by the player lifecycle
  static inline float FlyRewardCashSize = 98;
  static inline float FlyRewardGoldSize = 78;
  static inline bool UseCurrency = true;  // read by the currency layer

  // The in-app customer-support service: app key, service domain and app id. Deployment
  // settings, not part of the design: empty until the deployment sets them.
  static inline std::string AI_HELPER_KEY;
  static inline std::string AI_HELPER_DOMAIN;
  static inline std::string AI_HELPER_APP_ID;
};

}  // namespace Configure::Master
