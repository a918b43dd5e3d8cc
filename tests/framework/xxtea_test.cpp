/*
 * Checks the XXTEA cipher on two levels. The word functions are compared with published vectors,
 * without any wrapping. The string and byte functions, which add a length word and fit the key to
 * 16 bytes, are compared with Base64 output of another library and then run there and back over
 * many lengths. Decryption answers an optional, which is empty when the input cannot be a sealed
 * text.
 */
#include "framework/xxtea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/s_base64.h"

namespace Master {
namespace {

TEST(XXTEA, BlockCipherMatchesThePublishedReferenceVectors) {
  // The published XXTEA vectors (key, two-word block, ciphertext), words as little-endian.
  struct Case {
    uint32_t k[4];
    uint32_t v[2];
    uint32_t c[2];
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {0x053704ab, 0x575d8c80}},
      {{0x08040201, 0x80402010, 0xf8fcfeff, 0x80c0e0f0}, {0, 0}, {0xe28be7d1, 0x8a7246c7}},
      {{0x08040201, 0x80402010, 0xf8fcfeff, 0x80c0e0f0}, {0xf8fcfeff, 0x80c0e0f0}, {0xc007378c, 0xc4cc7f1c}},
      {{0xb979379e, 0xe973979b, 0x9e3779b9, 0x5651696b}, {0xffffffff, 0xffffffff}, {0xa80eed67, 0xc53f97e8}},
  };
  for (const Case& c : cases) {
    // The cipher works in place, so it gets a copy and the table row stays as the reference for
    // the way back.
    uint32_t v[2] = {c.v[0], c.v[1]};
    XXTEA::EncryptWords(v, c.k);
    EXPECT_EQ(v[0], c.c[0]);
    EXPECT_EQ(v[1], c.c[1]);
    XXTEA::DecryptWords(v, c.k);
    EXPECT_EQ(v[0], c.v[0]);
    EXPECT_EQ(v[1], c.v[1]);
  }
}

TEST(XXTEA, ByteFormMatchesAnIndependentImplementation) {
  // Ciphertexts of the byte wrapping (length word appended, key cut or padded to 16 bytes) as
  // a separate XXTEA library writes them, in Base64.
  struct Case {
    const char* data;
    const char* key;
    const char* base64;
  };
  const Case cases[] = {
      {"hello", "abc", "DCusHYo7j1t+iIra"},
      {"a", "k", "IZHJPDOaIC4="},
      {"Bramblewatch lane defence", "0123456789abcdefXYZ", "g49zOSmMBkjf7Zfpc3+DNU3RzXwOG8jnkfSOyCSPkf0="},
      {"Tiếng Việt", "khóa", "CqXlvVTd41rIpUAy6s1opxCRTd0="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XXTEA::EncryptToBase64String(c.data, c.key), c.base64) << c.data;
    EXPECT_EQ(XXTEA::DecryptBase64StringToString(c.base64, c.key), c.data);
    EXPECT_EQ(MainTea::EncryptToBase64String(c.data, c.key), c.base64) << "MainTea is the same cipher";
  }
}

TEST(XXTEA, OddLengthsRoundTripUnderKeysOfAnyLength) {
  const std::string keys[] = {"", "abc", "exactly16bytes!!", "a key longer than sixteen bytes"};
  for (const std::string& key : keys) {
    // Odd lengths never fill whole four-byte words, so the last data word is always padded and the
    // length word has to restore the true size.
    for (size_t n = 1; n <= 37; n += 2) {
      std::string data;
      // The codes stay between 65 and 114, so the data holds plain ASCII characters and no zero
      // byte.
      for (size_t i = 0; i < n; ++i) data += static_cast<char>('A' + (i * 7 + n) % 50);
      const XXTEA::Bytes sealed = XXTEA::Encrypt(data, key);
      // Five bytes need (5 + 3) / 4 = 2 data words; with the length word that makes 3 words, or 12
      // bytes.
      EXPECT_EQ(sealed.size(), 4 * ((n + 3) / 4 + 1)) << "the length word is part of the output";
      EXPECT_EQ(XXTEA::DecryptToString(sealed, key), data) << n << " bytes, key '" << key << "'";
    }
  }
}

TEST(XXTEA, EmptyStaysEmptyAndMisfitLengthsDecryptToNothing) {
  // Empty input gets no length word at all; a word holding zero would give a non-empty output.
  EXPECT_TRUE(XXTEA::Encrypt(std::string_view(), "k").empty());
  EXPECT_EQ(XXTEA::DecryptToString({}, "k"), std::string());
  XXTEA::Bytes sealed = XXTEA::Encrypt(std::string_view("five!"), "key");
  EXPECT_FALSE(XXTEA::Decrypt(sealed, "other key").has_value()) << "a wrong key breaks the length word";
  // The sealed text of "five!" has 12 bytes, and 11 are left after this.
  sealed.pop_back();  // not a whole number of words any more
  EXPECT_FALSE(XXTEA::Decrypt(sealed, "key").has_value());
  EXPECT_FALSE(XXTEA::DecryptBase64String("not base64!", "key").has_value());
}

}  // namespace
}  // namespace Master
