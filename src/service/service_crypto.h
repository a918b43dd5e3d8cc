#pragma once
// The service's own secrets: argon2id password hashes, random tokens and codes from the
// operating system's generator, and SHA-256 for what is stored in place of a token or code.
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

struct Argon2Params {
  uint32_t timeCost = 2;
  uint32_t memoryKiB = 19 * 1024;  // 19 MiB
  uint32_t parallelism = 1;
};

class PasswordHasher {
 public:
  explicit PasswordHasher(Argon2Params params = {}) : params_(params) {}
  // The encoded form ($argon2id$v=19$m=...,t=...,p=...$salt$hash) with a fresh 16-byte salt.
  std::string Hash(std::string_view password) const;
  bool Verify(const std::string& encoded, std::string_view password) const;
  // Spends the same work as a Verify for an account that does not exist, so a login for an
  // unknown e-mail takes as long as one for a known e-mail.
  void VerifyNothing(std::string_view password) const;

 private:
  Argon2Params params_;
};

// n random bytes as lower-case hex.
std::string RandomHex(size_t bytes);
// n random decimal digits, each uniform.
std::string RandomDigits(int n);
std::string Sha256Hex(std::string_view text);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace service
