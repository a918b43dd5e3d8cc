// The web view's page messages: a navigation to "uniwebview://path?key=value&..." read by
// WebView::ParseMessage, with the URL helpers it rests on. A message that does not read gives
// nothing and a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto message = engine::WebView::ParseMessage(url, "uniwebview", &error);
  if (!message && error.empty() && engine::WebView::HasScheme(url, "uniwebview")) __builtin_trap();
  (void)engine::WebView::UrlDecode(url);
  (void)engine::WebView::OriginOf(url);
  return 0;
}
