/*
 * Shows a web page in a panel that is built once and reused. Awake claims the single instance and
 * builds the hidden panel; Open shows it, stores the address and callback, and creates a fresh
 * view on a carrier. Messages and the close button go straight to CloseUI, while the page's own
 * close request waits in _needClose for the next Update. CloseUI drops the view but keeps the
 * panel for another Open. _onClose records the closed state and makes repeated closes harmless.
 */
#include "payment/web_view_dialog.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "payment/web_view_carrier.h"
#include "ui/gbutton.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace payment {

void WebViewDialog::Awake() {
  if (WebViewDialog* other = instance.Get(); other && other != this) {
    // Returns before building a panel, so a duplicate has no UI to clean up.
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  ui::UIStage::Ensure();
  if (!ui::UIPackage::GetByName(kPackage)) ui::UIPackage::AddPackage(kPackage);
  webViewUI = std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject(kPackage, kComponent));
  if (!webViewUI) {
    engine::Debug::LogError(std::string("WebViewDialog: no component ") + kComponent + " in " + kPackage);
    return;
  }
  webViewUI->name = "WebViewDialog";
  webViewUI->gameObjectName = "WebViewDialog";
  ui::GRoot* root = ui::GRoot::inst();
  webViewUI->SetSize(root->width(), root->height());
  // SetSize fits the panel now; the relation keeps it fitted when the root is resized later.
  webViewUI->AddRelation(root, ui::RelationType::Size);
  webViewUI->SetVisible(false);
  root->AddChild(webViewUI);
  // Both children are borrowed from the panel and are valid only as long as webViewUI is.
  webBox = webViewUI->GetChild("webBox");
  btnClose = dynamic_cast<ui::GButton*>(webViewUI->GetChild("btnClose"));
  if (btnClose) {
    // A handle rather than this, so a click that comes after the component is gone finds null.
    engine::Handle<WebViewDialog> self = this;
    btnClose->onClick.Add([self] {
      if (WebViewDialog* d = self.Get()) d->CloseUI();
    });
  }
}

void WebViewDialog::Update() {
  if (!_needClose) return;
  _needClose = false;
  CloseUI();
}

void WebViewDialog::OnDestroy() {
  if (WebViewCarrier* carrier = carrier_.Get()) DestroyWebViewCarrier(carrier);
  carrier_.Reset();
  webView = nullptr;
  if (webViewUI) {
    webViewUI->Dispose();
    webViewUI.reset();
  }
  // A duplicate that destroys itself must not clear the entry of the first panel.
  if (instance.Get() == this) instance.Reset();
}

void WebViewDialog::Open(std::string url, std::function<void(const std::string& payEvent)> callback) {
  PayScreen::SwitchOrientation(PayOrientation::Portrait);
  if (webViewUI) {
    webViewUI->SetVisible(true);
    if (ui::GRoot::HasInstance()) ui::GRoot::inst()->AddChild(webViewUI);  // on top
  }
  // Set before the view is created, so CloseUI can still turn the screen back if no view comes
  // about.
  _onClose = false;
  _openUrl = std::move(url);
  _finishCallback = std::move(callback);
  CreateWebView();
  if (!webView) return;
  LayoutWebView();
  webView->Load(_openUrl);
}

void WebViewDialog::CreateWebView() {
  // Opening again while a page is shown replaces its view without passing through CloseUI.
  if (WebViewCarrier* old = carrier_.Get()) DestroyWebViewCarrier(old);
  carrier_.Reset();
  webView = nullptr;
  WebViewCarrier* carrier = CreateWebViewCarrier();
  if (!carrier) return;
  carrier_ = carrier;
  webView = carrier->view.get();
  engine::Handle<WebViewDialog> self = this;
  webView->OnPageStarted = [](const std::string& url) { LogPageStarted(url); };
  webView->OnPageErrorReceived = [](int32_t code, const std::string& message) { LogPageError(code, message); };
  webView->OnPageFinished = [self](int32_t status, const std::string& url) {
    LogPageFinished(status, url);
    if (WebViewDialog* d = self.Get(); d && d->webView) d->webView->Show(false, 0.4f);
  };
  webView->OnLoadingProgressChanged = [](float progress) { LogPageProgress(progress); };
  webView->OnShouldClose = [self]() {
    if (WebViewDialog* d = self.Get()) d->_needClose = true;
    return false;
  };
  webView->OnMessageReceived = [self](const engine::WebViewPageMessage& message) {
    if (WebViewDialog* d = self.Get()) d->OnMessageReceived(message);
  };
}

void WebViewDialog::LayoutWebView() {
  if (!webView) return;
  float boxWidth = 0, boxTop = 0;
  if (webBox) {
    boxWidth = webBox->width();
    // Converted to root space because the box's own y is relative to its parent.
    boxTop = webBox->LocalToRoot({0, 0}).y;  // the box's top in the root's space
  }
  webView->SetFrame(LayoutBelowBox(boxWidth, boxTop));
}

void WebViewDialog::OnMessageReceived(const engine::WebViewPageMessage& message) {
  const PageMessageAction action = ReadPageMessage(message);
  if (action.close) {
    CloseUI();
    return;
  }
  if (!action.hasPayEvent) return;
  // Called before the close. If the callback itself calls CloseUI, the call below finds _onClose
  // set and does nothing.
  if (_finishCallback) _finishCallback(action.payEvent);
  if (action.payConfirm) CloseUI();
}

void WebViewDialog::CloseUI() {
  // True from the start as well, so a close before the first Open doesn't touch the orientation.
  if (_onClose) return;
  PayScreen::SwitchOrientation(PayOrientation::LandscapeLeft);
  _onClose = true;
  // May run inside the view's own message handler; the object's destruction is deferred, so the
  // view outlasts that call.
  if (WebViewCarrier* carrier = carrier_.Get()) DestroyWebViewCarrier(carrier);
  carrier_.Reset();
  webView = nullptr;
  if (webViewUI) webViewUI->SetVisible(false);
}

}  // namespace payment
