#pragma once
// XXTEA (the corrected block TEA) with the byte wrapping the bundle names use: the bytes are
// packed little-endian into 32-bit words (zero-padded) and encryption appends one word holding
// the byte length; the key is cut or zero-padded to 16 bytes; empty data comes back unchanged.
// Decryption answers nothing when the embedded length does not fit the data. Strings are
// UTF-8. MainTea is the same cipher under the name the bundle key code uses.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Master {

class XXTEA {
 public:
  XXTEA() = delete;
  using Bytes = std::vector<uint8_t>;

  static Bytes Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static Bytes Encrypt(std::span<const uint8_t> data, std::string_view key);
  static Bytes Encrypt(std::string_view data, std::string_view key);
  static std::optional<Bytes> Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
  static std::optional<Bytes> Decrypt(std::span<const uint8_t> data, std::string_view key);
  static std::string EncryptToBase64String(std::string_view data, std::string_view key);
  static std::string EncryptToBase64String(std::span<const uint8_t> data, std::string_view key);
  static std::optional<Bytes> DecryptBase64String(std::string_view data, std::string_view key);
  static std::optional<std::string> DecryptToString(std::span<const uint8_t> data,
                                                    std::string_view key);
  static std::optional<std::string> DecryptBase64StringToString(std::string_view data,
                                                                std::string_view key);

  // The block cipher on whole words (n >= 2 words; fewer are left as they are), key of four
  // words. What the byte forms above wrap.
  static void EncryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]);
  static void DecryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]);

  static constexpr uint32_t kDelta = 0x9E3779B9u;
};

class MainTea : public XXTEA {
 public:
  MainTea() = delete;
};

}  // namespace Master
