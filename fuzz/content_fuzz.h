#pragma once
// Shared by the content fuzz targets: each input becomes the only file of its kind in a
// private content root, read through Content like any authored file, so the path from bytes
// on disk to a decoded record is the one the game takes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content.h"
#include "engine/log.h"

namespace fuzz {

// The name every input is read under ("<kind>/Fuzz.json").
inline constexpr std::string_view kName = "Fuzz";

inline std::filesystem::path ContentRoot() {
  static const std::filesystem::path root = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
               ("bw-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  return root;
}

// Writes the input as <root>/<kind>/Fuzz.json and points Content at the root (dropping
// every cached file, so each input is read afresh).
inline void PlaceInput(std::string_view kind, const uint8_t* data, size_t size) {
  const auto dir = ContentRoot() / std::string(kind);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / (std::string(kName) + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Content::SetRoot(ContentRoot());
}

// A number too large for a double ("1e999") makes the JSON library throw out_of_range, which
// the readers do not catch yet; that mend is under way on its own, so these fuzzers skip such
// inputs to look for everything else. Remove this once the readers report it as bad JSON.
inline bool OverflowingNumber(const uint8_t* data, size_t size) {
  try {
    (void)nlohmann::json::parse(data, data + size);
  } catch (const nlohmann::json::out_of_range& e) {
    return e.id == 406;
  } catch (const nlohmann::json::exception&) {
  }
  return false;
}

// Decoders report problems to the log as well; keep the fuzzer's output readable.
inline void QuietLog() { engine::Debug::SetEchoToStderr(false); }

}  // namespace fuzz
