// The preference store's file: any bytes found at the store's path must open (as a store,
// a recovered fresh store, or memory only), never crash, and leave a store that still works.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace fs = std::filesystem;

namespace {
fs::path Dir() {
  static const fs::path dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto d = fs::path(tmp && *tmp ? tmp : "/tmp") / ("bw-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetEchoToStderr(false);
  std::error_code ec;
  fs::remove_all(Dir(), ec);
  fs::create_directories(Dir());
  const fs::path file = Dir() / engine::PrefsStore::kDefaultFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::PrefsStore store;
  const engine::PrefsOpenResult opened = store.Open(file);
  // Whatever was read, the store answers and takes new values.
  (void)store.GetInt("LEVEL_");
  (void)store.GetString("LEVEL_");
  store.SetInt("LEVEL_", 3);
  store.SetString("name", "x");
  if (opened.Ok() && !store.Flush()) __builtin_trap();
  if (store.GetInt("LEVEL_") != 3) __builtin_trap();
  store.Close();
  return 0;
}
