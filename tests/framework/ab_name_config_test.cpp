/*
 * Checks how a bundle name is formed from a key and how that key is recovered from the content
 * folder. GetName encrypts the asset name under the key shared in ShareObject and returns the hex
 * MD5 of the result. BundleKey finds the key itself: a file name in the tables folder carries
 * encrypted hex digits with two marker characters among them, and the configured unlock key opens
 * them. The key found is put into ShareObject, where GetName picks it up. These pieces are
 * process-wide, so the fixture resets them around its tests; a last test covers ShareObject alone.
 */
#include "framework/ab_name_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content.h"
#include "engine/log.h"
#include "framework/share_object.h"
#include "framework/xxtea.h"

namespace Master {
namespace {

class AbNameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { AbNameConfig::Reset(); }
  // One test points the content root at a scratch folder, so the real root is put back here even
  // when an assertion ends that test early.
  void TearDown() override {
    AbNameConfig::Reset();
    engine::Content::SetRoot(BW_CONTENT_DIR);
  }
};

TEST_F(AbNameConfigTest, NameIsTheHexMd5OfTheEncryptedName) {
  // Expected digests computed with a separate XXTEA library and MD5.
  ShareObject::Add(AbNameConfig::kShareKey, std::string("bundle-key-16byt"));
  EXPECT_EQ(AbNameConfig::GetName("ui_common"), "713947e0020e93578ee02b69ced0cf1c");
  // The name was already formed under the first key, so the new key has no effect on it; a key has
  // to be in place before a name is first asked for.
  ShareObject::Add(AbNameConfig::kShareKey, std::string("changed"));
  EXPECT_EQ(AbNameConfig::GetName("ui_common"), "713947e0020e93578ee02b69ced0cf1c") << "cached per name";
  EXPECT_EQ(AbNameConfig::NameWithExt("ui_common"), "ui_common.tessel3d");
  // Each byte gives two digits, so 0x0f must become "0f"; dropping the zero would shift the digits
  // after it.
  const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(AbNameConfig::BytesToHexString(bytes), "000fa0ff");
}

TEST_F(AbNameConfigTest, CarrierNamesHaveTheirFormOnly) {
  const std::string digits = "0123456789abcdef0123456789abcdef01234567";
  std::string name = digits;
  name.insert(AbNameConfig::kMarkerAt1, 1, AbNameConfig::kMarker1);
  // This position is counted in the string that already holds the first marker, so the two inserts
  // must keep this order.
  name.insert(AbNameConfig::kMarkerAt2, 1, AbNameConfig::kMarker2);
  EXPECT_EQ(AbNameConfig::CarrierDigits(name), digits);
  EXPECT_FALSE(AbNameConfig::CarrierDigits(name.substr(1)).has_value()) << "length";
  std::string upper = name;
  // The length stays right, so the rejection has to come from the character itself.
  upper[0] = 'A';
  EXPECT_FALSE(AbNameConfig::CarrierDigits(upper).has_value()) << "lower-case hex only";
  EXPECT_FALSE(AbNameConfig::CarrierDigits("language_config").has_value());
}

TEST_F(AbNameConfigTest, BundleKeyComesFromTheCarrierUnderTheUnlockKey) {
  const std::string unlock = "unlock-key-16byt";
  const std::string bundleKey = "bundle-key-16byt";
  const XXTEA::Bytes sealed = XXTEA::Encrypt(bundleKey, unlock);
  // 16 key bytes seal to 20, which make 40 hex digits, the digit count of a carrier name.
  ASSERT_EQ(sealed.size(), 20u);
  std::string name = AbNameConfig::BytesToHexString(sealed);
  name.insert(AbNameConfig::kMarkerAt1, 1, AbNameConfig::kMarker1);
  name.insert(AbNameConfig::kMarkerAt2, 1, AbNameConfig::kMarker2);
  const auto root = std::filesystem::temp_directory_path() / ("bw_ab_name_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "tables");
  // The key travels in the file's name; the content is a bare placeholder object.
  std::ofstream(root / "tables" / (name + ".json")) << "{}";
  engine::Content::SetRoot(root);

  engine::LogCapture log;
  // This failed lookup must not be remembered, since the next one succeeds once the unlock key is
  // set.
  EXPECT_FALSE(AbNameConfig::BundleKey().has_value()) << "no unlock key configured";
  AbNameConfig::SetUnlockKey(unlock);
  EXPECT_EQ(AbNameConfig::BundleKey(), bundleKey);
  EXPECT_EQ(std::any_cast<std::string>(ShareObject::Get(AbNameConfig::kShareKey)), bundleKey);
  // The recovered key equals the one shared by hand in the first test, hence the same digest.
  EXPECT_EQ(AbNameConfig::GetName("ui_common"), "713947e0020e93578ee02b69ced0cf1c");

  // Forgets the key found above, so the wrong unlock key has to face the carrier by itself.
  AbNameConfig::Reset();
  AbNameConfig::SetUnlockKey("a different key!");
  EXPECT_FALSE(AbNameConfig::BundleKey().has_value());
  EXPECT_TRUE(log.Contains("does not open with this build's unlock key"));
  std::filesystem::remove_all(root);
}

TEST_F(AbNameConfigTest, WithoutAKeyNamesAreFormedUnderTheEmptyKeyWithAWarning) {
  engine::LogCapture log;
  const std::string name = AbNameConfig::GetName("ui_common");
  // An MD5 has 16 bytes, so 32 digits; a missing key still yields a usable name rather than an
  // empty one.
  EXPECT_EQ(name.size(), 32u);
  EXPECT_TRUE(log.Contains("no bundle key"));
}

TEST(ShareObject, StoresReplacesAndRemoves) {
  ShareObject::Add("a", 1);
  // The second Add also changes the stored type; were the int still there, the any_cast to string
  // below would throw.
  ShareObject::Add("a", std::string("two"));
  EXPECT_TRUE(ShareObject::Has("a"));
  EXPECT_EQ(std::any_cast<std::string>(ShareObject::Get("a")), "two");
  EXPECT_FALSE(ShareObject::Get("missing").has_value());
  ShareObject::Remove("a");
  EXPECT_FALSE(ShareObject::ContainsKey("a"));
}

}  // namespace
}  // namespace Master
