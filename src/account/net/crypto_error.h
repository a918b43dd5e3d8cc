#pragma once
#include <stdexcept>
#include <string>

namespace Net {

// Raised by the crypto helpers for input they cannot take: bad Base64, a ciphertext whose
// padding does not check, a key of the wrong form.
class CryptoError : public std::runtime_error {
 public:
  explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Net
