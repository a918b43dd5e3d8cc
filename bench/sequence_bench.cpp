// Cost per frame of many live timed sequences, as a battle full of plants and monsters has.
#include <benchmark/benchmark.h>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {

class Owner : public engine::Component {
  BW_COMPONENT(Owner, ::engine::Component)
};

// A plant-like firing cycle: wait, act, repeat forever.
engine::Task Cycle(double period, int64_t& fired) {
  for (;;) {
    co_await engine::Wait(period);
    ++fired;
  }
}

// Frames with N sequences alive, each waiting on a scaled timer of 0.5 to 3 s.
void BM_WaitingSequencesPerFrame(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  Owner* owner = world.CreateObject("owner")->AddComponent<Owner>();
  int64_t fired = 0;
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i) owner->StartCoroutine(Cycle(0.5 + 2.5 * static_cast<double>(i % 97) / 97.0, fired));
  for (auto _ : state) world.coroutines().Tick(), engine::Time::BeginFrame(1.0f / 60);
  state.counters["live"] = static_cast<double>(world.coroutines().LiveCount());
  state.counters["resumes_per_frame"] =
      benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitingSequencesPerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with the whole frame (component walk included) at time scale 0: nothing resumes,
// which is what a paused battle costs.
void BM_FrozenSequencesPerFrame(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  Owner* owner = world.CreateObject("owner")->AddComponent<Owner>();
  int64_t fired = 0;
  for (int64_t i = 0; i < state.range(0); ++i) owner->StartCoroutine(Cycle(1.0, fired));
  engine::Time::SetTimeScale(0);
  for (auto _ : state) world.Tick(1.0f / 60);
  engine::Time::SetTimeScale(1);
}
BENCHMARK(BM_FrozenSequencesPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and finishing short sequences (shots, bursts): frame allocation is pooled.
void BM_StartAndFinish(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  Owner* owner = world.CreateObject("owner")->AddComponent<Owner>();
  auto once = []() -> engine::Task { co_await engine::NextFrame(); };
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) owner->StartCoroutine(once());
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
