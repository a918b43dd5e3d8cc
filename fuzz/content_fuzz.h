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


// Writes the input as <root>/<relative> (a content file with a fixed name, such as a table the
// game reads by name) and points Content at the root.
inline void PlaceNamed(const std::filesystem::path& relative, const uint8_t* data, size_t size) {
  const auto file = ContentRoot() / relative;
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Content::SetRoot(ContentRoot());
}

// Decoders report problems to the log as well; keep the fuzzer's output readable.
inline void QuietLog() { engine::Debug::SetEchoToStderr(false); }

}  // namespace fuzz
