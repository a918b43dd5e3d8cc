/*
 * Creates web views and works out the area they may cover, preferring what the app installed and
 * falling back when it is missing or the factory returns null.
 */
#include "engine/web_view_host.h"

#include <cmath>

#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/web_view_headless.h"

namespace engine {

std::unique_ptr<WebView> WebViewHost::Create() {
  if (factory_) {
    if (std::unique_ptr<WebView> view = factory_()) return view;
    Debug::LogWarning("the web view could not be opened over the window; using a headless one");
  }
  return std::make_unique<HeadlessWebView>();
}

WebViewFrame WebViewHost::ScreenArea() {
  if (area_) return area_();
  // Rounded to the nearest pixel: 1079.6 becomes 1080, where a cast would give 1079.
  return {0, 0, static_cast<int32_t>(std::lround(Screen::width())),
          static_cast<int32_t>(std::lround(Screen::height()))};
}

}  // namespace engine
