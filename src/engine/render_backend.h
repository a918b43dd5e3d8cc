#pragma once
// What the main loop draws through. A frame is BeginFrame, Draw (once), Present. Backends
// map the design screen (see Screen) into their output with letterbox bars; world items go
// through the camera's view, canvas layers through their canvas scale.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

class Camera;
class DrawList;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual void BeginFrame() = 0;
  // Paints the list as seen by `camera`. Without a camera the world is not drawn (the
  // frame shows the clear colour and the UI), as an engine does with no camera in a scene.
  virtual void Draw(const DrawList& list, const Camera* camera) = 0;
  virtual void Present() = 0;
  // Readies what drawing the list will need (a window rasterises its sprite copies), so the
  // first frame of a new scene does not pay for it. Called at a scene load; draws nothing.
  virtual void Prepare(const DrawList& /*list*/, const Camera* /*camera*/) {}
  // Starts readying a scene that is not shown yet (its objects built but not in the world):
  // a window rasterises its sprite copies on worker threads while frames go on and keeps
  // them until that scene draws them. Returns at once; a later Prepare or Draw uses what is
  // ready and waits for nothing but copies still being made.
  virtual void PrepareAhead(const DrawList& /*list*/, const Camera* /*camera*/) {}
  // Writes the last drawn frame as a PNG. False with `error` set when it cannot.
  virtual bool Screenshot(const std::filesystem::path& path, std::string& error) = 0;

  // Output pixels (the window's drawable area, or the image size).
  virtual Vec2 OutputSize() const = 0;
  // The design screen being fitted into the output.
  virtual Vec2 DesignSize() const = 0;
  virtual std::string_view Name() const = 0;
};

}  // namespace engine
