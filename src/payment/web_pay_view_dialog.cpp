/*
 * Runs one payment page from dialog entry to exit. OnEnter builds a web view on a carrier object,
 * lays it out and loads the address; the view's events then come back through handlers that hold
 * the dialog weakly. The carrier pumps the view each frame and calls OnUpdate, which follows
 * screen changes and carries out a close the page asked for. OnClose hides the view and restores
 * the orientation, and OnExit destroys the carrier. webView is a borrowed pointer, so it must be
 * cleared whenever the carrier is given up.
 */
#include "payment/web_pay_view_dialog.h"

#include "engine/log.h"
#include "engine/web_view_host.h"
#include "framework/util.h"
#include "payment/web_pay_manager.h"
#include "payment/web_view_carrier.h"
#include "ui/gcomponent.h"
#include "ui/gtween.h"

namespace payment {

WebPayViewDialog::WebPayViewDialog() = default;

WebPayViewDialog::~WebPayViewDialog() {
  DestroyWebView();
}

std::optional<std::string> WebPayViewDialog::code() const {
  if (!_message) return std::nullopt;
  return _message->code;
}

void WebPayViewDialog::InitData(std::span<const std::any> args) {
  _openUrl = TryGetArgs<std::string>(args, 0, "");
}

void WebPayViewDialog::OnInit() {
  PayScreen::SwitchOrientation(PayOrientation::Portrait);
  SetContentWith(kPackage, kComponent, FixMode::Full);
}

void WebPayViewDialog::OnEnter() {
  _needClose = false;
  _webBox = contentPane() ? contentPane()->GetChildByPath("webBox") : nullptr;
  if (!_webBox) engine::Debug::LogError("WebPayViewDialog: the content has no \"webBox\"");
  CreateWebView();
  // Without a world there is no view; the dialog then stays open with nothing loaded.
  if (!webView) return;
  LayoutWebView();
  webView->Load(_openUrl);
  // The portrait root settles over the first frames of the switch; lay the view out again
  // once it has.
  if (_contentPane) {
    std::weak_ptr<ui::GObject> weak = weak_from_this();
    ui::GTween::DelayedCall(1.0f).SetTarget(_contentPane).OnComplete([weak](ui::GTweener&) {
      // LayoutWebView returns at once if the view has gone by then, so a dialog closed within the
      // second is no problem.
      if (auto self = weak.lock()) static_cast<WebPayViewDialog*>(self.get())->LayoutWebView();
    });
  }
}

void WebPayViewDialog::InitTouchListener() {
  AddButtonClick("btnClose", [this] { Close(); });
}

void WebPayViewDialog::CreateWebView() {
  // Drops the carrier of an earlier entry, so the dialog holds one view at a time.
  DestroyWebView();
  WebViewCarrier* carrier = CreateWebViewCarrier();
  if (!carrier) return;
  carrier_ = carrier;
  webView = carrier->view.get();
  webView->SetShowSpinnerWhileLoading(true);
  webView->SetSpinnerText("Loading");
  webView->SetAllowJavaScriptOpenWindow(true);
  webView->SetOpenLinksInExternalBrowser(true);
  Master::Util::LogDebug("WebViewDialog",
                         "设置在 Web 视图中单击的链接是否应在外部浏览器中打开页面。 该标志指示是否应从外部打开链接。");
  // The handlers reach the dialog through a weak pointer: the view may outlive it by a frame.
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  auto self = [weak]() -> WebPayViewDialog* {
    auto s = weak.lock();
    return s ? static_cast<WebPayViewDialog*>(s.get()) : nullptr;
  };
  webView->OnPageStarted = [](const std::string& url) { LogPageStarted(url); };
  webView->OnPageErrorReceived = [](int32_t code, const std::string& message) { LogPageError(code, message); };
  webView->OnPageFinished = [self](int32_t status, const std::string& url) {
    LogPageFinished(status, url);
    // webView is tested as well because DestroyWebView clears it at once, while the view itself
    // lives on until its object is destroyed.
    if (WebPayViewDialog* d = self(); d && d->webView) d->webView->Show(false, 0.4f);
  };
  webView->OnLoadingProgressChanged = [](float progress) { LogPageProgress(progress); };
  webView->OnShouldClose = [self]() {
    // Only raises the flag; OnUpdate turns it into a close after the view's events of the frame.
    if (WebPayViewDialog* d = self()) d->_needClose = true;
    return false;
  };
  webView->OnMessageReceived = [self](const engine::WebViewPageMessage& message) {
    if (WebPayViewDialog* d = self()) d->OnMessageReceived(message);
  };
  carrier->onFrame = [self] {
    if (WebPayViewDialog* d = self()) d->OnUpdate();
  };
}

void WebPayViewDialog::DestroyWebView() {
  // The handle yields null once the carrier is gone, so OnExit and the destructor can both come
  // through here.
  if (WebViewCarrier* carrier = carrier_.Get()) DestroyWebViewCarrier(carrier);
  carrier_.Reset();
  webView = nullptr;
}

void WebPayViewDialog::LayoutWebView() {
  if (!webView) return;
  // Without a box both values are 0, and LayoutBelowBox then gives the view the whole screen area.
  const float boxWidth = _webBox ? _webBox->width() : 0.0f;
  const float boxTop = _webBox ? _webBox->y() : 0.0f;
  // Remembered so that OnUpdate lays out again only when the area differs, not every frame.
  laidOutArea_ = engine::WebViewHost::ScreenArea();
  webView->SetFrame(LayoutBelowBox(boxWidth, boxTop, laidOutArea_));
}

void WebPayViewDialog::OnUpdate() {
  // A window resized or taken to full screen while the page is shown moves the picture the
  // view is laid over.
  if (webView && isOpen && !(engine::WebViewHost::ScreenArea() == laidOutArea_)) LayoutWebView();
  if (!_needClose || !isOpen) return;
  // Cleared before the close is scheduled, so the following frames don't schedule another.
  _needClose = false;
  // Not from inside the view's own event: the close runs from the tween step.
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  ui::GTween::DelayedCall(0).SetTarget(this).OnComplete([weak](ui::GTweener&) {
    if (auto s = weak.lock()) static_cast<WebPayViewDialog*>(s.get())->Close();
  });
}

void WebPayViewDialog::OnClose() {
  PayScreen::SwitchOrientation(PayOrientation::LandscapeLeft);
  // The overlay goes with the dialog's hide animation; the view itself at OnExit.
  if (webView) webView->Hide();
  SDialog::OnClose();
}

void WebPayViewDialog::OnExit() {
  DestroyWebView();
}

void WebPayViewDialog::OnMessageReceived(const engine::WebViewPageMessage& message) {
  const PageMessageAction action = ReadPageMessage(message);
  if (action.close) {
    // A closing message carries no payment result, so neither the callback nor the reward request
    // runs.
    Close();
    return;
  }
  if (!action.hasPayEvent) return;
  // The callback runs first, before rewards are requested and the dialog closes; it also gets
  // events other than a confirmation, which leave the page open.
  if (_finishCallback) _finishCallback(action.payEvent);
  if (!action.payConfirm) return;
  if (requestRewards)
    requestRewards();
  else if (WebPayManager* manager = WebPayManager::Instance())
    manager->RequestRewardList();
  Close();
}

}  // namespace payment
