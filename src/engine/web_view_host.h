#pragma once
// WebViewHost: where the game's web views come from and where on the window they may go.
// The app installs a factory that lays the WebKit overlay over its window (and the mapping of
// the drawn screen to window pixels) once it has a window; without one (tests, headless and
// driver runs without --window) Create makes a HeadlessWebView and the screen area is the
// design screen itself. Main thread only.
#include <functional>
#include <memory>

#include "engine/web_view.h"

namespace engine {

class WebViewHost {
 public:
  using Factory = std::function<std::unique_ptr<WebView>()>;
  using AreaFunction = std::function<WebViewFrame()>;

  // A view from the installed factory; a HeadlessWebView when there is none or it fails.
  static std::unique_ptr<WebView> Create();
  // The rectangle the game's screen is drawn in, in the pixels a view's frame is given in
  // (window pixels, top-left origin; the letterboxed picture when the window's shape differs).
  // Without an installed area: the design screen, {0, 0, Screen::width(), Screen::height()}.
  static WebViewFrame ScreenArea();

  static void SetFactory(Factory factory) { factory_ = std::move(factory); }
  static void SetScreenArea(AreaFunction area) { area_ = std::move(area); }
  static bool HasFactory() { return static_cast<bool>(factory_); }
  // Back to headless views and the design screen (tests, shutdown).
  static void Reset() {
    factory_ = nullptr;
    area_ = nullptr;
  }

 private:
  static inline Factory factory_;
  static inline AreaFunction area_;
};

}  // namespace engine
