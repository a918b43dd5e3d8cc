/*
 * Loads a shared library on the first request and asks it for a new view on each call. The handle
 * and the collected open errors are static, so the outcome of the first attempt, good or bad,
 * holds for the rest of the process.
 */
#include "app/web_view_plugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/webkit/webkit_plugin.h"

namespace app {

std::vector<std::string> WebViewPluginPaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, this entry is left out and the list may be empty.
  if (!ec) paths.push_back((exe.parent_path() / "libbw_webkit_view.so").string());
#ifdef BW_WEBKIT_PLUGIN
  paths.push_back(BW_WEBKIT_PLUGIN);
#endif
  return paths;
}

std::unique_ptr<engine::WebView> CreatePluginWebView(SDL_Window* window,
                                                     const std::vector<std::string>& pluginPaths,
                                                     std::string& error) {
  // Opened once and never closed: GTK and WebKit cannot be unloaded from a process.
  static void* plugin = nullptr;
  static std::string openError;
  // A non-empty openError marks an earlier failed attempt, which is not repeated.
  if (!plugin && openError.empty()) {
    for (const std::string& path : pluginPaths) {
      std::error_code ec;
      // Absent files are skipped silently, so openError names only libraries that dlopen refused.
      if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
      if ((plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
      const char* why = dlerror();
      openError += (openError.empty() ? "" : "; ") + std::string(why ? why : path);
    }
    if (!plugin && openError.empty()) openError = "no plugin file found";
  }
  if (!plugin) {
    error = "the web view plugin does not open: " + openError;
    return nullptr;
  }
  auto create = reinterpret_cast<engine::webkit::CreateViewFn>(
      dlsym(plugin, engine::webkit::kCreateViewSymbol));
  if (!create) {
    error = "the web view plugin has no " + std::string(engine::webkit::kCreateViewSymbol);
    return nullptr;
  }
  std::string why;
  std::unique_ptr<engine::WebView> view(create(window, &why));
  if (!view) error = why;
  return view;
}

}  // namespace app
