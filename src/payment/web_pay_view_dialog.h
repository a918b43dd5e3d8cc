#pragma once
// WebPayViewDialog: the payment page over the game. Opened through the dialog manager with
// one argument, the page address (std::string); it turns the screen to portrait, lays a web
// view over the screen from the top of its "webBox" down, follows the page's loading, and
// acts on the page's messages: a confirmed payment asks the web pay manager for the rewards
// and closes, a "payoutEvent" of close_binding_page or binding_confirm closes. Every way out
// (btnClose, the page's window.close(), a message) turns the screen back to landscape left.
// Callers that act after it closes listen on its "onClose" event.
#include <functional>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/web_view.h"
#include "framework/s_dialog_manager.h"

namespace ui {
class GObject;
}

namespace payment {

class WebViewCarrier;

// The page's result record; nothing fills it in this game (the page reports by messages).
struct WebViewMessage {
  std::string type;
  std::string ks;
  std::string code;
  std::string openUrl;
};

class WebPayViewDialog : public Master::SDialogX<WebPayViewDialog> {
 public:
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kComponent = "Webview弹窗";

  WebPayViewDialog();
  ~WebPayViewDialog() override;

  std::string _openUrl;
  ui::GObject* _webBox = nullptr;
  // The view while the dialog is shown; owned by the carrier object "WebpaneDialog".
  engine::WebView* webView = nullptr;
  bool _needClose = false;
  std::optional<WebViewMessage> _message;
  std::function<void(const std::string& payEvent)> _finishCallback;

  // The result record's code, or nothing while there is no record.
  std::optional<std::string> code() const;
  const std::optional<WebViewMessage>& message() const { return _message; }

  void InitData(std::span<const std::any> args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  // Every frame while the view exists (after the view's events of the frame).
  void OnUpdate();
  void OnClose() override;
  void OnExit() override;

  // The view's frame: from the top of the web box down, the full width of the screen.
  void LayoutWebView();
  // What a confirmed payment asks for; unset, the web pay manager's RequestRewardList. Tests
  // of this dialog count the requests here.
  static inline std::function<void()> requestRewards;

  // The page-message handler (public for tests that hand messages in directly).
  void OnMessageReceived(const engine::WebViewPageMessage& message);

 private:
  void CreateWebView();
  void DestroyWebView();
  engine::Handle<WebViewCarrier> carrier_;
  engine::WebViewFrame laidOutArea_;  // the screen area of the last layout
};

}  // namespace payment
