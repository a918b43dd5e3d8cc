#include "battle/gold_drop.h"

namespace battle {

void GoldDrop::Init(int32_t /*kind*/, int32_t /*lane*/, float /*x*/, float /*y*/) {}

void GoldDrop::Update() {}

}  // namespace battle
