#pragma once
// The stress field shared by the battle and render benchmarks: a five-lane battle with every
// cell planted and a few hundred monsters walking, kept full between frames.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/game_app.h"
#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/cell.h"
#include "battle/end_game.h"
#include "battle/game_manager.h"
#include "battle/monter_base.h"
#include "battle/seeding.h"
#include "battle/sun_shine.h"
#include "engine/audio.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "fresh_game.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR "content"
#endif

namespace benchstress {

inline constexpr float kFrame = 1.0f / 60;

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i =
      std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// The state a fresh game process starts from, without a window, sound device or saved store.
inline void FreshGame() {
  engine::Debug::SetEchoToStderr(false);
  testsupport::StartLikeANewGame();  // the start the tests of whole games share
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  engine::Random::Seed(engine::RandomGenerator::kDefaultSeed);
}

// One frame of the headless main loop. The null sound backend records every request, which a
// long run would pile up; the records are dropped each frame.
inline void Frame(engine::World& world) {
  engine::Audio::Backend().Update();
  world.Tick(kFrame);
  if (auto* null = dynamic_cast<engine::NullAudioBackend*>(&engine::Audio::Backend()))
    null->ClearHistory();
}

// ---- the stress battle ----------------------------------------------------------------

class Stress {
 public:
  Stress(engine::World& world, battle::GameManager& gm, int monsters)
      : world_(world), gm_(gm), target_(monsters) {
    for (const battle::Plant& p : gm.dataPlants->plants) {
      auto probe = engine::BuildTemplate(p.PlantPrefab.name);
      if (probe && !probe->GetComponent<battle::SunShine>()) shooters_.push_back(&p);
    }
    for (const battle::Swamp& s : gm.dataLevel->levels[static_cast<size_t>(gm.level)].listSwamp) {
      const battle::Monter& m = gm.dataMonter->monters[static_cast<size_t>(s.monterId)];
      if (m.type != battle::Monter::Type::Boss &&
          std::find(walkers_.begin(), walkers_.end(), &m) == walkers_.end())
        walkers_.push_back(&m);
    }
    // The lane end would call the defeat, which stops battle time.
    if (auto* end = world.FindObjectOfType<battle::EndGame>())
      if (auto* box = end->GetComponent<engine::Collider2D>()) {
        box->SetEnabled(false);
        laneEndX_ = end->gameObject()->position().x;
      }
  }

  bool Usable() const {
    return !shooters_.empty() && !walkers_.empty() && gm_.GridCell.size() == 45;
  }

  // Plants every empty cell, as a card dropped on it does.
  int FillCells() {
    int placed = 0;
    for (const auto& handle : gm_.GridCell) {
      battle::Cell* cell = handle.Get();
      if (!cell || cell->hasPlant) continue;
      const battle::Plant& record = *shooters_[static_cast<size_t>(cell->id) % shooters_.size()];
      const engine::Vec3 at = cell->gameObject()->position();
      engine::GameObject* plant = engine::Instantiate(record.PlantPrefab, {at.x, at.y, 0});
      if (!plant) continue;
      battle::BaseOder::FindChildSetRow(plant, cell->row);
      if (auto* base = plant->GetComponent<battle::BasePlant>()) {
        base->SetPlantData(record);
        base->cell = cell;
      }
      plant->SetActive(true);
      cell->hasPlant = true;
      ++placed;
    }
    return placed;
  }

  int PlantCount() const {
    int n = 0;
    for (const auto& handle : gm_.GridCell)
      if (const battle::Cell* cell = handle.Get(); cell && cell->hasPlant) ++n;
    return n;
  }

  // Removes monsters past the lane end, then spawns up to the target, as the spawn chain
  // does; `spread` scatters x behind the spawn points (the first fill).
  int TopUp(float spread) {
    int alive = 0;
    for (const auto& handle : gm_.montersList) {
      engine::GameObject* m = handle.Get();
      if (!m || m->IsDestroyed()) continue;
      if (m->position().x < laneEndX_) {
        engine::Destroy(m);
        ++passed_;
        continue;
      }
      const auto* walker = m->GetComponent<battle::MonterBase>();
      if (!walker || walker->state != battle::MonterState::Dead) ++alive;
    }
    std::erase_if(gm_.montersList, [](const auto& h) { return !h || h->IsDestroyed(); });
    alive_ = alive;
    int spawned = 0;
    for (; alive_ < target_; ++alive_, ++spawned) {
      const battle::Monter& record = *walkers_[static_cast<size_t>(next_++) % walkers_.size()];
      const int32_t row = engine::Random::Range(0, 5);
      engine::GameObject* spawn = gm_.swampPosition[static_cast<size_t>(row)].Get();
      engine::Vec3 at = spawn->position();
      at.x += engine::Random::Range(0.0f, spread);
      engine::GameObject* monster = engine::Instantiate(record.prefab, at);
      if (!monster) break;
      battle::BaseOder::FindChildSetRow(monster, row);
      if (auto* walker = monster->GetComponent<battle::MonterBase>()) {
        walker->SetData(record);
        walker->SetWalk();
      }
      gm_.montersList.emplace_back(monster);
      ++gm_.monterCounter;  // counted like a scheduled monster, so the victory never comes early
    }
    return spawned;
  }

  int Alive() const { return alive_; }
  // Monsters removed past the lane end so far.
  int Passed() const { return passed_; }

 private:
  engine::World& world_;
  battle::GameManager& gm_;
  int target_;
  int alive_ = 0;
  int next_ = 0;
  int passed_ = 0;
  float laneEndX_ = -1e9f;
  std::vector<const battle::Plant*> shooters_;
  std::vector<const battle::Monter*> walkers_;
};

// The median of one field over the runs.
template <typename Result>
double Median(const std::vector<Result>& runs, double Result::*field) {
  std::vector<double> v;
  for (const Result& r : runs) v.push_back(r.*field);
  return Percentile(v, 0.5);
}

// Runs `body` in a forked child (a clean process with its own peak memory, window and SDL
// state) and returns the plain-data result it reported; `failed` when the child reported
// nothing whole.
template <typename Result>
Result InChild(const std::function<Result()>& body, bool& failed) {
  int fds[2];
  Result r{};
  failed = true;
  if (pipe(fds) != 0) return r;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const Result mine = body();
    const ssize_t written = write(fds[1], &mine, sizeof mine);
    _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return r;
  }
  const ssize_t got = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(sizeof r)) return Result{};
  failed = false;
  return r;
}

// Loads the battle of a five-lane level and brings it to its first wave with the idle bot
// (it picks five plants and presses play). The manager, or nullptr with `error` set.
inline battle::GameManager* OpenFiveLaneBattle(engine::World& world, int level,
                                               std::string& error) {
  battle::SeedPreferences(false, false, false);
  engine::PlayerPrefs::SetInt("Selected_Level", level - 1);
  engine::PlayerPrefs::SetInt("Unlock_Level", level);
  engine::SceneManager::LoadSceneNow(world, "Game");
  battle::GameManager* gm = battle::GameManager::instance.Get();
  if (!gm || !gm->dataLevel || !gm->dataMonter || !gm->dataPlants || gm->NumberRow != 5) {
    error = "no five-lane battle";
    return nullptr;
  }
  app::AutoplayBot bot(true);
  for (int i = 0; i < 60 * 60 && gm->Phase() != battle::BattlePhase::Waves; ++i) {
    bot.BeforeFrame(world);
    Frame(world);
  }
  if (gm->Phase() != battle::BattlePhase::Waves) {
    error = "the battle never reached its waves";
    return nullptr;
  }
  return gm;
}

}  // namespace benchstress
