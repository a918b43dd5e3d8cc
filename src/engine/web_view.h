#pragma once
// The embedded web view: a web page laid over the game window. Backends: HeadlessWebView
// (tests; pages are simulated) and the WebKitGTK view of engine/webkit.
//
// Page to app messages: the page navigates to the message scheme ("bramblewatch:" by default),
// for example "bramblewatch://pay?payEvent=pay_confirm". Such a navigation never loads; it
// becomes a WebViewPageMessage (path "pay", scheme "bramblewatch", arguments {payEvent:
// pay_confirm}) delivered through OnMessageReceived. A message is taken only while the page
// showing is on the trusted origin (the origin of the address last given to Load, unless
// pinned with SetTrustedOrigin); one from anywhere else is ignored and logged, as is a message
// that cannot be read.
//
// Links the player clicks that leave the trusted origin open in the system browser (when
// SetOpenLinksInExternalBrowser is on); the view stays where it is.
//
// Events are delivered on the main thread from Pump, which the owner calls once per frame; no
// call blocks. The payment dialogs own one view each on their carrier object: a WebKitView
// (engine/webkit) over the game window when there is one, a HeadlessWebView otherwise, pumped
// from the dialog's per-frame update.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Screen pixels, relative to the top-left corner of the game window's drawable area.
struct WebViewFrame {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const WebViewFrame&) const = default;
};

struct WebViewPageMessage {
  std::string path;    // between "scheme://" and '?' or '#', slashes at its ends dropped, decoded
  std::string scheme;  // the message scheme, in small letters
  std::map<std::string, std::string> args;  // the query's pairs, decoded; a repeated name keeps its last value
  std::string rawMessage;                   // the address as the page gave it
};

enum class WebNavigationType {
  LinkClicked,  // the player followed a link (or the page opened a new window)
  Other,        // script, form, reload, redirect, back and forward
};

enum class WebNavigationDecision { Allow, Cancel };

class WebView {
 public:
  static constexpr std::string_view kDefaultMessageScheme = "bramblewatch";
  // Longest message address read; a longer one is refused as unreadable.
  static constexpr size_t kMaxMessageLength = 64 * 1024;

  virtual ~WebView();

  // ---- events (main thread) ----
  std::function<void(const std::string& url)> OnPageStarted;
  std::function<void(int32_t errorCode, const std::string& errorMessage)> OnPageErrorReceived;
  std::function<void(int32_t statusCode, const std::string& url)> OnPageFinished;
  std::function<void(float progress)> OnLoadingProgressChanged;  // 0 to 1
  // The page asked to close (window.close()); answer whether the view may hide itself.
  std::function<bool()> OnShouldClose;
  std::function<void(const WebViewPageMessage& message)> OnMessageReceived;

  // ---- operations ----

  // Opens the address. Unless pinned, the trusted origin becomes the address's origin.
  void Load(std::string_view url);
  virtual void SetFrame(const WebViewFrame& frame) = 0;
  // Shows the view; a fade is not drawn by every backend (the duration is then ignored).
  virtual void Show(bool fade, float duration) = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // Runs pending page events without blocking; call once per frame.
  virtual void Pump() = 0;
  // The address of the page showing ("" before the first page).
  virtual std::string Url() const = 0;
  // Runs a script in the page showing, without waiting for it or its result (automation:
  // tests and benchmarks fill the page's forms this way). A view without pages ignores it.
  virtual void RunScript(const std::string& /*script*/) {}

  // ---- settings (before Load) ----
  void SetAcceptThirdPartyCookies(bool on) { acceptThirdPartyCookies_ = on; ApplySettings(); }
  void SetAllowInlinePlay(bool on) { allowInlinePlay_ = on; ApplySettings(); }
  void SetAllowJavaScriptOpenWindow(bool on) { allowJavaScriptOpenWindow_ = on; ApplySettings(); }
  void SetShowSpinnerWhileLoading(bool on) { showSpinner_ = on; ApplySettings(); }
  void SetSpinnerText(std::string text) { spinnerText_ = std::move(text); ApplySettings(); }
  void SetOpenLinksInExternalBrowser(bool on) { openLinksExternally_ = on; }
  void SetMessageScheme(std::string_view scheme);
  const std::string& MessageScheme() const { return messageScheme_; }
  // Pins the origin messages are taken from ("scheme://host[:port]"); Load no longer changes it.
  void SetTrustedOrigin(std::string_view origin);
  const std::string& TrustedOrigin() const { return trustedOrigin_; }
  // How an address is handed to the system browser; by default OpenInSystemBrowser.
  void SetExternalOpener(std::function<bool(const std::string& url)> opener) { externalOpener_ = std::move(opener); }

  bool acceptThirdPartyCookies() const { return acceptThirdPartyCookies_; }
  bool allowInlinePlay() const { return allowInlinePlay_; }
  bool allowJavaScriptOpenWindow() const { return allowJavaScriptOpenWindow_; }
  bool showSpinner() const { return showSpinner_; }
  const std::string& spinnerText() const { return spinnerText_; }
  bool openLinksExternally() const { return openLinksExternally_; }

  // ---- helpers ----

  // The message a navigation to `url` stands for, or nothing when url is not of that scheme
  // (compared ignoring case). A message of the scheme that cannot be read (a broken %-escape,
  // a NUL, text that is not UTF-8, longer than kMaxMessageLength) gives nothing and sets error.
  static std::optional<WebViewPageMessage> ParseMessage(std::string_view url, std::string_view scheme,
                                                        std::string* error = nullptr);
  // Whether url is of the scheme (ignoring case).
  static bool HasScheme(std::string_view url, std::string_view scheme);
  // %XX and '+' (as a space) decoded; nothing for a broken escape.
  static std::optional<std::string> UrlDecode(std::string_view text);
  // "scheme://host[:port]" in small letters for http and https addresses (the default port
  // dropped), "" for anything else (about:blank, data:, file:).
  static std::string OriginOf(std::string_view url);
  // Hands an http, https or mailto address to xdg-open as one argument (no shell), without
  // waiting. False when the address is of another kind or the opener cannot be started.
  static bool OpenInSystemBrowser(const std::string& url);

 protected:
  WebView();
  // Backends ask this for every navigation the page makes (not for Load): it turns message
  // navigations into messages and sends leaving links to the browser. sourceUrl is the
  // address of the page showing.
  WebNavigationDecision DecideNavigation(std::string_view targetUrl, std::string_view sourceUrl,
                                         WebNavigationType type);
  virtual void DoLoad(const std::string& url) = 0;
  // The settings changed; a backend applies them to its view.
  virtual void ApplySettings() {}

 private:
  void DeliverMessage(std::string_view targetUrl, std::string_view sourceUrl);

  bool acceptThirdPartyCookies_ = false;
  bool allowInlinePlay_ = false;
  bool allowJavaScriptOpenWindow_ = false;
  bool showSpinner_ = false;
  std::string spinnerText_;
  bool openLinksExternally_ = false;
  std::string messageScheme_{kDefaultMessageScheme};
  std::string trustedOrigin_;
  bool originPinned_ = false;
  std::function<bool(const std::string&)> externalOpener_;
};

}  // namespace engine
