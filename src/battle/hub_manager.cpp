#include "battle/hub_manager.h"

namespace battle {

void HubManager::UpdateEnegyBar(int32_t /*value*/) {}

void HubManager::SubEnegy(int32_t /*value*/) {}

}  // namespace battle
