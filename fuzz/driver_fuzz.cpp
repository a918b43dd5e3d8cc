// The driver's request lines: one input is one line, answered against a live world with the
// game's content, its components and an in-memory preference store. The world (and whatever
// scene earlier inputs loaded) carries over from input to input, as in a driver session.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game_app.h"
#include "content_fuzz.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {

// Frames past this many per input only move the clocks: a request for ten million frames is
// valid, and running them all would only measure the battle.
constexpr int kWorldFramesPerInput = 30;

struct Session {
  engine::World world;
  std::unique_ptr<app::Driver> driver;
  int framesThisInput = 0;
  int inputs = 0;
};

Session* session = nullptr;

void NewSession() {
  delete session;
  engine::Time::Reset();
  session = new Session();
  app::Driver::Hooks hooks;
  hooks.frame = [](float dt) {
    if (session->framesThisInput++ < kWorldFramesPerInput)
      session->world.Tick(dt);
    else
      engine::Time::BeginFrame(dt);
  };
  hooks.screenshot = [](const std::string&) { return std::string("no renderer is running"); };
  session->driver = std::make_unique<app::Driver>(session->world, hooks);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEchoToStderr(false);
  engine::Content::SetRoot(app::GameApp::FindContentRoot());
  app::GameApp::RegisterComponents();
  NewSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh world now and then keeps one input's scene from shaping every later one.
  if (++session->inputs > 1000 || session->driver->quitRequested()) NewSession();
  session->framesThisInput = 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  (void)session->driver->HandleLine(line);
  return 0;
}
