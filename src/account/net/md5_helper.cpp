/*
 * Hashes the input in a single OpenSSL call and spells the digest in hex, the form that
 * NetEnvelope::Sign returns as the signature.
 */
#include "account/net/md5_helper.h"

#include <openssl/evp.h>

#include "account/net/crypto_error.h"

namespace Net {

std::string MD5Helper::CreateMD5(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_md5(), nullptr) != 1) {
    throw CryptoError("MD5 failed");
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    // High half first, and leading zeros stay: 0x0A becomes "0A".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

}  // namespace Net
