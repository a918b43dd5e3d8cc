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

#include "../framework/player_fixture.h"
#include "app/game_app.h"
#include "app/options.h"
#include "engine/paths.h"
#include "engine/scene_manager.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/tween_manager.h"
#include "framework/s_player.h"
#include "framework/s_player_seams.h"
#include "framework/s_vibration_manager.h"
#include "framework/tw_actions.h"
#include "ui/ui_config.h"
#include "ui/ui_package.h"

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

// The real start, headless through the driver: the loading scene's boot object runs the
// player's start-up, and the framework's steps (installed by the app) take part in it.
TEST_F(GameAppDrive, TheRealStartRunsTheFrameworksBootSteps) {
  playertest::ResetAll();  // a process that has not booted yet
  engine::TweenManager::Reset();
  ui::UIConfig::modalLayerColor = {0, 0, 0, 0.4f};
  std::vector<std::string> steps;
  Master::SPlayer::onBootStep = [&](std::string_view s) { steps.emplace_back(s); };
  app::Options options;
  options.drive = true;
  options.dataDir = dataDir.string();
  options.scene = "Loading";
  std::vector<json> answers;
  {
    RedirectedStreams streams(
        "{\"id\":1,\"op\":\"advance\",\"seconds\":12}\n"
        "{\"id\":2,\"op\":\"scene\"}\n"
        "{\"id\":3,\"op\":\"find\",\"name\":\"SPlayer\"}\n"
        "{\"id\":4,\"op\":\"find\",\"type\":\"UIStage\"}\n"
        "{\"id\":5,\"op\":\"get\",\"target\":{\"type\":\"SVibrationManager\"},"
        "\"field\":\"isVibrationOpen\"}\n");
    app::GameApp game(options);
    ASSERT_EQ(game.Run(), 0);
    std::istringstream lines(streams.Output());
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    // Headless: no haptic or controller device was opened.
    EXPECT_EQ(Master::SVibrationManager::device(), nullptr);
  }
  // The account client signs the remembered player in quietly at the boot, and number tweens
  // in currency mode show the player's money.
  const bool quietLoginFilled = static_cast<bool>(Master::SPlayerSeams::quietLoginLastUser);
  const bool currencyTextFilled = static_cast<bool>(Master::tw::TWTextIntFromTo::currencyMoneyText);
  Master::tw::TWTextIntFromTo::currencyMoneyText = nullptr;
  playertest::ResetAll();
  EXPECT_TRUE(quietLoginFilled);
  EXPECT_TRUE(currencyTextFilled);
  ASSERT_EQ(answers.size(), 5u);
  for (const json& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
  EXPECT_EQ(answers[1]["scene"], "Menu");
  ASSERT_EQ(answers[2]["objects"].size(), 1u);
  const json& components = answers[2]["objects"][0]["components"];
  const auto at = [&](const char* type) {
    return std::find(components.begin(), components.end(), type) - components.begin();
  };
  // The player's own component, then the two managers the framework adds, in that order.
  EXPECT_LT(at("SPlayerComponent"), at("SAudioManager")) << components.dump();
  EXPECT_LT(at("SAudioManager"), at("SVibrationManager")) << components.dump();
  EXPECT_LT(at("SVibrationManager"), static_cast<std::ptrdiff_t>(components.size()));
  EXPECT_EQ(answers[3]["objects"].size(), 1u) << "the kit's stage is made sure of at start-up";
  EXPECT_EQ(answers[4]["value"], true);
  // The steps ran with their hooks filled.
  EXPECT_NE(std::find(steps.begin(), steps.end(), "tweenCapacity"), steps.end());
  EXPECT_EQ(engine::TweenManager::TweenersCapacity(), 750);
  EXPECT_EQ(engine::TweenManager::SequencesCapacity(), 300);
  EXPECT_FLOAT_EQ(ui::UIConfig::modalLayerColor.a, 0.6f);
  EXPECT_NE(ui::UIPackage::GetByName("UserLogin"), nullptr);
  ui::UIConfig::modalLayerColor = {0, 0, 0, 0.4f};  // the kit's own default, for later tests
  engine::TweenManager::Reset();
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
