#pragma once
// What the two payment web view hosts (WebPayViewDialog, WebViewDialog) share: the carrier
// object "WebpaneDialog" that owns their view and pumps it once a frame, the view's set-up
// and page-event log lines, the frame layout below a placeholder box, the page-message rules,
// and the screen orientation switch they turn the game with.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/web_view.h"

namespace payment {

enum class PayOrientation { Portrait, LandscapeLeft };

// The game's orientation switch lives with the screens, a layer above this one; the app
// installs it here. Unset (unit tests of this layer), a switch only records what was asked.
struct PayScreen {
  static inline std::function<void(PayOrientation)> switchOrientation;
  static void SwitchOrientation(PayOrientation orientation);
  // The last orientation asked for (Landscape until a page is shown).
  static PayOrientation lastOrientation();
  static void ResetForTests();

 private:
  static inline PayOrientation last_ = PayOrientation::LandscapeLeft;
};

// The component on the carrier object "WebpaneDialog": owns the view, pumps it and then runs
// the host's per-frame step. The object is persistent (a payment page survives a scene load)
// and is destroyed with the end of its host's page; the deferred destruction of the engine
// also keeps the view alive until its own event handlers have returned.
class WebViewCarrier : public ::engine::Component {
  BW_COMPONENT(WebViewCarrier, ::engine::Component)
 public:
  template <class B>
  static void Describe(B& b) {
    b.Property("url", [](const WebViewCarrier& c) { return c.view ? c.view->Url() : std::string(); });
    b.Property("shown", [](const WebViewCarrier& c) { return c.view && c.view->IsShown(); });
    b.Method("RunScript", &WebViewCarrier::RunScript);
  }

  // Runs a script in the page (the driver's way to act on a page).
  void RunScript(std::string script) {
    if (view) view->RunScript(script);
  }

  std::unique_ptr<engine::WebView> view;
  std::function<void()> onFrame;  // the host's step, after the view's events of the frame

  void Update() override;
  void OnDestroy() override;
};

// Creates the carrier object "WebpaneDialog" with a view from engine::WebViewHost, with the
// cookie, inline-media and certificate settings every payment page gets. Null without a world.
WebViewCarrier* CreateWebViewCarrier();
// Destroys a carrier's object (its view goes with it at the end of the frame).
void DestroyWebViewCarrier(WebViewCarrier* carrier);

// The frame of a view laid below a placeholder box: top = area width / box width (UI units)
// * box top (UI units); the view covers the area's full width from there to its bottom.
// The area is engine::WebViewHost::ScreenArea() in the overload without one.
engine::WebViewFrame LayoutBelowBox(float boxWidth, float boxTop, const engine::WebViewFrame& area);
engine::WebViewFrame LayoutBelowBox(float boxWidth, float boxTop);

// The page events' log lines, written by both hosts (their handlers add to these).
void LogPageStarted(const std::string& url);
void LogPageError(int32_t errorCode, const std::string& errorMessage);
void LogPageFinished(int32_t statusCode, const std::string& url);
void LogPageProgress(float progress);

// What a page message asks of its host (after its log line, which this writes).
struct PageMessageAction {
  bool close = false;        // a "payoutEvent" of close_binding_page / binding_confirm
  bool hasPayEvent = false;  // a payment message: payEvent (maybe "") goes to the callback
  std::string payEvent;
  bool payConfirm = false;   // payEvent is exactly "pay_confirm"
};
PageMessageAction ReadPageMessage(const engine::WebViewPageMessage& message);

}  // namespace payment
