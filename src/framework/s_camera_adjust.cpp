/*
 * Fits a camera's field of view to tall screens and scales scene objects by the same factor. The
 * camera component records its authored field of view on waking, applies the factor at start and
 * then emits event 0. A synced object subscribes in its own start, and either may start first,
 * because a late subscriber is called back at once.
 */
#include "framework/s_camera_adjust.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render_screen.h"
#include "framework/util.h"

namespace Master {

float SCameraAdjust::FixScaleFor(float w, float h, float maxScale) {
  if (!(w > 0) || !(h > 0)) return 1;
  // A 1080 x 2400 screen gives 2400 / 1920 = 1.25; 1080 x 3000 gives 1.5625, which the default cap
  // cuts to 1.5.
  const float designHeight = h / w <= 1920.0f / 1080.0f ? 1920.0f : std::round(1080.0f / w * h);
  return std::min(designHeight / 1920.0f, maxScale);
}

void SCameraAdjust::Awake() {
  _sInstance = this;
  if (auto* camera = GetComponent<engine::Camera>()) _rawFieldOfView = camera->fieldOfView;
}

void SCameraAdjust::Start() {
  fixScale = FixScaleFor(engine::Screen::width(), engine::Screen::height(), _maxScale);
  if (Util::IsLog) engine::Debug::Log("CameraAdjust.fieldOfView:" + sdk::bridge::LogValue(fixScale).ToString());
  if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = fixScale * _rawFieldOfView;
  listener.isFinishScale = true;
  listener.EmitEvent(0);
}

void SCameraAdjust::OnDestroy() {
  // Only the current holder clears the handle, so destroying an older camera leaves a newer one
  // registered.
  if (_sInstance.Get() == this) _sInstance.Reset();
}

void SFieldOfViewSyncScale::Awake() { _rawScale = gameObject()->localScale; }

void SFieldOfViewSyncScale::Start() {
  SCameraAdjust* adjust = SCameraAdjust::instance();
  if (!adjust) return;
  _adjust = adjust;
  engine::Handle<SFieldOfViewSyncScale> self = this;
  adjust->listener.OnFieldOfViewUpdate(this, [self] {
    if (SFieldOfViewSyncScale* me = self.Get()) {
      const float s = SCameraAdjust::instance() ? SCameraAdjust::instance()->fixScale : 1.0f;
      me->gameObject()->localScale = me->_rawScale * s;
    }
  });
}

void SFieldOfViewSyncScale::OnDestroy() {
  if (SCameraAdjust* adjust = _adjust.Get()) adjust->listener.Remove(this);
}

}  // namespace Master
