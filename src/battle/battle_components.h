#pragma once

namespace battle {

// Registers every battle component type, so templates and scenes can name them.
void RegisterBattleComponents();

}  // namespace battle
