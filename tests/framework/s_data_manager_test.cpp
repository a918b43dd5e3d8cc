// SDataManager: options in the in-memory preference store, frames driven by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_base64.h"
#include "framework/s_data_manager.h"
#include "framework/s_player.h"

namespace {

using Master::SDataManager;

// kTypeName supplies the end of the preference key, here __Option_Test.Alpha. Members absent from
// the JSON are filled from a default-constructed Alpha, so the initialisers are also the load
// defaults.
struct Alpha {
  static constexpr std::string_view kTypeName = "Test.Alpha";
  int32_t a = 1;
  std::string name = "x";
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Alpha, a, name)
};
struct Beta {
  static constexpr std::string_view kTypeName = "Test.Beta";
  int32_t b = 2;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Beta, b)
};

class SDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Time::Reset();
    // A real store file, so the flushes can be seen.
    std::filesystem::remove(path_);
    ASSERT_TRUE(engine::PlayerPrefs::Open(path_).Ok());
    // Options are cached in the manager, so those of an earlier case are dropped before the new
    // store is read.
    SDataManager::ResetForTests();
    Master::SPlayer::IsEmptyPackage = false;
  }
  void TearDown() override {
    SDataManager::ResetForTests();
    Master::SPlayer::IsEmptyPackage = false;
    engine::PlayerPrefs::Close();
    std::filesystem::remove(path_);
    engine::Time::Reset();
  }
  // One file per process: ctest runs the cases side by side.
  const std::filesystem::path path_ = std::filesystem::path(::testing::TempDir()) /
                                      ("s_data_manager_test_" + std::to_string(getpid()) + ".sqlite");
  // Moves the engine clock first, so that the update works with the new dt.
  void Frame(float dt) {
    engine::Time::BeginFrame(dt);
    SDataManager::instance().Update();
  }
  // Decodes what the store holds under key. Text that is not Base64 becomes a marker, which fails
  // the comparison instead of dereferencing an empty optional.
  static std::string Stored(std::string_view key) {
    const auto text = Master::Base64Decode(engine::PlayerPrefs::GetString(key));
    return text ? *text : "<bad>";
  }
};

TEST_F(SDataManagerTest, FirstGetGivesADefaultObjectAndWritesNothing) {
  auto& alpha = SDataManager::GetOption<Alpha>();
  EXPECT_EQ(alpha.name, "__Option_Test.Alpha");
  EXPECT_EQ(alpha.data.a, 1);
  EXPECT_EQ(&SDataManager::GetOption<Alpha>(), &alpha);  // one option per type
  // Twenty seconds is past the 10 s save delay, so an option wrongly marked dirty by the first get
  // would be written here.
  Frame(20);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("__Option_Test.Alpha"));
  EXPECT_FALSE(engine::PlayerPrefs::Store().HasUnflushedChanges());
}

TEST_F(SDataManagerTest, EmptyPackageUsesThePlaceKey) {
  Master::SPlayer::IsEmptyPackage = true;
  EXPECT_EQ(SDataManager::GetOption<Beta>().name, "__PlaceOption_Test.Beta");
}

TEST_F(SDataManagerTest, StoredValueIsBase64OfTheJsonAndLoadsBack) {
  auto& alpha = SDataManager::GetOption<Alpha>();
  alpha.data = {5, "five"};
  // With true the option is written in the next update, without the 10 s wait that a plain
  // SetDirty() brings.
  alpha.SetDirty(true);
  Frame(0.016f);
  EXPECT_EQ(Stored("__Option_Test.Alpha"), R"({"a":5,"name":"five"})");
  EXPECT_FALSE(engine::PlayerPrefs::Store().HasUnflushedChanges());  // flushed in the same update
  // Forgets the object in memory, so the next get has to read the stored text.
  SDataManager::ResetForTests();
  EXPECT_EQ(SDataManager::GetOption<Alpha>().data.name, "five");
}

TEST_F(SDataManagerTest, TwoDirtyOptionsAreWrittenOneFrameApart) {
  auto& alpha = SDataManager::GetOption<Alpha>();
  auto& beta = SDataManager::GetOption<Beta>();
  alpha.SetDirty();
  beta.SetDirty();
  int frames = 0;
  // Both options fall due together after about 600 frames of 1/60 s, but an update writes one of
  // them. The limit of 1000 ends the loop if nothing is written.
  while (!engine::PlayerPrefs::HasKey(alpha.name) && frames < 1000) {
    Frame(1.0f / 60);
    ++frames;
  }
  EXPECT_NEAR(frames, 600, 2);  // 10 s
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(beta.name));
  Frame(1.0f / 60);  // beta was held back one frame
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(beta.name));
}

TEST_F(SDataManagerTest, SaveNowIsNotRepeatedByUpdate) {
  auto& alpha = SDataManager::GetOption<Alpha>();
  alpha.data.a = 9;
  alpha.SetDirty();
  alpha.SaveNow();
  EXPECT_EQ(Stored(alpha.name), R"({"a":9,"name":"x"})");
  // With the key gone, a second write would bring it back. The 15 one-second frames pass the 10 s
  // delay, so they would show it.
  engine::PlayerPrefs::DeleteKey(alpha.name);
  for (int i = 0; i < 15; ++i) Frame(1.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(alpha.name));
}

TEST_F(SDataManagerTest, SaveAllOnFrameWritesOnePerFrame) {
  auto& alpha = SDataManager::GetOption<Alpha>();
  auto& beta = SDataManager::GetOption<Beta>();
  alpha.SetDirty();
  beta.SetDirty();
  SDataManager::SaveAllDataOnFrame();
  Frame(0.016f);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(alpha.name));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(beta.name));
  Frame(0.016f);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(beta.name));
}

TEST_F(SDataManagerTest, FlushRequestAloneFlushesOnTheNextUpdate) {
  // This key belongs to no option, so the flush comes from the request alone.
  engine::PlayerPrefs::SetString("S_GameTimeData", "x");
  SDataManager::NeedFlushData();
  EXPECT_TRUE(engine::PlayerPrefs::Store().HasUnflushedChanges());
  Frame(0.016f);
  EXPECT_FALSE(engine::PlayerPrefs::Store().HasUnflushedChanges());
  EXPECT_FALSE(SDataManager::needFlushData());
}

TEST_F(SDataManagerTest, UnreadableStoredValuesStartAfreshAndAreKept) {
  struct Case {
    const char* what;
    std::string stored;
  } cases[] = {
      {"not Base64", "%%%"},
      {"not JSON", Master::Base64Encode("{nope")},
      {"wrong type", Master::Base64Encode(R"({"a":"five"})")},
      {"float far beyond an int", Master::Base64Encode(R"({"a":1e93})")},
      {"float just beyond an int", Master::Base64Encode(R"({"a":2147483648.0})")},
      {"integer beyond 32 bits", Master::Base64Encode(R"({"a":3000000000})")},
      {"negative integer beyond 32 bits", Master::Base64Encode(R"({"a":-2147483649})")},
  };
  // Each case must leave the default a = 1, copy the stored text unchanged to the .bad key and log
  // the failure. The number cases lie outside int32_t, which ends at 2147483647 and -2147483648.
  for (const Case& c : cases) {
    // Without the reset, later cases would get the option cached by the first.
    SDataManager::ResetForTests();
    engine::LogCapture log;
    engine::PlayerPrefs::SetString("__Option_Test.Alpha", c.stored);
    auto& alpha = SDataManager::GetOption<Alpha>();
    EXPECT_EQ(alpha.data.a, 1) << c.what;
    EXPECT_EQ(engine::PlayerPrefs::GetString("__Option_Test.Alpha.bad"), c.stored) << c.what;
    EXPECT_TRUE(log.Contains("__Option_Test.Alpha could not be read")) << c.what;
  }
}

// INT32_MIN is one above the refused -2147483649, so the range check must include its own limit.
TEST_F(SDataManagerTest, NumbersAtTheEdgeOfTheirMembersLoad) {
  engine::PlayerPrefs::SetString("__Option_Test.Alpha",
                                 Master::Base64Encode(R"({"a":-2147483648,"name":"edge"})"));
  auto& alpha = SDataManager::GetOption<Alpha>();
  EXPECT_EQ(alpha.data.a, INT32_MIN);
  EXPECT_EQ(alpha.data.name, "edge");
}

TEST_F(SDataManagerTest, MissingMembersTakeTheirDefaults) {
  engine::PlayerPrefs::SetString("__Option_Test.Alpha", Master::Base64Encode(R"({"a":4})"));
  auto& alpha = SDataManager::GetOption<Alpha>();
  EXPECT_EQ(alpha.data.a, 4);
  EXPECT_EQ(alpha.data.name, "x");
}

TEST(Base64, RoundTripsAndRefusesBadText) {
  // Lengths 0 to 6 cover each remainder of 3: one byte left over gives two padding signs, two give
  // one. The last string needs its explicit length because it begins with a zero byte.
  const std::string cases[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff\x10", 3)};
  const std::string encoded[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy", "AP8Q"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Master::Base64Encode(cases[i]), encoded[i]);
    EXPECT_EQ(Master::Base64Decode(encoded[i]), cases[i]);
  }
  // In order: a length that is not a multiple of four, one digit that holds too few bits for a
  // byte, a digit after padding, a sign outside the alphabet, padding in front.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zm9"})
    EXPECT_FALSE(Master::Base64Decode(bad)) << bad;
}

}  // namespace
