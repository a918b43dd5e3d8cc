// The preference store under fire: a writer child flushes a numbered generation again and
// again and is killed with SIGKILL at a random moment; the store must then open, hold every
// generation whose flush returned, and hold one whole generation, never a mix.
//
// BW_PREFS_TORTURE_ROUNDS sets the number of kills (the suite's default keeps it quick; the
// hardening runs use thousands), BW_PREFS_TORTURE_SEED the random sequence.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 7;  // generation n also lands in slot n % kSlots

int64_t Setting(const char* name, int64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

// Writes generations from the stored one onwards, reporting each one whose flush returned.
[[noreturn]] void Writer(const fs::path& path, int ackFd) {
  Debug::SetEchoToStderr(false);
  PrefsStore store;
  if (!store.Open(path).Ok()) _exit(2);
  for (int32_t gen = store.GetInt("gen") + 1; gen < 1'000'000; ++gen) {
    store.SetInt("gen", gen);
    store.SetInt("slot" + std::to_string(gen % kSlots), gen);
    store.SetString("text", "generation " + std::to_string(gen));
    store.SetFloat("half", static_cast<float>(gen) / 2.0f);
    if (!store.Flush()) _exit(3);
    if (write(ackFd, &gen, sizeof gen) != sizeof gen) _exit(4);
  }
  _exit(0);
}

TEST(PrefsStoreTorture, RandomKillsLoseNoFlushedGeneration) {
  const int64_t rounds = Setting("BW_PREFS_TORTURE_ROUNDS", 100);
  const auto seed = static_cast<uint32_t>(Setting("BW_PREFS_TORTURE_SEED", 20261224));
  std::mt19937 rng(seed);
  std::string pattern = (fs::temp_directory_path() / "bw_torture_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path path = dir / PrefsStore::kDefaultFileName;

  int32_t acked = 0;  // the newest generation a flush returned for, over all rounds
  int64_t losses = 0, mixed = 0, notOpened = 0, killedMidFlush = 0;
  for (int64_t round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Writer(path, fds[1]);
    }
    close(fds[1]);
    // Let the writer get 0 to 5 flushes through, then kill it after a random amount of our
    // own work, so the kill lands anywhere: in the open, between flushes or inside one.
    const int waitAcks = std::uniform_int_distribution<int>(0, 5)(rng);
    int32_t gen = 0;
    for (int i = 0; i < waitAcks && read(fds[0], &gen, sizeof gen) == sizeof gen; ++i) acked = gen;
    volatile uint64_t spin = 0;
    for (uint32_t i = std::uniform_int_distribution<uint32_t>(0, 400'000)(rng); i > 0; --i) spin = spin + i;
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the writer stopped by itself with status " << status;
    // Reports still in the pipe were sent after a returned flush: they count too.
    while (read(fds[0], &gen, sizeof gen) == sizeof gen) acked = gen;
    close(fds[0]);

    PrefsStore store;
    const PrefsOpenResult opened = store.Open(path);
    const bool fresh = acked == 0 && opened.status == PrefsOpenStatus::Created;
    if (opened.status != PrefsOpenStatus::Opened && !fresh) {
      ++notOpened;
      ADD_FAILURE() << "round " << round << ": the store did not open as it was: " << opened.error;
      continue;
    }
    const int32_t stored = store.GetInt("gen");
    // The one flush in flight at the kill may or may not have landed; nothing older is lost.
    if (stored < acked || stored > acked + 1) {
      ++losses;
      ADD_FAILURE() << "round " << round << ": stored generation " << stored << ", last flushed " << acked;
    }
    if (stored > acked) ++killedMidFlush;
    bool whole = store.GetString("text") == (stored ? "generation " + std::to_string(stored) : "") &&
                 store.GetFloat("half") == static_cast<float>(stored) / 2.0f;
    for (int s = 0; s < kSlots; ++s) {
      int32_t expect = stored - ((stored - s) % kSlots + kSlots) % kSlots;  // newest n <= stored with n % 7 == s
      if (expect <= 0) expect = 0;
      whole = whole && store.GetInt("slot" + std::to_string(s)) == expect;
    }
    if (!whole) {
      ++mixed;
      ADD_FAILURE() << "round " << round << ": generation " << stored << " is not whole";
    }
    acked = stored;  // the next writer goes on from what is there
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("prefs torture: %lld rounds (seed %u), %lld generations written, %lld kills inside a flush "
              "that landed, %lld losses, %lld mixed generations, %lld failed opens\n",
              static_cast<long long>(rounds), seed, static_cast<long long>(acked),
              static_cast<long long>(killedMidFlush), static_cast<long long>(losses),
              static_cast<long long>(mixed), static_cast<long long>(notOpened));
  EXPECT_EQ(losses + mixed + notOpened, 0);
}

}  // namespace
}  // namespace engine
