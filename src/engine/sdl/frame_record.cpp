/*
 * Keeps a copy of the last draw list and camera view and repaints them on request through an
 * offscreen renderer, which stays alive for later screenshots. The image size is worked out anew
 * at each call, so it follows the latest capture.
 */
#include "engine/sdl/frame_record.h"

#include <cmath>

#include "engine/render_screen.h"

namespace engine {

FrameRecord::~FrameRecord() = default;

void FrameRecord::Capture(const DrawList& list, const Camera* camera) {
  list_ = list;  // copy-assignment reuses the storage of the previous frame
  if (camera)
    view_ = camera->View();
  else
    view_.reset();
  designSize_ = view_ ? view_->screenSize : Screen::size();
}

Vec2 FrameRecord::ImageSize() const {
  if (options_.width > 0 && options_.height > 0)
    return {static_cast<float>(options_.width), static_cast<float>(options_.height)};
  const Vec2 design = designSize_.x > 0 ? designSize_ : Screen::size();
  // Whole numbers, so 1279.6 gives 1280 and Screenshot's comparison with the renderer's integer
  // size can match.
  return {std::round(design.x), std::round(design.y)};
}

bool FrameRecord::Screenshot(const std::filesystem::path& path, std::string& error) {
  const Vec2 size = ImageSize();
  if (!offscreen_ || static_cast<float>(offscreen_->width()) != size.x ||
      static_cast<float>(offscreen_->height()) != size.y) {
    OffscreenOptions o = options_;
    o.width = static_cast<int32_t>(size.x);
    o.height = static_cast<int32_t>(size.y);
    offscreen_ = SdlOffscreen::Create(o, error);
    // The pointer is null after a failed Create, so the next screenshot tries again.
    if (!offscreen_) return false;
  }
  offscreen_->Paint(list_, view_ ? &*view_ : nullptr);
  return offscreen_->Screenshot(path, error);
}

}  // namespace engine
