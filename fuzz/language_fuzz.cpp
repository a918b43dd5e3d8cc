// The language table (tables/language_config.json) read by LanguageMgr: rows that do not read
// are logged and skipped; the languages and texts of the rows that do are answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content_fuzz.h"
#include "framework/language_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceNamed("tables/language_config.json", data, size);
  Master::LanguageMgr::Reset();
  const std::string key = Master::LanguageMgr::curLanguageKey();
  for (const auto& [code, name] : Master::LanguageMgr::supportTypes()) {
    Master::LanguageMgr::SetCurLanguageKey(code);
  }
  std::string text;
  (void)Master::LanguageMgr::Instance().GetTextByKey("hello", text);
  (void)key;
  return 0;
}
