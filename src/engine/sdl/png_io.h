#pragma once
// PNG files through libpng, for screenshots and the tests that read them back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes per pixel
};

// Writes an opaque RGB PNG from RGBA pixels (alpha is dropped: frames are opaque). False with
// `error` naming the file and the cause.
bool WritePng(const std::filesystem::path& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgba, std::string& error);
// Reads any PNG as 8-bit RGBA; nullopt with `error` set when it cannot.
std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error);

}  // namespace engine
