#pragma once
// Opens the WebKit view plugin (engine/webkit/webkit_plugin.h) on first use and makes views
// over the game window through it.
#include <memory>
#include <string>
#include <vector>

#include "engine/web_view.h"

struct SDL_Window;

namespace app {

// Where the plugin is looked for: beside the game's executable, then where the build put it.
std::vector<std::string> WebViewPluginPaths();

// Opens the plugin (once per process; `pluginPaths` tried in order) and makes a view over the
// window. Null with error set when no plugin opens or the view cannot be made.
std::unique_ptr<engine::WebView> CreatePluginWebView(SDL_Window* window,
                                                     const std::vector<std::string>& pluginPaths,
                                                     std::string& error);

}  // namespace app
