/*
 * Encrypts and decrypts byte strings with a cipher that works on 32-bit words, optionally carried
 * as Base64 text. Encryption turns key and data into words, mixes the data words in place and
 * writes them out as bytes; decryption takes the same path backwards and ends with a check of the
 * length word. The other overloads convert their arguments or results and end in the two span
 * forms. Nothing is kept between calls.
 */
#include "framework/xxtea.h"

#include <cstring>

#include "framework/s_base64.h"

namespace Master {
namespace {

// The result points into s, so the text must outlive it.
std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Starting from zeroed bytes, the key "ab" gives k[0] = 0x6261 and 0 in the other three words.
void KeyWords(std::span<const uint8_t> key, uint32_t (&k)[4]) {
  uint8_t fixed[16] = {};
  std::memcpy(fixed, key.data(), key.size() < 16 ? key.size() : 16);
  for (int i = 0; i < 4; ++i)
    k[i] = static_cast<uint32_t>(fixed[4 * i]) | static_cast<uint32_t>(fixed[4 * i + 1]) << 8 |
           static_cast<uint32_t>(fixed[4 * i + 2]) << 16 | static_cast<uint32_t>(fixed[4 * i + 3]) << 24;
}

// Five bytes take (5 + 3) / 4 = 2 words, 3 with the length word, so Encrypt turns them into 12
// bytes.
std::vector<uint32_t> ToWords(std::span<const uint8_t> data, bool includeLength) {
  const size_t n = (data.size() + 3) / 4;
  std::vector<uint32_t> words(includeLength ? n + 1 : n, 0);
  for (size_t i = 0; i < data.size(); ++i) words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
  if (includeLength) words[n] = static_cast<uint32_t>(data.size());
  return words;
}

// With includeLength, words must not be empty because back() is read; Decrypt ensures this by
// returning early on empty data. For 3 words n becomes 8, and lengths 5 to 8 pass.
std::optional<XXTEA::Bytes> ToBytes(const std::vector<uint32_t>& words, bool includeLength) {
  size_t n = words.size() * 4;
  if (includeLength) {
    const uint32_t m = words.back();
    n -= 4;
    if (m + 3 < n || m > n) return std::nullopt;  // m must lie in [4w - 7, 4w - 4]
    n = m;
  }
  XXTEA::Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
  return out;
}

// The sums wrap modulo 2^32, which lets decryption subtract exactly what was added. The key word
// depends on position and round: p = 5 with e = 2 picks k[1 ^ 2] = k[3].
uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t (&k)[4]) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

}  // namespace

void XXTEA::EncryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]) {
  const size_t n = v.size();
  if (n < 2) return;
  uint32_t z = v[n - 1];
  uint32_t y = 0;
  uint32_t sum = 0;
  // Short inputs get more rounds: 32 for 2 words, 23 for 3, and 6 from 53 words up.
  for (size_t q = 6 + 52 / n; q > 0; --q) {
    sum += kDelta;
    const uint32_t e = (sum >> 2) & 3;
    size_t p = 0;
    for (; p < n - 1; ++p) {
      y = v[p + 1];
      // z carries the word just changed into the next step, so the words must be taken in rising
      // order.
      z = v[p] += Mx(sum, y, z, p, e, k);
    }
    // The last word wraps round to v[0], already changed in this round; p is n - 1 here.
    y = v[0];
    z = v[n - 1] += Mx(sum, y, z, p, e, k);
  }
}

void XXTEA::DecryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]) {
  const size_t n = v.size();
  if (n < 2) return;
  uint32_t z = 0;
  uint32_t y = v[0];
  const size_t rounds = 6 + 52 / n;
  // Starts from the sum that encryption ended with, cut to 32 bits, and steps down to 0.
  uint32_t sum = static_cast<uint32_t>(rounds * kDelta);
  for (size_t q = rounds; q > 0; --q) {
    const uint32_t e = (sum >> 2) & 3;
    size_t p = n - 1;
    // Undoes the steps in reverse, so each Mx sees the same two neighbours as it did during
    // encryption.
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mx(sum, y, z, p, e, k);
    }
    z = v[n - 1];
    y = v[0] -= Mx(sum, y, z, p, e, k);
    sum -= kDelta;
  }
}

XXTEA::Bytes XXTEA::Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
  if (data.empty()) return {};
  uint32_t k[4];
  KeyWords(key, k);
  std::vector<uint32_t> words = ToWords(data, true);
  EncryptWords(words, k);
  // Without the length flag ToBytes has no failing path, so the result can be dereferenced.
  return *ToBytes(words, false);
}

XXTEA::Bytes XXTEA::Encrypt(std::span<const uint8_t> data, std::string_view key) {
  return Encrypt(data, AsBytes(key));
}

XXTEA::Bytes XXTEA::Encrypt(std::string_view data, std::string_view key) {
  return Encrypt(AsBytes(data), AsBytes(key));
}

std::optional<XXTEA::Bytes> XXTEA::Decrypt(std::span<const uint8_t> data,
                                           std::span<const uint8_t> key) {
  if (data.empty()) return Bytes{};
  uint32_t k[4];
  KeyWords(key, k);
  std::vector<uint32_t> words = ToWords(data, false);
  DecryptWords(words, k);
  return ToBytes(words, true);
}

std::optional<XXTEA::Bytes> XXTEA::Decrypt(std::span<const uint8_t> data, std::string_view key) {
  return Decrypt(data, AsBytes(key));
}

namespace {
std::string ToText(const XXTEA::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
}  // namespace

std::string XXTEA::EncryptToBase64String(std::string_view data, std::string_view key) {
  return Base64Encode(ToText(Encrypt(data, key)));
}

std::string XXTEA::EncryptToBase64String(std::span<const uint8_t> data, std::string_view key) {
  return Base64Encode(ToText(Encrypt(data, key)));
}

std::optional<XXTEA::Bytes> XXTEA::DecryptBase64String(std::string_view data, std::string_view key) {
  const auto text = Base64Decode(data);
  if (!text) return std::nullopt;
  // text has to stay alive during this call, since AsBytes only points into it. No value here
  // means that either the Base64 step or the length check failed.
  return Decrypt(AsBytes(*text), key);
}

std::optional<std::string> XXTEA::DecryptToString(std::span<const uint8_t> data,
                                                  std::string_view key) {
  const auto bytes = Decrypt(data, key);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> XXTEA::DecryptBase64StringToString(std::string_view data,
                                                              std::string_view key) {
  const auto bytes = DecryptBase64String(data, key);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace Master
