#pragma once
// SUipackExtend: layout helpers over kit objects (centres and edges with the pivot taken
// into account when it is an anchor), controller page helpers, building children from
// addresses, and a button click with an unscaled-time throttle shared by all buttons.
#include <functional>
#include <map>
#include <string>

#include "engine/math.h"
#include "ui/gcomponent.h"
#include "ui/ui_object_factory.h"

namespace Master {

class SUipackExtend {
 public:
  static float GetCenterX(const ui::GObject* node);
  static float GetCenterY(const ui::GObject* node);
  static engine::Vec2 GetLocalCenterXY(const ui::GObject* target);
  static void SetLocalCenterXY(ui::GObject* target, engine::Vec2 centerXY);
  static float GetToCenterX(const ui::GObject* node, float tx);
  static float GetToCenterY(const ui::GObject* node, float ty);
  static float GetLeftX(const ui::GObject* node);
  static float GetTopY(const ui::GObject* node);
  static float GetRightX(const ui::GObject* node);
  static float GetBottomY(const ui::GObject* node);
  static float GetToRightX(const ui::GObject* node, float tx);
  static float GetToBottomY(const ui::GObject* node, float ty);
  static float GetFromRightX(const ui::GObject* node, float tx);
  static float GetFromBottomY(const ui::GObject* node, float ty);
  static void SetToCenter(ui::GObject* node, const ui::GObject* target);
  static void SetToCenter(ui::GObject* node, float tx, float ty);
  static void SetToCenterBottom(ui::GObject* node, float tx, float ty);
  static void SetToCenterTop(ui::GObject* node, float tx, float ty);
  static void SetToLeftBottom(ui::GObject* node, float tx, float ty);
  static void SetToLeftTop(ui::GObject* node, float tx, float ty);
  static void SetToLeft(ui::GObject* node, float tx);
  static void SetToRight(ui::GObject* node, float tx);
  static ui::GComponent* ApplyControllerPage(ui::GComponent* target,
                                             const std::string& controllerName,
                                             const std::string& pageName);
  static bool IsControllerPage(const ui::GComponent* target, const std::string& controllerName,
                               const std::string& pageName);
  static ui::GObject* AddChildWithURL(ui::GComponent* target, const std::string& url,
                                      ui::UIObjectFactory::Creator userClass = nullptr);
  static engine::Vec2 ConvertToTargetXY(const ui::GObject* self, const ui::GObject* target,
                                        float pivotX, float pivotY);
  // Throttled by unscaled time: a click is taken when at least clickInterval has passed
  // since the last taken one (the first is measured from when the handler was added).
  static ui::GObject* AddButtonClick(ui::GObject* btn, std::function<void()> callback,
                                     float clickInterval = 0);

  static inline std::map<const ui::GObject*, double> s_lastClickTimes;
};

}  // namespace Master
