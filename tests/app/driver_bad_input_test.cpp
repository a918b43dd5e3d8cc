// Hostile driver lines: each is refused with a clear error (or made harmless), the game is
// left as it was, and the driver goes on. The Sandbox gives real components and a real
// offscreen screenshot.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/driver.h"
#include "app/options.h"
#include "battle/game_data.h"
#include "engine/log.h"
#include "app/game_app.h"
#include "app_test_support.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "engine/render_components.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/world.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

class DriverBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    apptest::FreshGame();
    hooks.frame = [this](float dt) {
      world.Tick(dt);
      ++frames;
    };
    hooks.screenshot = [this](const std::string& path) {
      engine::BuildDrawList(world, list);
      backend.BeginFrame();
      backend.Draw(list, engine::Camera::main());
      backend.Present();
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
    };
    driver = std::make_unique<app::Driver>(world, hooks);
    std::string pattern = (fs::temp_directory_path() / "bw_driver_bad_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  json Ask(const std::string& line) { return json::parse(driver->HandleLine(line)); }
  json AskOk(const json& request) {
    json a = Ask(request.dump());
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }

  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
  int64_t frames = 0;
  fs::path dir;
};

std::string Nested(size_t depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(DriverBadInput, HostileLinesAreRefusedAndChangeNothing) {
  AskOk({{"op", "load"}, {"scene", "Sandbox"}});
  const std::string spawner = R"("target":{"type":"SandboxSpawner"})";
  const json before = AskOk({{"op", "get"}, {"target", {{"type", "SandboxSpawner"}}}})["value"];
  ASSERT_TRUE(mkfifo((dir / "fifo").c_str(), 0644) == 0);
  struct Case {
    std::string line;
    std::string error;  // a part of the answer's error
  };
  const std::vector<Case> cases = {
      // Numbers beyond a double, anywhere in the line: named with their field.
      {R"({"id":1e999,"op":"scene"})", "at \"id\": a number too large"},
      {R"({"op":"step","dt":[1,{"x":-1e400}]})", "at \"dt[1].x\": a number too large"},
      // Nesting is capped while reading, so no answer has to write it.
      {R"({"op":"scene","id":)" + Nested(100000, "1") + "}", "at \"id[0][0][0]"},
      {R"({"op":"scene","id":)" + Nested(100000, "1") + "}", "nested deeper than 100 levels"},
      // Numbers the engine would see as 0 or infinity once they are floats.
      {R"({"op":"advance","seconds":1,"dt":1e-50})", "\"dt\" must be above 0"},
      {R"({"op":"step","dt":1e39})", "\"dt\" is out of range"},
      {R"({"op":"pointer","phase":"down","x":1e39,"y":0})", "\"x\" is out of range"},
      {R"({"op":"click","x":0,"y":-1e39})", "\"y\" is out of range"},
      {R"({"op":"drag","from":[0,0],"to":[1e39,0]})", "\"to\" is out of range"},
      {R"({"op":"set",)" + spawner + R"(,"field":"interval","value":1e39})", "interval: number out of range"},
      {R"({"op":"set",)" + spawner + R"(,"field":"maxAlive","value":3e9})", "maxAlive: integer out of range"},
      {R"({"op":"set",)" + spawner + R"(,"field":"maxAlive","value":1e300})", "maxAlive: integer out of range"},
      {R"({"op":"step","frames":18446744073709551615})", "\"frames\" is out of range"},
      // No single line may hold the game for hours.
      {R"({"op":"step","frames":216001})", "\"frames\" must be between 0 and 216000"},
      {R"({"op":"advance","seconds":3601})", "\"seconds\" must be between 0 and 3600"},
      {R"({"op":"advance","seconds":3600,"dt":0.001})", "must be at most 216000 frames"},
      // The store takes what it can hold and nothing else.
      {R"({"op":"prefs.set","key":"PlayerGold_","int":18446744071562067968})", "\"int\" must be a 32-bit integer"},
      {R"({"op":"prefs.set","key":"PlayerGold_","float":1e39})", "\"float\" is out of range"},
      {R"({"op":"prefs.flush"})", "not saved: the store is kept in memory only"},
      // A screenshot goes to a regular file or a new one, never into a FIFO.
      {R"({"op":"screenshot","path":")" + (dir / "fifo").string() + R"("})", "not a regular file"},
      {R"({"op":"screenshot","path":"/dev/null"})", "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 120));
    const std::string answer = driver->HandleLine(c.line);
    EXPECT_LT(answer.size(), 2000u) << "the answer stays small";
    const json a = json::parse(answer);
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a["error"];
  }
  EXPECT_EQ(frames, 0) << "no refused request ran a frame";
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", {{"type", "SandboxSpawner"}}}})["value"], before);
  EXPECT_EQ(AskOk({{"op", "prefs.get"}, {"key", "PlayerGold_"}})["type"], "absent");
  // The bounds themselves are accepted.
  AskOk({{"op", "step"}, {"frames", 0}, {"dt", 1.0}});
  AskOk({{"op", "prefs.set"}, {"key", "PlayerGold_"}, {"int", 2147483647}});
  AskOk({{"op", "screenshot"}, {"path", (dir / "shot.png").string()}});
  EXPECT_GT(apptest::DistinctColours((dir / "shot.png").string()), 1u);
}

// The figure cycler takes whatever list and index the driver sets while it cycles.
TEST_F(DriverBadInput, FigureCyclerTakesAnEmptyListAndANegativeIndex) {
  AskOk({{"op", "load"}, {"scene", "Sandbox"}});
  const json cycler = {{"type", "SandboxFigureCycler"}};
  AskOk({{"op", "step"}, {"frames", 10}});
  AskOk({{"op", "set"}, {"target", cycler}, {"field", "current"}, {"value", -7}});
  AskOk({{"op", "set"}, {"target", cycler}, {"field", "animations"}, {"value", json::array()}});
  AskOk({{"op", "advance"}, {"seconds", 8}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cycler}, {"field", "playing"}})["value"], "");
  AskOk({{"op", "set"}, {"target", cycler}, {"field", "animations"}, {"value", {"idle", "walk"}}});
  AskOk({{"op", "set"}, {"target", cycler}, {"field", "current"}, {"value", -3}});
  AskOk({{"op", "advance"}, {"seconds", 1}});
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cycler}, {"field", "playing"}})["value"], "walk");
  EXPECT_EQ(AskOk({{"op", "get"}, {"target", cycler}, {"field", "current"}})["value"], 1);
}

// The game process, forked, as the executable runs it: SIGTERM or SIGINT during a long
// request ends it promptly, with the store flushed and the signal's own exit status.
TEST_F(DriverBadInput, SignalsEndALongRequestWithTheStoreFlushed) {
  for (const int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    const fs::path data = dir / ("data" + std::to_string(signo));
    int toGame[2], fromGame[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromGame), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(toGame[0], 0);
      dup2(fromGame[1], 1);
      close(toGame[1]);
      close(fromGame[0]);
      app::Options options;
      options.drive = true;
      options.dataDir = data.string();
      app::GameApp game(options);
      _exit(game.Run());
    }
    close(toGame[0]);
    close(fromGame[1]);
    // The set is not flushed by any request: only the shutdown can save it.
    const std::string lines = R"({"id":1,"op":"prefs.set","key":"PlayerGold_","int":4321})"
                              "\n"
                              R"({"id":2,"op":"load","scene":"Sandbox"})"
                              "\n"
                              R"({"id":3,"op":"advance","seconds":3600})"
                              "\n";
    ASSERT_EQ(write(toGame[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    // Wait for the second answer: the long request is then read and under way.
    std::string answers;
    char buffer[4096];
    while (std::count(answers.begin(), answers.end(), '\n') < 2) {
      const ssize_t n = read(fromGame[0], buffer, sizeof buffer);
      ASSERT_GT(n, 0) << answers;
      answers.append(buffer, static_cast<size_t>(n));
    }
    ASSERT_EQ(kill(child, signo), 0);
    // Bounded wait: the game must end by itself; the input stays open, so nothing else
    // would end it.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 3000 && done == 0; ++i) {
      done = waitpid(child, &status, WNOHANG);
      if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(toGame[1]);
      close(fromGame[0]);
      FAIL() << "the game went on after the signal";
    }
    close(toGame[1]);
    ssize_t n = 0;
    while ((n = read(fromGame[0], buffer, sizeof buffer)) > 0) answers.append(buffer, static_cast<size_t>(n));
    close(fromGame[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signo);
    // The long request is answered as interrupted, never as done.
    EXPECT_EQ(answers.find("\"id\":3,\"ok\":true"), std::string::npos) << answers;
    engine::PrefsStore store;
    ASSERT_EQ(store.Open(data / engine::PrefsStore::kDefaultFileName).status, engine::PrefsOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("PlayerGold_"), 4321);
  }
}

// Command lines that used to be taken in silence or said the level twice.
TEST(Options, BadCommandLinesAreRefusedClearly) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--data-dir", ""}, "--data-dir needs a folder name"},
      {{"--drive", "--data-dir", ""}, "--data-dir needs a folder name"},
  };
  for (const Case& c : cases) {
    std::string error;
    app::ParseOptions(c.args, error);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(Autoplay, AMissingLevelIsNamedOnceAsThePlayerCounts) {
  apptest::FreshGame();
  battle::GameData::Reset();
  const size_t count = battle::GameData::Levels().levels.size();
  engine::World world;
  engine::LogCapture log;
  int64_t frames = 0;
  const app::AutoplayOutcome outcome = app::PlayLevel(world, 99999, false, [&] { ++frames; });
  EXPECT_EQ(outcome.result, "there is no level 99999 (the levels are 1 to " + std::to_string(count) + ")");
  EXPECT_EQ(frames, 0);
  for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("99998"), std::string::npos) << line.text;
}

TEST(Autoplay, StopsWhenAskedToEnd) {
  apptest::FreshGame();
  engine::World world;
  int64_t frames = 0;
  const app::AutoplayOutcome outcome = app::PlayLevel(
      world, 1, false,
      [&] {
        world.Tick(1.0f / 60);
        ++frames;
      },
      [&] { return frames >= 30; });
  EXPECT_EQ(outcome.result, "interrupted");
  EXPECT_EQ(frames, 30);
}

}  // namespace
