// Cost per frame of many running tweens: the tween engine's own loop, sequences, and the
// framework's X tweens stepped by the player, at 60 frames a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/tween_manager.h"
#include "engine/world.h"
#include "framework/tw.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Durations of 0.5 to 3 s, so tweens end their loops on different frames.
float DurationOf(int64_t i) { return 0.5f + 2.5f * static_cast<float>(i % 97) / 97.0f; }

// N float tweens (endless yoyo, an ease), each writing its own value: one Update per frame.
void BM_TweenersPerFrame(benchmark::State& state) {
  engine::TweenManager::Reset();
  engine::TweenManager::SetAutoDriver(false);
  const int64_t n = state.range(0);
  engine::TweenManager::SetTweensCapacity(static_cast<int32_t>(n), 10);
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  for (int64_t i = 0; i < n; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    engine::TweenManager::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, DurationOf(i))
        ->SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad);
  }
  for (auto _ : state) engine::TweenManager::Update(kFrame, kFrame);
  benchmark::DoNotOptimize(values.data());
  state.counters["live"] = static_cast<double>(engine::TweenManager::TotalTweens());
  engine::TweenManager::Reset();
}
BENCHMARK(BM_TweenersPerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N position tweens on scene objects through tw (the handle-checked setters of the framework).
void BM_TwTransformTweensPerFrame(benchmark::State& state) {
  engine::TweenManager::Reset();
  engine::TweenManager::SetAutoDriver(false);
  engine::World world;
  const int64_t n = state.range(0);
  engine::TweenManager::SetTweensCapacity(static_cast<int32_t>(n), 10);
  for (int64_t i = 0; i < n; ++i) {
    engine::GameObject* o = world.CreateObject("o");
    Master::tw::RunTween(o, Master::tw::MoveTo(DurationOf(i), 5, 3)->SetLoop(-1));
  }
  for (auto _ : state) engine::TweenManager::Update(kFrame, kFrame);
  Master::tw::ClearAllTween();
  engine::TweenManager::Reset();
}
BENCHMARK(BM_TwTransformTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N sequences of a move and a scale (2 tweeners each), endless.
void BM_SequencesPerFrame(benchmark::State& state) {
  engine::TweenManager::Reset();
  engine::TweenManager::SetAutoDriver(false);
  const int64_t n = state.range(0);
  engine::TweenManager::SetTweensCapacity(static_cast<int32_t>(2 * n), static_cast<int32_t>(n));
  std::vector<engine::Vec2> values(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    engine::Vec2* v = &values[static_cast<size_t>(i)];
    auto seq = engine::TweenManager::Sequence();
    seq->Append(engine::TweenManager::To<float>([v] { return v->x; }, [v](float x) { v->x = x; }, 4.0f, DurationOf(i)));
    seq->Append(engine::TweenManager::To<float>([v] { return v->y; }, [v](float y) { v->y = y; }, 2.0f, 0.5f));
    seq->SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) engine::TweenManager::Update(kFrame, kFrame);
  benchmark::DoNotOptimize(values.data());
  engine::TweenManager::Reset();
}
BENCHMARK(BM_SequencesPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N "X" tweens stepped by the player's UpdateTweenX (what runs while the game is running).
void BM_TwXTweensPerFrame(benchmark::State& state) {
  engine::TweenManager::Reset();
  engine::TweenManager::SetAutoDriver(false);
  engine::World world;
  const int64_t n = state.range(0);
  engine::TweenManager::SetTweensCapacity(static_cast<int32_t>(n), 10);
  for (int64_t i = 0; i < n; ++i) {
    engine::GameObject* o = world.CreateObject("o");
    Master::tw::RunTweenX(o, Master::tw::ScaleTo(DurationOf(i), 2)->SetLoop(-1));
  }
  for (auto _ : state) Master::tw::UpdateTweenX(kFrame);
  Master::tw::ClearAllTween();
  engine::TweenManager::Reset();
}
BENCHMARK(BM_TwXTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: 100 one-frame tweens made and run to their end per iteration.
void BM_StartAndFinish(benchmark::State& state) {
  engine::TweenManager::Reset();
  engine::TweenManager::SetAutoDriver(false);
  float value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      engine::TweenManager::To<float>([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, kFrame);
    engine::TweenManager::Update(kFrame, kFrame);
  }
  benchmark::DoNotOptimize(value);
  engine::TweenManager::Reset();
}
BENCHMARK(BM_StartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
