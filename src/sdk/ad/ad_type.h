#pragma once
// What an ad position tells its game listeners: the kind of happening, with the position id.
#include <cstdint>

#include "sdk/bridge/sdk_action.h"

namespace sdk::ad {

enum class AdType : int32_t { AdShow = 0, AdReward = 1, AdClose = 2, AdFail = 3, AdClick = 4 };

// A game listener: (position id, what happened). Copies compare equal, for RemoveAdListener.
using AdAction = bridge::Callback<void(int32_t positionId, AdType type)>;

}  // namespace sdk::ad
