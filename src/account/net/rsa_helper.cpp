/*
 * Encrypts and decrypts short texts with RSA through OpenSSL's EVP interface, with Base64 on the
 * ciphertext side. Each call builds its key anew from text, XML for the public half and PEM for
 * the private one, and keeps nothing afterwards. Generate writes both forms so that Encrypt and
 * Decrypt can read them back. OpenSSL failures become CryptoError, and owning pointers release the
 * handles on those paths too.
 */
#include "account/net/rsa_helper.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

#include "account/net/base64.h"
#include "account/net/crypto_error.h"

namespace Net {
namespace {

// One deleter with an overload for each OpenSSL type, so that RsaPtr picks the matching free
// function from the pointer's type.
struct RsaFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
  void operator()(BIGNUM* p) const { BN_free(p); }
  void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
template <class T>
using RsaPtr = std::unique_ptr<T, RsaFree>;

// A plain text search, not an XML parser: it takes the first exact <name> tag, so a tag with
// attributes is not found. Whitespace inside the value is dropped, which lets the Base64 be
// wrapped over lines.
std::string XmlElement(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name + ">";
  const std::string close = "</" + name + ">";
  const size_t a = xml.find(open);
  if (a == std::string::npos) throw CryptoError("RSA key has no " + name);
  const size_t b = xml.find(close, a + open.size());
  if (b == std::string::npos) throw CryptoError("RSA key has no end of " + name);
  std::string v = xml.substr(a + open.size(), b - a - open.size());
  std::string trimmed;
  for (char c : v) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') trimmed.push_back(c);
  }
  return trimmed;
}

// Reads the bytes as an unsigned big-endian number, the order BigToBase64 writes.
RsaPtr<BIGNUM> BigFromBytes(const std::string& bytes) {
  RsaPtr<BIGNUM> bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), nullptr));
  if (!bn) throw CryptoError("RSA key number does not read");
  return bn;
}

RsaPtr<EVP_PKEY> PublicKeyFromXml(const std::string& xml) {
  const std::string modulus = Base64Decode(XmlElement(xml, "Modulus"));
  const std::string exponent = Base64Decode(XmlElement(xml, "Exponent"));
  if (modulus.empty() || exponent.empty()) throw CryptoError("RSA key is empty");
  // The builder keeps only pointers to these numbers until OSSL_PARAM_BLD_to_param copies them, so
  // n and e must stay alive up to that call.
  auto n = BigFromBytes(modulus);
  auto e = BigFromBytes(exponent);
  RsaPtr<OSSL_PARAM_BLD> bld(OSSL_PARAM_BLD_new());
  if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
    throw CryptoError("RSA key parameters failed");
  }
  RsaPtr<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(bld.get()));
  RsaPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  // EVP_PKEY_fromdata allocates the key into raw; the RsaPtr returned at the end takes ownership
  // of it.
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    throw CryptoError("RSA public key does not build");
  }
  return RsaPtr<EVP_PKEY>(raw);
}

RsaPtr<EVP_PKEY> PrivateKeyFromPem(const std::string& pem) {
  RsaPtr<BIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) throw CryptoError("no memory for the RSA key");
  RsaPtr<EVP_PKEY> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key) throw CryptoError("RSA private key does not read");
  return key;
}

// Starting from a null raw makes OpenSSL allocate the number, which the caller must free, hence
// the RsaPtr. The bytes carry no leading zeros: exponent 65537 becomes 01 00 01, which is "AQAB"
// in Base64.
std::string BigToBase64(const EVP_PKEY* key, const char* name) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) throw CryptoError("RSA key part missing");
  RsaPtr<BIGNUM> bn(raw);
  std::string bytes(static_cast<size_t>(BN_num_bytes(bn.get())), '\0');
  BN_bn2bin(bn.get(), reinterpret_cast<unsigned char*>(bytes.data()));
  return Base64Encode(bytes);
}

}  // namespace

// PKCS#1 v1.5 padding takes at least 11 bytes of the modulus length, which bounds the text: a
// 512-bit modulus has 64 bytes and so carries at most 53. The padding holds random bytes, so the
// same text gives a different ciphertext on each call.
std::string RSAHelper::Encrypt(std::string_view text, const std::string& publicKeyXml) {
  auto key = PublicKeyFromXml(publicKeyXml);
  RsaPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    throw CryptoError("RSA set-up failed");
  }
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  size_t outLen = 0;
  // With a null output, this call only reports the buffer size needed; the second call does the
  // encryption.
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, in, text.size()) != 1) throw CryptoError("RSA failed");
  std::string out(outLen, '\0');
  if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen, in, text.size()) != 1) {
    throw CryptoError("RSA failed (text too long for the key?)");
  }
  out.resize(outLen);
  return Base64Encode(out);
}

std::string RSAHelper::Decrypt(std::string_view base64, const std::string& privateKeyPem) {
  const std::string cipher = Base64Decode(base64);
  auto key = PrivateKeyFromPem(privateKeyPem);
  RsaPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    throw CryptoError("RSA set-up failed");
  }
  const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
  size_t outLen = 0;
  if (EVP_PKEY_decrypt(ctx.get(), nullptr, &outLen, in, cipher.size()) != 1) throw CryptoError("RSA failed");
  std::string out(outLen, '\0');
  if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen, in, cipher.size()) != 1) {
    throw CryptoError("RSA ciphertext does not decrypt");
  }
  // The size asked for first is an upper bound. With a 64-byte modulus the buffer can start at 64
  // bytes and shrink to 16 for a 16-byte text; without this the result would keep trailing zero
  // bytes.
  out.resize(outLen);
  return out;
}

// Builds the whole key and throws it away, so missing elements and empty numbers count as
// unreadable. Only CryptoError becomes false; another exception type would reach the caller.
bool RSAHelper::IsPublicKeyXml(const std::string& publicKeyXml) {
  try {
    PublicKeyFromXml(publicKeyXml);
    return true;
  } catch (const CryptoError&) {
    return false;
  }
}

RSAHelper::KeyPair RSAHelper::Generate(int bits) {
  RsaPtr<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
  if (!key) throw CryptoError("RSA key generation failed");
  KeyPair pair;
  pair.publicKeyXml = "<RSAKeyValue><Modulus>" + BigToBase64(key.get(), OSSL_PKEY_PARAM_RSA_N) +
                      "</Modulus><Exponent>" + BigToBase64(key.get(), OSSL_PKEY_PARAM_RSA_E) +
                      "</Exponent></RSAKeyValue>";
  RsaPtr<BIO> bio(BIO_new(BIO_s_mem()));
  // No cipher or passphrase is given, which matches PrivateKeyFromPem, where none is supplied.
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    throw CryptoError("RSA key does not write");
  }
  // data points into the BIO's own memory and has no terminating zero, so it is copied by length
  // while bio is still alive.
  char* data = nullptr;
  const long len = BIO_get_mem_data(bio.get(), &data);
  pair.privateKeyPem.assign(data, static_cast<size_t>(len));
  return pair;
}

}  // namespace Net
