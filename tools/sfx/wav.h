#pragma once
// 16-bit mono PCM WAV files: the format every clip of the game is shipped in.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sfx/synth.h"

namespace sfx {

// The file's bytes: a 44-byte RIFF header and the samples, rounded and clamped to 16 bits.
std::vector<uint8_t> EncodeWav(const Buffer& buffer);

// Reads back a 16-bit mono PCM WAV (tests check the tool's files with it). Anything else,
// or a truncated file, gives nullopt and a reason in `error`.
struct WavData {
  int sampleRate = 0;
  std::vector<int16_t> samples;
};
std::optional<WavData> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error);

// Writes the file through a temporary beside it, so a failed run never leaves half a clip.
bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error);

}  // namespace sfx
