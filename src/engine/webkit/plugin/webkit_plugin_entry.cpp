// The plugin's one entry: a WebKitView over the game's SDL window.
#include <string>

#include "engine/webkit/webkit_plugin.h"
#include "engine/webkit/webkit_view.h"

extern "C" __attribute__((visibility("default"))) engine::WebView* bw_webkit_create_view(
    SDL_Window* window, std::string* error) {
  std::string why;
  auto view = engine::webkit::WebKitView::Create(engine::webkit::SdlHostWindow(window), why);
  if (!view && error) *error = why;
  return view.release();
}
