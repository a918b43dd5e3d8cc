// The seeded bot's battles of every level, played and idle, held against a recorded table:
// result, simulated seconds, frames and a fingerprint of the scene taken once a simulated
// second. Engine work that must not change what happens in a battle (physics, animation,
// drawing) keeps this table as it is; a change to the game's rules changes it on purpose.
//
// The table is fixtures/autoplay_results.txt. After a deliberate change of the rules, write
// it anew and review the diff:
//   BW_WRITE_AUTOPLAY_RESULTS=1 build/release/tests/app_tests --gtest_filter='AutoplayRecordTable.Write'
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/autoplay_bot.h"
#include "app_test_support.h"
#include "battle/game_data.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

const char* const kTable = BW_TEST_FIXTURES "/autoplay_results.txt";

// FNV-1a over the bytes it is fed.
struct Fingerprint {
  uint64_t value = 0xcbf29ce484222325ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  // Every object of the scene in tree order: its name, whether it is active, where it is.
  void Scene(const engine::World& world) {
    const auto objects = world.AllObjects(true);
    Value(objects.size());
    for (const engine::GameObject* o : objects) {
      Bytes(o->name.data(), o->name.size());
      Value(o->activeSelf());
      Value(o->localPosition.x);
      Value(o->localPosition.y);
      Value(o->localPosition.z);
      Value(o->localRotation);
    }
  }
};

struct Record {
  std::string result;
  double simulatedSeconds = 0;
  int64_t frames = 0;
  uint64_t fingerprint = 0;
};

std::string Line(int32_t level, bool idle, const Record& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d %s %s %.4f %" PRId64 " %016" PRIx64, level,
                idle ? "idle" : "playing", r.result.c_str(), r.simulatedSeconds, r.frames,
                r.fingerprint);
  return buf;
}

Record Play(int32_t level, bool idle) {
  apptest::FreshGame();
  engine::World world;
  Record r;
  Fingerprint print;
  const app::AutoplayOutcome outcome = app::PlayLevel(world, level, idle, [&] {
    world.Tick(1.0f / 60);
    if (++r.frames % 60 == 0) print.Scene(world);
  });
  print.Scene(world);
  // What the battle left of the random sequence.
  print.Value(engine::Random::NextUInt());
  r.result = outcome.result;
  r.simulatedSeconds = outcome.simulatedSeconds;
  r.fingerprint = print.value;
  return r;
}

// "level mode" -> the whole line.
std::map<std::string, std::string> ReadTable() {
  std::map<std::string, std::string> rows;
  std::ifstream in(kTable);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string level, mode;
    words >> level >> mode;
    rows[level + " " + mode] = line;
  }
  return rows;
}

int32_t ShippedLevelCount() {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  return static_cast<int32_t>(battle::GameData::Levels().levels.size());
}

}  // namespace

class AutoplayRecord : public ::testing::TestWithParam<int32_t> {};

TEST_P(AutoplayRecord, PlaysAsRecorded) {
  const int32_t level = GetParam();
  const std::map<std::string, std::string> table = ReadTable();
  for (const bool idle : {false, true}) {
    const std::string key = std::to_string(level) + (idle ? " idle" : " playing");
    const std::string line = Line(level, idle, Play(level, idle));
    const auto it = table.find(key);
    if (it == table.end()) {
      ADD_FAILURE() << "no recorded row for " << key << "; played: " << line;
      continue;
    }
    EXPECT_EQ(line, it->second) << "level " << key << " no longer plays as recorded";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayRecord, ::testing::Range(1, ShippedLevelCount() + 1));

TEST(AutoplayRecordTable, HoldsEveryLevelOnce) {
  EXPECT_EQ(ReadTable().size(), static_cast<size_t>(ShippedLevelCount()) * 2) << kTable;
}

// Writes the table anew when BW_WRITE_AUTOPLAY_RESULTS is set; skipped otherwise.
TEST(AutoplayRecordTable, Write) {
  if (std::getenv("BW_WRITE_AUTOPLAY_RESULTS") == nullptr) GTEST_SKIP() << "BW_WRITE_AUTOPLAY_RESULTS is not set";
  std::ostringstream written;
  written << "# level mode result simulated_seconds frames fingerprint\n"
          << "# Written by AutoplayRecordTable.Write (tests/app/autoplay_record_test.cpp); see there.\n";
  for (int32_t level = 1; level <= ShippedLevelCount(); ++level)
    for (const bool idle : {false, true}) written << Line(level, idle, Play(level, idle)) << "\n";
  std::ofstream out(kTable);
  out << written.str();
  ASSERT_TRUE(out.good()) << "could not write " << kTable;
}
