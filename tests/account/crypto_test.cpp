/*
 * Checks the cryptographic helpers against fixed reference values, round trips and malformed
 * input. AES carries the text, RSA wraps the initialisation vector so that only the private key
 * opens it, and Base64 turns both results into text. Input that cannot be decoded or decrypted
 * must raise CryptoError, while the settings parser returns nothing and fills in an error text
 * instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "account/net/aes_helper.h"
#include "account/net/base64.h"
#include "account/net/crypto_error.h"
#include "account/net/md5_helper.h"
#include "account/net/rsa_helper.h"
#include "account/net/net_json.h"
#include "net_test_keys.h"

namespace Net {
namespace {

TEST(AESHelper, EncryptMatchesOpenSslCommandLine) {
  // printf 'hello world' | openssl enc -aes-128-cbc -K <hex of key> -iv <hex of iv> -base64 -A
  EXPECT_EQ(AESHelper::Encrypt("hello world", "K3yK3yK3yK3yK3y1", "IvIvIvIvIvIvIvI1"), "P7ZhZM6b/pWC2+/c0ILYJQ==");
}

// The 16-byte text is the edge case: PKCS#7 padding adds a whole extra block, so 16 bytes become
// 32, or 44 Base64 characters. The empty text likewise still encrypts to one full block.
TEST(AESHelper, RoundTripsUtf8AndEmptyAndBlockSizedTexts) {
  const std::vector<std::string> texts{"", "x", "0123456789abcdef", "{\"名前\":\"ÿ\"}", std::string(1000, 'q')};
  for (const std::string& text : texts) {
    const std::string enc = AESHelper::Encrypt(text, "K3yK3yK3yK3yK3y1", "AAAAAAAAAAAAAAAA");
    EXPECT_EQ(enc.size() % 4, 0u);
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    EXPECT_EQ(AESHelper::Decrypt(enc, "K3yK3yK3yK3yK3y1", "AAAAAAAAAAAAAAAA"), text);
  }
}

TEST(AESHelper, DecryptRaisesOnBadInput) {
  const std::string good = AESHelper::Encrypt("some text here", "K3yK3yK3yK3yK3y1", "IvIvIvIvIvIvIvI1");
  struct Case {
    const char* name;
    std::string text;
    std::string key;
  };
  // Each row breaks one step of decryption: the Base64 form, the block length, the padding or the
  // key length. For example, "short" decodes to 5 bytes, which is no multiple of 16. The text, key
  // and vector are constants, so the wrong-key row ends the same way on each run.
  const Case cases[] = {
      {"not base64", "@@@@", "K3yK3yK3yK3yK3y1"},
      {"length not a multiple of four", "QUJD=", "K3yK3yK3yK3yK3y1"},
      {"padding in the middle", "QU=DQUJD", "K3yK3yK3yK3yK3y1"},
      {"not whole blocks", Base64Encode("short"), "K3yK3yK3yK3yK3y1"},
      {"empty ciphertext", "", "K3yK3yK3yK3yK3y1"},
      {"wrong key gives bad padding", good, "OtherKeyOtherKey"},
      {"short key", good, "short"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(AESHelper::Decrypt(c.text, c.key, "IvIvIvIvIvIvIvI1"), CryptoError) << c.name;
  }
}

TEST(AESHelper, GenerateIVDrawsSixteenAlphanumericsFreshEachCall) {
  std::set<std::string> seen;
  std::set<char> letters;
  for (int i = 0; i < 200; ++i) {
    const std::string iv = AESHelper::GenerateIV(16);
    ASSERT_EQ(iv.size(), 16u);
    for (char c : iv) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << iv;
      letters.insert(c);
    }
    seen.insert(iv);
  }
  // A repeated vector would shrink the set below 200, so this shows that each call draws afresh.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(letters.size(), 62u);  // 3200 draws reach every letter of the alphabet
  EXPECT_EQ(AESHelper::GenerateIV(0), "");
}

TEST(Base64, EncodesAndDecodesStandardAlphabet) {
  // The last pair reaches the two symbols outside letters and digits: the bits of FB FF split into
  // 62, 63 and 60, which are written as +, / and 8.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(plain), text);
    EXPECT_EQ(Base64Decode(text), plain);
  }
  // In order: a length of three, a trailing newline, a character of the URL-safe alphabet, padding
  // alone, and padding followed by more data. The decoder is strict and skips nothing.
  for (const char* bad : {"Zg=", "Zm9v\n", "Zm-v", "====", "Zg==Zg=="}) {
    EXPECT_THROW(Base64Decode(bad), CryptoError) << bad;
  }
}

// The case matters because signatures are compared as text.
TEST(MD5Helper, WritesThirtyTwoUpperCaseHexDigits) {
  EXPECT_EQ(MD5Helper::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(MD5Helper::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(RSAHelper, WrapsAnIvIntoEightyEightCharactersThePrivateKeyOpens) {
  const auto& keys = NetTestKeys::Get();
  const std::string iv = AESHelper::GenerateIV(16);
  const std::string a = RSAHelper::Encrypt(iv, keys.settings.publicKeyRsaXml);
  const std::string b = RSAHelper::Encrypt(iv, keys.settings.publicKeyRsaXml);
  // The 64-byte block of a 512-bit key fills 22 groups of three bytes, which makes 22 * 4 = 88
  // characters.
  EXPECT_EQ(a.size(), 88u);
  EXPECT_NE(a, b);  // PKCS#1 v1.5 pads with random bytes
  EXPECT_EQ(RSAHelper::Decrypt(a, keys.privateKeyPem), iv);
  EXPECT_EQ(RSAHelper::Decrypt(b, keys.privateKeyPem), iv);
}

TEST(RSAHelper, RefusesKeysAndCiphertextsItCannotRead) {
  const auto& keys = NetTestKeys::Get();
  const std::vector<std::string> xmls{"", "<RSAKeyValue></RSAKeyValue>",
                                     "<RSAKeyValue><Modulus>@@</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"};
  for (const std::string& xml : xmls) {
    EXPECT_FALSE(RSAHelper::IsPublicKeyXml(xml)) << xml;
    EXPECT_THROW(RSAHelper::Encrypt("x", xml), CryptoError);
  }
  // The input already has the length of a real ciphertext, so a wrong length cannot be what makes
  // it fail.
  EXPECT_THROW(RSAHelper::Decrypt(Base64Encode(std::string(64, 'x')), keys.privateKeyPem), CryptoError);
  EXPECT_THROW(RSAHelper::Decrypt("AAAA", "not a key"), CryptoError);
}

TEST(NetSettings, ParsesAKeySetAndRefusesBadForms) {
  const auto& keys = NetTestKeys::Get();
  Json doc{{"SIGN_KEY", keys.settings.signKey},
           {"PUBLIC_KEY_RSA_XML", keys.settings.publicKeyRsaXml},
           {"AES_KEY", keys.settings.aesKey},
           {"AES_INITVECTOR", keys.settings.aesInitVector}};
  std::string error;
  auto parsed = NetSettings::Parse(doc.dump(), &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->aesKey, keys.settings.aesKey);

  const std::pair<const char*, Json> bad[] = {
      {"SIGN_KEY", "short"}, {"AES_KEY", "K3yK3yK3yK3yK3y!"}, {"AES_INITVECTOR", 5}, {"PUBLIC_KEY_RSA_XML", "x"}};
  for (const auto& [member, value] : bad) {
    // Each round starts from the valid document and spoils one member, so the error has to name
    // that member. The bad AES_KEY still has 16 characters and fails on its last one.
    Json d = doc;
    d[member] = value;
    error.clear();
    EXPECT_FALSE(NetSettings::Parse(d.dump(), &error)) << member;
    EXPECT_NE(error.find(member), std::string::npos) << error;
  }
  EXPECT_FALSE(NetSettings::Parse("not json", &error));
}

}  // namespace
}  // namespace Net
