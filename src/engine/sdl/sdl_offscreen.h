#pragma once
// Draws frames without a window: SDL's software renderer paints into a memory surface, which
// is written out as PNG. Frames are painted `supersample` times larger and averaged down, so
// shape edges are smooth like the window's. This is how screenshots are taken headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/render_backend.h"
#include "engine/sdl/sdl_fonts.h"

namespace engine {

struct OffscreenOptions {
  int32_t width = 1280;
  int32_t height = 720;
  int32_t supersample = 2;  // 1 to 4
  FontOptions fonts;
};

class SdlOffscreen final : public RenderBackend {
 public:
  // nullptr with `error` set when the surface or renderer cannot be made.
  static std::unique_ptr<SdlOffscreen> Create(const OffscreenOptions& options, std::string& error);
  ~SdlOffscreen() override;

  void BeginFrame() override {}
  void Draw(const DrawList& list, const Camera* camera) override;
  void Prepare(const DrawList& list, const Camera* camera) override;
  void Present() override {}
  bool Screenshot(const std::filesystem::path& path, std::string& error) override;
  Vec2 OutputSize() const override;
  Vec2 DesignSize() const override;
  std::string_view Name() const override { return "offscreen"; }

  // Paints a frame from a captured view (nullptr: no camera).
  void Paint(const DrawList& list, const CameraView* view);
  // The last painted frame, RGBA, top row first, width x height.
  const std::vector<uint8_t>& pixels() const;
  int32_t width() const;
  int32_t height() const;
  // Empty when text can be drawn; otherwise why not.
  const std::string& fontError() const;

 private:
  struct Impl;
  explicit SdlOffscreen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
