#pragma once
// The WebKit view as a plugin the game opens when it first needs a page over its window.
// WebKitGTK brings about a hundred shared libraries; linked into the game they cost every run
// (headless ones, bots and benchmarks included) some 40 MB of memory and a tenth of a second
// before main. Opened on demand, only a windowed game that shows a page pays for them.
//
// The plugin holds the view's code only; the engine it builds on (WebView's own part, the log)
// is the game's, resolved from the executable at opening (the game exports its symbols).
#include <string>

#include "engine/web_view.h"

struct SDL_Window;

namespace engine::webkit {

// The entry the plugin exports, looked up by this name.
inline constexpr const char* kCreateViewSymbol = "bw_webkit_create_view";
// Makes a hidden view over the SDL window; null with *error set when it cannot.
using CreateViewFn = WebView* (*)(SDL_Window* window, std::string* error);

}  // namespace engine::webkit
