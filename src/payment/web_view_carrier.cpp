/*
 * Owns and drives the web view on behalf of its two hosts, and turns page messages into decisions
 * they can act on. CreateWebViewCarrier builds a persistent object with a view, and the host then
 * attaches its handlers. Each Update pumps the view's events before the host's own step.
 * DestroyWebViewCarrier silences that step and hides the view immediately, while OnDestroy later
 * cuts the handlers and frees the view. The orientation record is static and so shared by both
 * hosts.
 */
#include "payment/web_view_carrier.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/web_view_host.h"
#include "engine/world.h"
#include "framework/util.h"
#include "payment/web_pay_util.h"

namespace payment {

namespace {

// A number as the page-event lines write it: the shortest text that reads back the same.
std::string WebLogNumber(float value) {
  // Ample for the shortest form of any float; 0.35f is written as "0.35", where std::to_string
  // would give "0.350000".
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

// ---------------- PayScreen ----------------

void PayScreen::SwitchOrientation(PayOrientation orientation) {
  // Recorded before the installed switch runs, so code called from it already reads the new
  // orientation.
  last_ = orientation;
  if (switchOrientation) switchOrientation(orientation);
}

PayOrientation PayScreen::lastOrientation() {
  return last_;
}

void PayScreen::ResetForTests() {
  // Resets the record only; an installed switchOrientation stays in place.
  last_ = PayOrientation::LandscapeLeft;
}

// ---------------- WebViewCarrier ----------------

void WebViewCarrier::Update() {
  if (view) view->Pump();
  // Tested after the pump because a handler run by it may have closed the page and cleared
  // onFrame.
  if (onFrame) onFrame();
}

void WebViewCarrier::OnDestroy() {
  onFrame = nullptr;
  if (!view) return;
  // No event of a view that is going may reach its former host.
  view->OnPageStarted = nullptr;
  view->OnPageErrorReceived = nullptr;
  view->OnPageFinished = nullptr;
  view->OnLoadingProgressChanged = nullptr;
  view->OnShouldClose = nullptr;
  view->OnMessageReceived = nullptr;
  view->Hide();
  view.reset();
}

WebViewCarrier* CreateWebViewCarrier() {
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Debug::LogError("WebViewDialog: no world for the web view");
    return nullptr;
  }
  engine::GameObject* object = world->CreateObject("WebpaneDialog");
  // The object outlives scene loads, so the host must end it through DestroyWebViewCarrier.
  world->DontDestroyOnLoad(object);
  auto* carrier = object->AddComponent<WebViewCarrier>();
  carrier->view = engine::WebViewHost::Create();
  // Cross-site cookies for the payment provider's frames; certificates are always checked
  // (no view here has a switch that turns that off).
  carrier->view->SetAcceptThirdPartyCookies(true);
  carrier->view->SetAllowInlinePlay(true);
  return carrier;
}

void DestroyWebViewCarrier(WebViewCarrier* carrier) {
  if (!carrier) return;
  // This destroys the stored function, so a host must not get here from inside its own onFrame
  // step; WebPayViewDialog closes through a delayed call.
  carrier->onFrame = nullptr;
  if (carrier->view) carrier->view->Hide();
  engine::Destroy(carrier->gameObject());
}

// ---------------- layout ----------------

engine::WebViewFrame LayoutBelowBox(float boxWidth, float boxTop, const engine::WebViewFrame& area) {
  // A box of no width gives scale 0, hence top 0 and the full area.
  const float scale = boxWidth > 0 ? static_cast<float>(area.width) / boxWidth : 0.0f;
  // With a box 720 wide at top 100 and an area of 1080 by 1920, the scale is 1.5, the top 150 and
  // the height left 1770.
  const auto top = static_cast<int32_t>(std::lround(scale * boxTop));
  // The clamp keeps the height from going negative when the box starts below the area.
  return {area.x, area.y + top, area.width, std::max(0, area.height - top)};
}

engine::WebViewFrame LayoutBelowBox(float boxWidth, float boxTop) {
  return LayoutBelowBox(boxWidth, boxTop, engine::WebViewHost::ScreenArea());
}

// ---------------- page events ----------------

void LogPageStarted(const std::string& url) {
  // Page addresses may carry the login token or a page key: the log shows neither.
  engine::Debug::Log("WebViewDialog--- 视图开始加载 => url:" + WebPayUtil::MaskUrlForLog(url));
}

void LogPageError(int32_t errorCode, const std::string& errorMessage) {
  engine::Debug::Log("WebViewDialog--- 网络加载出错 => errorCode:" + std::to_string(errorCode) +
                     "，errorMessage:" + errorMessage);
}

void LogPageFinished(int32_t statusCode, const std::string& url) {
  engine::Debug::Log("WebViewDialog--- 加载完成 => statusCode:" + std::to_string(statusCode) + "，urlStr:" +
                     WebPayUtil::MaskUrlForLog(url));
}

void LogPageProgress(float progress) {
  engine::Debug::Log("WebViewDialog--- 加载进度值回调 => progress:" + WebLogNumber(progress));
}

PageMessageAction ReadPageMessage(const engine::WebViewPageMessage& message) {
  nlohmann::json args = nlohmann::json::object();
  // Masks a copy for the log; the message keeps its real values for the rules below.
  for (const auto& [k, v] : message.args) args[k] = WebPayUtil::IsSecretParameter(k) ? "***" : v;
  // The replace handler matters because dump throws on invalid UTF-8 by default, and these texts
  // come from the page.
  engine::Debug::Log("WebViewDialog--- OnMessageReceived=> path:" + message.path + "，Scheme:" + message.scheme +
                     "，args:" + args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  PageMessageAction action;
  if (Master::Util::EqualsIgnoreCase(message.path, "privacy") || Master::Util::EqualsIgnoreCase(message.path, "mailto"))
    return action;
  // Any non-empty payoutEvent ends here, so an unrecognised one does nothing at all; an empty one
  // falls through to the payment rule.
  if (auto it = message.args.find("payoutEvent"); it != message.args.end() && !it->second.empty()) {
    action.close = Master::Util::EqualsIgnoreCase(it->second, "binding_confirm") ||
                   Master::Util::EqualsIgnoreCase(it->second, "close_binding_page");
    return action;
  }
  // Whatever is left counts as a payment message, even without a payEvent.
  action.hasPayEvent = true;
  if (auto it = message.args.find("payEvent"); it != message.args.end()) action.payEvent = it->second;
  // Case matters here, unlike above: "PAY_CONFIRM" reaches the callback but confirms nothing.
  action.payConfirm = action.payEvent == "pay_confirm";
  return action;
}

}  // namespace payment
