#pragma once
// SCameraAdjust: on a camera, widens the field of view on screens taller than 16:9 portrait
// (design 1080 x 1920), by fixScale = design height / 1920, at most 1.5. SFieldOfViewSyncScale
// scales a scene object along with it. Main thread only.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "framework/s_event_dispatch.h"

namespace Master {

class SCameraAdjust : public engine::Component {
  BW_COMPONENT(SCameraAdjust, ::engine::Component)
 public:
  // Event 0: the field of view was fitted.
  class Listener : public SEventDispatch<int32_t> {
   public:
    bool isFinishScale = false;
    // Registers callback for the fit; runs it at once when the fit is done already.
    void OnFieldOfViewUpdate(ObjKey owner, Callback callback) {
      if (isFinishScale && callback) callback();
      Add(owner, 0, std::move(callback));
    }
  };

  template <class B>
  static void Describe(B& b) {
    b.Field("_maxScale", &SCameraAdjust::_maxScale);
    b.Property("fixScale", [](const SCameraAdjust& c) { return c.fixScale; });
  }

  static SCameraAdjust* instance() { return _sInstance.Get(); }
  // The scale for a screen of w x h pixels.
  static float FixScaleFor(float w, float h, float maxScale = 1.5f);

  Listener listener;
  float fixScale = 1;
  float _rawFieldOfView = 0;
  float _maxScale = 1.5f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<SCameraAdjust> _sInstance;
};

class SFieldOfViewSyncScale : public engine::Component {
  BW_COMPONENT(SFieldOfViewSyncScale, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  engine::Vec2 _rawScale{1, 1};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<SCameraAdjust> _adjust;
};

}  // namespace Master
