#pragma once
// WebKitView: the embedded web view on WebKitGTK 4.1. The page lives in an undecorated GTK
// window of its own, laid over the game window at the frame given in the game window's pixels
// and moved with it: every Pump reads where the game window is and follows it. GTK runs on
// the game's main thread; Pump runs its pending events without blocking (the frame loop calls
// it once per frame), and the page events are delivered from there.
//
// The view must not be destroyed from inside one of its own events (defer it to the next
// frame, as the payment dialog does with a close the page asks for).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/web_view.h"

struct SDL_Window;

namespace engine::webkit {

// Where the game window's drawable area is on the screen, and which X11 window it is.
struct HostWindow {
  // Top-left corner of the drawable area in screen pixels; false when unknown (the overlay
  // is then placed at the frame as given).
  std::function<bool(int32_t& x, int32_t& y)> origin;
  unsigned long x11Window = 0;  // 0: not known; the overlay is then kept above all windows
};

// The host of an SDL window: its position through SDL, its X11 window when SDL runs on X11.
HostWindow SdlHostWindow(SDL_Window* window);

class WebKitView final : public WebView {
 public:
  // Opens GTK on the display (once per process) and makes a hidden view. Null with error set
  // when there is no display to open.
  static std::unique_ptr<WebKitView> Create(HostWindow host, std::string& error);
  ~WebKitView() override;

  void SetFrame(const WebViewFrame& frame) override;
  void Show(bool fade, float duration) override;
  void Hide() override;
  bool IsShown() const override;
  void Pump() override;
  std::string Url() const override;

  // Where the overlay window was last placed, in screen pixels.
  bool OverlayPosition(int32_t& x, int32_t& y) const;
  bool SpinnerShown() const;
  // Runs a script in the page showing, without waiting for it or its result.
  void RunScript(const std::string& script) override;

  struct Impl;  // GTK and WebKit objects and their signal handlers (webkit_view.cpp)

 protected:
  void DoLoad(const std::string& url) override;
  void ApplySettings() override;

 private:
  explicit WebKitView(HostWindow host);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::webkit
