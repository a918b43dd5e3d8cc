#pragma once
// The headless backend: draws nothing per frame, but remembers the last frame so the
// driver's screenshot paints it offscreen (SDL's software renderer, no window needed).
// Screenshots are the design screen's size unless the options give one.
#include "engine/render_backend.h"
#include "engine/sdl/frame_record.h"

namespace engine {

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(OffscreenOptions screenshotOptions = {0, 0, 2, {}})
      : record_(std::move(screenshotOptions)) {}

  void BeginFrame() override {}
  void Draw(const DrawList& list, const Camera* camera) override { record_.Capture(list, camera); }
  void Present() override {}
  bool Screenshot(const std::filesystem::path& path, std::string& error) override {
    return record_.Screenshot(path, error);
  }
  Vec2 OutputSize() const override { return record_.ImageSize(); }
  Vec2 DesignSize() const override;
  std::string_view Name() const override { return "null"; }

 private:
  FrameRecord record_;
};

}  // namespace engine
