#pragma once
// WebViewDialog: a scene-placed panel that shows a web page like the payment dialog does,
// without the dialog system: Open(url, callback) turns the screen to portrait, shows the
// panel (the package component "Webview弹窗" of "UserLogin", built on the UI root and hidden
// until opened) and lays a web view below its "webBox"; "btnClose", the page's
// window.close() and a closing message all end in CloseUI, which turns the screen back to
// landscape left. The first panel is the instance; a later one destroys its own object.
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/web_view.h"

namespace ui {
class GComponent;
class GObject;
class GButton;
}  // namespace ui

namespace payment {

class WebViewCarrier;

class WebViewDialog : public ::engine::Component {
  BW_COMPONENT(WebViewDialog, ::engine::Component)
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "Webview弹窗";

  static inline engine::Handle<WebViewDialog> instance;

  std::shared_ptr<ui::GComponent> webViewUI;  // the panel, shown while open
  ui::GObject* webBox = nullptr;              // placeholder of the web view area
  ui::GButton* btnClose = nullptr;
  engine::WebView* webView = nullptr;  // owned by the carrier object "WebpaneDialog"
  bool _needClose = false;
  bool _onClose = true;  // closed until opened
  std::string _openUrl;
  std::function<void(const std::string& payEvent)> _finishCallback;

  template <class B>
  static void Describe(B& b) {
    b.Field("_needClose", &WebViewDialog::_needClose);
    b.Field("_onClose", &WebViewDialog::_onClose);
    b.Field("_openUrl", &WebViewDialog::_openUrl);
    b.Method("Open", &WebViewDialog::OpenUrl);
    b.Method("CloseUI", &WebViewDialog::CloseUI);
    b.Method("OnCloseWebView", &WebViewDialog::OnCloseWebView);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Open(std::string url, std::function<void(const std::string& payEvent)> callback);
  // Open without a callback (the driver's form).
  void OpenUrl(std::string url) { Open(std::move(url), nullptr); }
  void OnCloseWebView() { CloseUI(); }
  void CloseUI();
  void LayoutWebView();
  void OnMessageReceived(const engine::WebViewPageMessage& message);

 private:
  void CreateWebView();
  engine::Handle<WebViewCarrier> carrier_;
};

}  // namespace payment
