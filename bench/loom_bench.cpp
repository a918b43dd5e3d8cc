// Loom: how many actions per second eight threads can post onto the main-thread queue, and what
// the main thread's run of the queue costs per frame at that rate.
//
// - flood: eight threads post as fast as they can (each action adds to a counter) while the main
//   thread runs the queue back to back; posts per second over the whole run.
// - frames: the same eight threads post at full speed while the main thread runs 60 frames a
//   second (it sleeps out the rest of each 16.7 ms frame); per frame, the time of the queue run
//   and the actions it ran.
//
// Usage: loom_bench [--posts-per-thread N] [--frames F]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/time.h"
#include "sdk/loom.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

constexpr int kThreads = 8;

void Flood(int postsPerThread) {
  std::atomic<int64_t> ran{0};
  std::atomic<int> finished{0};
  const int64_t total = static_cast<int64_t>(kThreads) * postsPerThread;
  const auto t0 = Clock::now();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < postsPerThread; ++i)
        sdk::Loom::QueueOnMainThread([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
      finished.fetch_add(1);
    });
  int64_t runs = 0;
  while (finished.load() < kThreads) {
    sdk::Loom::RunQueue();
    ++runs;
  }
  const auto posted = Clock::now();
  for (auto& t : posters) t.join();
  while (ran.load() < total) sdk::Loom::RunQueue();
  const auto drained = Clock::now();
  const double postS = std::chrono::duration<double>(posted - t0).count();
  const double allS = std::chrono::duration<double>(drained - t0).count();
  std::printf("flood: %d threads x %d posts, main thread running the queue back to back\n",
              kThreads, postsPerThread);
  std::printf("  posts/s (all threads)     %12.0f\n", static_cast<double>(total) / postS);
  std::printf("  posts/s per thread        %12.0f\n", static_cast<double>(postsPerThread) / postS);
  std::printf("  posted+run in             %12.3f s (%lld queue runs)\n", allS,
              static_cast<long long>(runs));
}

void Frames(int frames) {
  std::atomic<bool> stop{false};
  std::atomic<int64_t> posted{0};
  std::vector<std::thread> posters;
  int64_t ranTotal = 0;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        sdk::Loom::QueueOnMainThread([&ranTotal] { ++ranTotal; });
        posted.fetch_add(1, std::memory_order_relaxed);
      }
    });
  std::vector<double> costMs, perFrame;
  const auto frame = std::chrono::microseconds(16667);
  auto next = Clock::now() + frame;
  const auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) {
    std::this_thread::sleep_until(next);
    next += frame;
    const int64_t before = ranTotal;
    const auto a = Clock::now();
    sdk::Loom::RunQueue();
    costMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    perFrame.push_back(static_cast<double>(ranTotal - before));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  stop = true;
  for (auto& t : posters) t.join();
  sdk::Loom::RunQueue();
  std::printf("frames: %d threads posting flat out, main thread at 60 frames/s, %d frames\n",
              kThreads, frames);
  std::printf("  posts/s (all threads)     %12.0f\n", static_cast<double>(posted.load()) / seconds);
  std::printf("  actions per frame         median %10.0f  p99 %10.0f  max %10.0f\n",
              Percentile(perFrame, 0.5), Percentile(perFrame, 0.99), Percentile(perFrame, 1.0));
  std::printf("  queue run per frame (ms)  median %10.3f  p99 %10.3f  max %10.3f\n",
              Percentile(costMs, 0.5), Percentile(costMs, 0.99), Percentile(costMs, 1.0));
  std::printf("  cost per action (ns)      %12.1f\n",
              Percentile(costMs, 0.5) * 1e6 / std::max(1.0, Percentile(perFrame, 0.5)));
}

// At a fixed, game-like rate: 8 threads each posting 1,000 actions a second.
void Paced(int frames) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  int64_t ranTotal = 0;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&] {
      auto next = Clock::now();
      while (!stop.load(std::memory_order_relaxed)) {
        sdk::Loom::QueueOnMainThread([&ranTotal] { ++ranTotal; });
        next += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(next);
      }
    });
  std::vector<double> costMs;
  const auto frame = std::chrono::microseconds(16667);
  auto next = Clock::now() + frame;
  for (int f = 0; f < frames; ++f) {
    std::this_thread::sleep_until(next);
    next += frame;
    const auto a = Clock::now();
    sdk::Loom::RunQueue();
    costMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
  }
  stop = true;
  for (auto& t : posters) t.join();
  sdk::Loom::RunQueue();
  std::printf("paced: %d threads x 1,000 posts/s, main thread at 60 frames/s, %d frames\n",
              kThreads, frames);
  std::printf("  queue run per frame (ms)  median %10.4f  p99 %10.4f  max %10.4f\n",
              Percentile(costMs, 0.5), Percentile(costMs, 0.99), Percentile(costMs, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  int postsPerThread = 500000;
  int frames = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--posts-per-thread") postsPerThread = std::max(1, std::atoi(argv[i + 1]));
    else if (flag == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "loom_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  engine::Time::Reset();
  Flood(postsPerThread);
  Frames(frames);
  Paced(frames);
  return 0;
}
