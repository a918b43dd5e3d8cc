// The remembered password's key from a real desktop Secret Service. Run by
// tests/account/secret_service_run.sh, which starts a private D-Bus session with
// gnome-keyring-daemon (its keyring in a temporary home) and sets BW_SECRET_SERVICE_SESSION;
// in a plain run of the test binary these cases skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "account/password_vault.h"

namespace {

namespace fs = std::filesystem;
using UserLogin::PasswordVault;

class SecretServiceVault : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* session = std::getenv("BW_SECRET_SERVICE_SESSION");
    if (!session || std::string(session) != "1")
      GTEST_SKIP() << "needs a Secret Service session: run tests/account/secret_service_run.sh";
    char tmpl[] = "/tmp/bw-secret-vault-XXXXXX";
    dir = mkdtemp(tmpl);
    PasswordVault::SetKeyFilePath(dir / "account_key.bin");
    PasswordVault::SetUseSecretService(true);
  }
  void TearDown() override {
    PasswordVault::SetUseSecretService(false);
    PasswordVault::Reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(SecretServiceVault, TheKeyComesFromTheSessionAndNoKeyFileIsMade) {
  ASSERT_EQ(PasswordVault::Source(), PasswordVault::KeySource::SecretService);
  const std::string stored = PasswordVault::Protect("Thistle-Path-2290");
  ASSERT_EQ(stored.rfind("s1:", 0), 0u) << stored;
  EXPECT_EQ(stored.find("Thistle-Path-2290"), std::string::npos);
  EXPECT_EQ(PasswordVault::Unprotect(stored), "Thistle-Path-2290");
  EXPECT_FALSE(fs::exists(dir / "account_key.bin")) << "the Secret Service holds the key";
  // Each protection has a fresh nonce.
  EXPECT_NE(PasswordVault::Protect("Thistle-Path-2290"), stored);
}

TEST_F(SecretServiceVault, ANewProcessFindsTheSameKeyThere) {
  const std::string stored = PasswordVault::Protect("Reed-Gate-6612");
  ASSERT_EQ(stored.rfind("s1:", 0), 0u);
  // What a new start of the game sees: nothing in memory, the key looked up again.
  PasswordVault::Reset();
  EXPECT_EQ(PasswordVault::Unprotect(stored), "Reed-Gate-6612");
}

TEST_F(SecretServiceVault, AnAlteredStoredFormOpensToNothing) {
  std::string stored = PasswordVault::Protect("Sedge-Mill-4408");
  ASSERT_GT(stored.size(), 10u);
  // A character well inside the Base64 text (the last ones may only carry padding bits).
  const size_t at = 3 + 20;
  stored[at] = stored[at] == 'A' ? 'B' : 'A';
  EXPECT_EQ(PasswordVault::Unprotect(stored), std::nullopt);
  // A key-file form cannot be opened while its file is missing either.
  EXPECT_EQ(PasswordVault::Unprotect("f1:" + stored.substr(3)), std::nullopt);
}

}  // namespace
