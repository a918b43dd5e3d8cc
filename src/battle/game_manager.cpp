#include "battle/game_manager.h"

namespace battle {

void GameManager::StartGame(const std::vector<int32_t>& /*plants*/,
                            const std::vector<int32_t>& /*magics*/) {}

void GameManager::SubSun(int32_t /*value*/) {}

void GameManager::UpdateSun(engine::GameObject* /*sun*/) {}

int32_t GameManager::SunNumber() const {
  return sunNumber;
}

void GameManager::UpdateListMonter(engine::GameObject* /*monter*/) {}

void GameManager::DefeadtedGame() {}

void GameManager::UpdateGold(engine::GameObject* /*source*/) {}

void GameManager::CreateEffectAll(engine::TemplateRef /*effect*/, int32_t /*damage*/) {}

void GameManager::CreateTelepotGate(engine::TemplateRef /*gate*/, engine::GameObject* /*place*/,
                                    engine::GameObject* /*boss*/) {}

void GameManager::SaveBossPhapSu(engine::GameObject* /*boss*/) {}

void GameManager::UpManaForPhaSu() {}

int32_t GameManager::Level() const {
  return level;
}

DataPlants& GameManager::GetPlantData() {
  return *dataPlants;
}

void GameManager::PauseClick() {}

void GameManager::ShowPause() {}

void GameManager::Continue() {}

void GameManager::Replay() {}

void GameManager::Menu() {}

void GameManager::Next() {}

void GameManager::BackToLevel() {}

void GameManager::IncreateRuby() {}

void GameManager::OKGift() {}

void GameManager::HaveGiftOK() {}

void GameManager::StartWaves() {}

void GameManager::CreateSun(int32_t /*sunRow*/, float /*x*/, float /*y*/) {}

void GameManager::CreateGoldDrop(int32_t /*dropRow*/, engine::Vec3 /*at*/) {}

engine::Task GameManager::OpeningSequence() {
  co_return;
}

engine::Task GameManager::SpawnChain() {
  co_return;
}

engine::Task GameManager::FallingSun(float /*delay*/) {
  co_return;
}

engine::Task GameManager::CannonReveal() {
  co_return;
}

engine::Task GameManager::GoldReward() {
  co_return;
}

engine::Task GameManager::VictorySequence() {
  co_return;
}

engine::Task GameManager::DefeatSequence() {
  co_return;
}

engine::Task GameManager::TelepotGatePair(engine::TemplateRef /*gate*/,
                                          engine::Handle<engine::GameObject> /*place*/,
                                          engine::Handle<engine::GameObject> /*boss*/,
                                          float /*delay*/) {
  co_return;
}

engine::Task GameManager::DestroyAfter(engine::Handle<engine::GameObject> /*target*/,
                                       float /*seconds*/) {
  co_return;
}

void GameManager::Awake() {}

void GameManager::OnDestroy() {}

}  // namespace battle
