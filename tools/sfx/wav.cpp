/*
 * Converts audio between float samples and the bytes of a RIFF/WAVE file. Encoding appends a fixed
 * header and then the samples to one byte vector, which the file writer saves under a temporary
 * name and renames into place. Decoding walks the chunks in file order, needs the format before
 * the data, and stops at the first data chunk. Failures are reported through a return value and an
 * error string.
 */
#include "sfx/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace sfx {
namespace {

// Low byte first, as RIFF requires: 0x1234 is stored as 34 12. Bits above the lower 16 are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Does no bounds check, so the caller must know that b holds at least at + 2 bytes.
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  // The length test runs first, so a short buffer gives false and memcmp stays in bounds.
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Buffer& buffer) {
  const auto dataBytes = static_cast<uint32_t>(buffer.samples.size() * 2);
  const auto rate = static_cast<uint32_t>(buffer.sampleRate);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);        // chunk size
  Put16(out, 1);         // PCM
  Put16(out, 1);         // mono
  Put32(out, rate);      // frames per second
  Put32(out, rate * 2);  // bytes per second
  Put16(out, 2);         // bytes per frame
  Put16(out, 16);        // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : buffer.samples) {
    // NaN would pass through clamp, so non-finite samples become silence. Full scale maps to
    // ±32767; -32768 is not produced.
    const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    const auto v = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    Put16(out, static_cast<uint16_t>(v));
  }
  return out;
}

std::optional<WavData> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  // The "WAVE" match at 8 proves there are 12 bytes, so this read is in bounds.
  if (Get32(bytes, 4) + 8 != bytes.size()) {
    error = "the RIFF size does not match the file size";
    return std::nullopt;
  }
  std::optional<WavData> wav;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Get32(bytes, at + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      error = "a chunk runs past the end of the file";
      return std::nullopt;
    }
    if (TagAt(bytes, at, "fmt ")) {
      if (size < 16) {
        error = "the format chunk is too short";
        return std::nullopt;
      }
      if (Get16(bytes, body) != 1 || Get16(bytes, body + 2) != 1 || Get16(bytes, body + 14) != 16) {
        error = "not 16-bit mono PCM";
        return std::nullopt;
      }
      wav.emplace();
      wav->sampleRate = static_cast<int>(Get32(bytes, body + 4));
      haveFormat = true;
    } else if (TagAt(bytes, at, "data")) {
      // Until a format chunk is seen, wav is empty and must not be dereferenced.
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return std::nullopt;
      }
      if (size % 2 != 0) {
        error = "the data chunk holds half a sample";
        return std::nullopt;
      }
      wav->samples.resize(size / 2);
      for (size_t i = 0; i < wav->samples.size(); ++i)
        wav->samples[i] = static_cast<int16_t>(Get16(bytes, body + 2 * i));
      return wav;
    }
    // Chunks are padded to even length, and size omits the pad byte: size 5 with body at 20 puts
    // the next chunk at 26.
    at = body + size + (size & 1);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeWav(buffer);
  std::filesystem::path temp = path;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create " + temp.string();
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out, so a failed write shows up here, before the rename.
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot move " + temp.string() + " to " + path.string() + ": " + ec.message();
    // Reuses ec, so the message has to be built first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sfx
