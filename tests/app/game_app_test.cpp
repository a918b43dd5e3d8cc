// The game process in its driver mode, run as the executable runs it: requests on standard
// input, answers on standard output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/paths.h"
#include "engine/scene_manager.h"
#include "engine/sdl/sdl_headless.h"

using json = nlohmann::json;

namespace {

// Standard input and output swapped for strings while a test runs the game.
class RedirectedStreams {
 public:
  explicit RedirectedStreams(const std::string& input)
      : in_(input), oldIn_(std::cin.rdbuf(in_.rdbuf())), oldOut_(std::cout.rdbuf(out_.rdbuf())) {}
  ~RedirectedStreams() {
    std::cin.rdbuf(oldIn_);
    std::cout.rdbuf(oldOut_);
  }
  std::string Output() const { return out_.str(); }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  std::streambuf* oldIn_;
  std::streambuf* oldOut_;
};

struct DriveStart {
  std::string scene;      // --scene, or "" for none
  int status;             // the process exit status
  std::string answered;   // the scene the first request sees; unused when the run fails
};

class GameAppDrive : public ::testing::TestWithParam<DriveStart> {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    engine::SceneManager::Reset();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir = std::filesystem::temp_directory_path() / ("bw_game_app_test_" + name);
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    engine::SetUserDataDirOverride({});
    std::filesystem::remove_all(dataDir);
  }
  std::filesystem::path dataDir;
};

TEST_P(GameAppDrive, OpensTheSceneItIsGivenBeforeTheFirstRequest) {
  const DriveStart& c = GetParam();
  app::Options options;
  options.drive = true;
  options.dataDir = dataDir.string();
  options.scene = c.scene;
  std::string output;
  int status = 0;
  {
    RedirectedStreams streams("{\"id\":1,\"op\":\"scene\"}\n");
    app::GameApp game(options);
    status = game.Run();
    output = streams.Output();
  }
  EXPECT_EQ(status, c.status);
  if (c.status != 0) {
    EXPECT_EQ(output, "") << "a run that cannot start answers nothing";
    return;
  }
  const json answer = json::parse(output.substr(0, output.find('\n')));
  EXPECT_TRUE(answer["ok"].get<bool>()) << output;
  EXPECT_EQ(answer["scene"], c.answered);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameAppDrive,
                         ::testing::Values(DriveStart{"Loading", 0, "Loading"},
                                           DriveStart{"Menu", 0, "Menu"},
                                           DriveStart{"", 0, ""},
                                           DriveStart{"NoSuchScene", 1, ""}));

}  // namespace

namespace {

// The play command on a machine without a display: it exits at once, telling the player
// which ways of running need none.
TEST(GameAppWindow, WithoutADisplayItNamesTheHeadlessWays) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::string saved[2];
  bool had[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    if (const char* v = std::getenv(names[i])) {
      had[i] = true;
      saved[i] = v;
    }
    unsetenv(names[i]);
  }
  std::ostringstream err;
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  const int status = app::GameApp(app::Options{}).Run();
  std::cerr.rdbuf(oldErr);
  for (int i = 0; i < 2; ++i)
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("needs a display"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--autoplay"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--drive"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("sound"), std::string::npos) << "no sound device is tried first";
}

}  // namespace
