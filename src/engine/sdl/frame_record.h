#pragma once
// The last frame a backend was asked to draw, kept so a screenshot can repaint it offscreen
// at the design size whenever it is asked for (after Present, between frames, headless).
// The view is copied, so the camera may be gone by then. A width or height of 0 in the
// options means "the design screen's size".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/sdl/sdl_offscreen.h"

namespace engine {

class FrameRecord {
 public:
  explicit FrameRecord(OffscreenOptions options) : options_(std::move(options)) {}
  ~FrameRecord();

  void Capture(const DrawList& list, const Camera* camera);
  // Paints the captured frame offscreen and writes it as PNG.
  bool Screenshot(const std::filesystem::path& path, std::string& error);
  const OffscreenOptions& options() const { return options_; }
  // The image size a screenshot gets now.
  Vec2 ImageSize() const;

 private:
  OffscreenOptions options_;
  Vec2 designSize_;
  DrawList list_;
  std::optional<CameraView> view_;
  std::unique_ptr<SdlOffscreen> offscreen_;  // made on the first screenshot
};

}  // namespace engine
