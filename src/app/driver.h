#pragma once
// The automation driver: one JSON request per input line, exactly one JSON answer per line.
// Time moves only when a request says so. Every malformed request is answered with
// "ok": false and a reason; the driver then goes on with the next line.
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {
class World;
}

namespace app {

using json = nlohmann::json;

class Driver {
 public:
  struct Hooks {
    // Runs one frame of the main loop with the given unscaled frame time.
    std::function<void(float dt)> frame;
    // Writes a PNG of the current frame; returns an error text or "".
    std::function<std::string(const std::string& path)> screenshot;
    // Switches the autoplay bot; returns an error text or "".
    std::function<std::string(bool on, bool idle)> autoplay;
    // Called by "quit" and at end of input, before the answer/exit (flushes the store).
    std::function<void()> shutdown;
    // True once the process has been asked to end (a signal): a running request stops at its
    // next frame, is answered as interrupted, and no further line is read.
    std::function<bool()> stopRequested;
  };

  // The most frames one request runs (an hour at 60 frames a second), and the most seconds
  // one "advance" covers: enough for any battle, and no line can hold the game for longer.
  static constexpr int64_t kMaxFrames = 216'000;
  static constexpr double kMaxSeconds = 3600;

  Driver(engine::World& world, Hooks hooks);

  // Answers one request line. Sets quitRequested() for "quit".
  std::string HandleLine(const std::string& line);
  // Reads lines until end of input or "quit"; answers on `out`.
  void Run(std::istream& in, std::ostream& out);
  bool quitRequested() const { return quit_; }
  float frameTime() const { return dt_; }

 private:
  json Dispatch(const json& request);
  json Load(const json& r);
  json Step(const json& r);
  json Advance(const json& r);
  json Find(const json& r);
  json Get(const json& r);
  json Set(const json& r);
  json Call(const json& r);
  json Pointer(const json& r);
  json Drag(const json& r);
  json Click(const json& r);
  json UiClick(const json& r);
  json Text(const json& r);
  json Key(const json& r);
  json PrefsGet(const json& r);
  json PrefsSet(const json& r);
  json PrefsDelete(const json& r);
  json Log(const json& r);
  json Screenshot(const json& r);
  json Autoplay(const json& r);

  float FrameDt(const json& r) const;
  void RunFrames(int64_t frames, float dt);
  void OneFrame(float dt);
  bool Stopping() const;
  engine::Vec2 ToScreen(const json& point, const json& r, const char* what) const;
  json Clock() const;

  engine::World& world_;
  Hooks hooks_;
  float dt_ = 1.0f / 60.0f;
  bool quit_ = false;
};

}  // namespace app
