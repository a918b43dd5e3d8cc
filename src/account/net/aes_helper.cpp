/*
 * Turns text into Base64 AES ciphertext and back, and draws random IVs. Both directions run
 * through AesRun, which checks the key and IV sizes first and leaves the padding to OpenSSL;
 * Encrypt wraps the resulting bytes in Base64, Decrypt unwraps the text before it starts. The
 * overloads without a key read the shared one from NetSettings at each call. Failures surface as
 * CryptoError.
 */
#include "account/net/aes_helper.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <string_view>
#include <vector>

#include "account/net/base64.h"
#include "account/net/crypto_error.h"
#include "account/net/net_settings.h"

namespace Net {
namespace {

constexpr std::string_view kIvAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// OpenSSL gets bare pointers and reads 16 bytes from each, so a shorter string would be read past
// its end.
void CheckKeyAndIv(const std::string& key, const std::string& iv) {
  if (key.size() != 16) throw CryptoError("AES key is not 16 bytes");
  if (iv.size() != 16) throw CryptoError("AES IV is not 16 bytes");
}

std::string AesRun(bool encrypt, std::string_view input, const std::string& key, const std::string& iv) {
  CheckKeyAndIv(key, iv);
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError("no cipher context");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) {
    throw CryptoError("AES set-up failed");
  }
  // Padding adds 1 to 16 bytes: 5 bytes of input become 16, and 16 become 32. The 32 spare bytes
  // cover that in both directions.
  std::vector<unsigned char> out(input.size() + 32);
  int len1 = 0;
  int len2 = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len1, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    throw CryptoError("AES failed");
  }
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + len1, &len2) != 1) {
    throw CryptoError(encrypt ? "AES failed" : "AES padding does not check");
  }
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(len1 + len2));
}

}  // namespace

std::string AESHelper::Encrypt(const std::string& str, const std::string& iv) {
  return Encrypt(str, NetSettings::Current().aesKey, iv);
}

std::string AESHelper::Encrypt(const std::string& str, const std::string& key, const std::string& iv) {
  return Base64Encode(AesRun(true, str, key, iv));
}

std::string AESHelper::Decrypt(const std::string& str, const std::string& iv) {
  return Decrypt(str, NetSettings::Current().aesKey, iv);
}

std::string AESHelper::Decrypt(const std::string& str, const std::string& key, const std::string& iv) {
  const std::string bytes = Base64Decode(str);
  // Even empty text encrypts to one whole padding block, so empty or uneven bytes cannot have come
  // from Encrypt.
  if (bytes.empty() || bytes.size() % 16 != 0) throw CryptoError("AES ciphertext is not whole blocks");
  return AesRun(false, bytes, key, iv);
}

std::string AESHelper::GenerateIV(int keyLength) {
  std::string iv;
  if (keyLength <= 0) return iv;
  iv.reserve(static_cast<size_t>(keyLength));
  // 248 = 4 * 62: bytes from 248 up are dropped, so every letter is equally likely.
  unsigned char buf[64];
  while (iv.size() < static_cast<size_t>(keyLength)) {
    if (RAND_bytes(buf, sizeof buf) != 1) throw CryptoError("the system random generator failed");
    for (unsigned char b : buf) {
      // Byte 247 gives 247 % 62 = 61, the last character '9'; keeping 248 to 255 would favour 'A'
      // to 'H'.
      if (b >= 248) continue;
      iv.push_back(kIvAlphabet[b % 62]);
      if (iv.size() == static_cast<size_t>(keyLength)) break;
    }
  }
  return iv;
}

}  // namespace Net
