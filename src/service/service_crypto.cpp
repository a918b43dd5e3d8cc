/*
 * Password hashing, random tokens and codes, and digests, built on argon2 and OpenSSL. All
 * randomness comes through one filler that throws on failure, and raw bytes leave as hex through
 * one encoder, while argon2 writes its own encoded text. Failing to produce a value throws; a
 * failed check just returns false.
 */
#include "service/service_crypto.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace service {
namespace {

// Throws instead of returning, so no caller goes on with a buffer that was not filled.
void FillRandom(unsigned char* out, size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("the system random generator failed");
}

std::string ToHex(const unsigned char* p, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(kHex[p[i] >> 4]);
    out.push_back(kHex[p[i] & 0xF]);
  }
  return out;
}

}  // namespace

std::string PasswordHasher::Hash(std::string_view password) const {
  unsigned char salt[16];
  FillRandom(salt, sizeof salt);
  // This length counts the closing zero byte, which the conversion to std::string below drops.
  const size_t len = argon2_encodedlen(params_.timeCost, params_.memoryKiB, params_.parallelism, sizeof salt, 32,
                                       Argon2_id);
  std::vector<char> encoded(len);
  const int rc = argon2id_hash_encoded(params_.timeCost, params_.memoryKiB, params_.parallelism, password.data(),
                                       password.size(), salt, sizeof salt, 32, encoded.data(), encoded.size());
  if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2id: ") + argon2_error_message(rc));
  return std::string(encoded.data());
}

// Costs and salt are read from the encoded text, not from params_, so hashes made with other
// parameters still verify. Malformed text counts as a mismatch.
bool PasswordHasher::Verify(const std::string& encoded, std::string_view password) const {
  if (encoded.empty()) return false;
  return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void PasswordHasher::VerifyNothing(std::string_view password) const {
  // A hash of nothing anyone knows; verifying against it always fails after the full work.
  static const std::string dummy = Hash(RandomHex(16));
  (void)Verify(dummy, password);
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  FillRandom(buf.data(), buf.size());
  return ToHex(buf.data(), buf.size());
}

// A byte below 250 gives one digit, so 137 becomes '7'. Rejected bytes or a large n make the loop
// refill the buffer; n of zero or less gives an empty string.
std::string RandomDigits(int n) {
  std::string out;
  unsigned char buf[32];
  while (static_cast<int>(out.size()) < n) {
    FillRandom(buf, sizeof buf);
    for (unsigned char b : buf) {
      if (b >= 250) continue;  // 250 = 25 * 10: no digit is favoured
      out.push_back(static_cast<char>('0' + b % 10));
      if (static_cast<int>(out.size()) == n) break;
    }
  }
  return out;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return ToHex(digest, len);
}

// Only the contents are compared in constant time; a length difference returns at once.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace service
