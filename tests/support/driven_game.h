#pragma once
// A game world driven through the automation driver, as the driver's client drives it: the
// requests, frame steps, clicks and typing the tests of whole screens share. The world is
// drawn headless for the driver's screenshots; the subclass resets what its game needs and
// calls StartDriver.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/driver.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/sdl/null_backend.h"
#include "engine/world.h"

namespace drivetest {

class DrivenGame : public ::testing::Test {
 protected:
  using json = nlohmann::json;

  // The driver over the world, on the home screen after `frames` frames. Without
  // `drawScreenshots` the driver's screenshots draw nothing (and write no file).
  void StartDriver(int frames, bool drawScreenshots = true) {
    hooks.frame = [this](float dt) { world.Tick(dt); };
    if (drawScreenshots) {
      hooks.screenshot = [this](const std::string& path) {
        engine::BuildDrawList(world, list);
        backend.Draw(list, engine::Camera::main());
        std::string error;
        return backend.Screenshot(path, error) ? std::string() : error;
      };
    } else {
      hooks.screenshot = [](const std::string&) { return std::string(); };
    }
    hooks.autoplay = [](bool, bool) { return std::string(); };
    driver = std::make_unique<app::Driver>(world, hooks);
    Ask({{"op", "load"}, {"scene", "Menu"}});
    Step(frames);
  }

  json Ask(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
  void Click(const std::string& path) { Ask({{"op", "ui.click"}, {"path", path}}); }
  void TypeInto(const std::string& fieldPath, const std::string& text) {
    Click(fieldPath + "/input");
    Ask({{"op", "text"}, {"text", text}});
  }
  // Frames, one at a time, until `pred` holds (a service answering on its own thread gets a
  // little time between them; no result depends on how long it takes). False if it never
  // did within 4000 frames.
  template <class Pred>
  bool StepUntil(Pred pred) {
    for (int i = 0; i < 4000; ++i) {
      Step(1);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }

  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

}  // namespace drivetest
