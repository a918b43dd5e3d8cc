#pragma once
// TweenTool: ready-made UI effects built from tw actions: delayed fade-in, the bezier jump
// of a reward icon, icons and coins flying to a counter, and number count-ups with a pop.
// Timings are in seconds. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math.h"
#include "framework/tw.h"

namespace ui {
class GComponent;
class GObject;
class GTextField;
}  // namespace ui

namespace Master {

class TweenTool {
 public:
  TweenTool() = delete;
  using Callback = std::function<void()>;

  static void DelayShow(ui::GObject* node, float delayTime);
  static void RunBezierJump(ui::GObject* node, float normalScale, float toX, float toY, Callback onFinish);
  static void ShowIconFlyToEffect(ui::GObject* iconObj, ui::GObject* targetIcon, float normalScale, Callback onFinish);
  static void ShowIconFlyToEffect(ui::GObject* iconObj, engine::Vec2 targetPoint, float normalScale, Callback onFinish);
  static void CreateFlyCoin(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                            float startX, float startY, float width, Callback onFinish);
  static void CreateFlyCoin2(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                             float startX, float startY, float width, Callback onFinish);
  static void ShowFlyAni(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, int32_t count,
                         float startX, float startY, float width, Callback onOneFinish);
  static void ShowFlyAni2(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, int32_t count,
                          float startX, float startY, float width, Callback onOneFinish);
  static void RunNumber(ui::GTextField* textField, int64_t from, int64_t to, tw::NumberMode numberMode,
                        const std::string& prefix, const std::string& suffix, float duration);
  static void RunTemplateValue(ui::GTextField* textField, int64_t from, int64_t to, const std::string& key,
                               float duration);

  // The top UI layer effects fly on (the dialog layer's, once installed); the root otherwise.
  static inline std::function<ui::GComponent*()> topLayer;

 private:
  static void FlyCoin(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                      float startX, float startY, float width, Callback onFinish, bool bezier);
};

}  // namespace Master
