// The bundled account service: started on a free port with its files in the data folder,
// answering the account client, and gone after Stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "account/login_net_manager.h"
#include "account/password_vault.h"
#include "app/embedded_service.h"
#include "engine/http.h"
#include "engine/prefs_store.h"
#include "engine/time.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The host alone does not decide: another port on the same loopback address is not taken for the
// bundled service.
TEST(EmbeddedService, OnlyTheBuiltInAddressIsTheBundledService) {
  EXPECT_TRUE(EmbeddedService::IsDefaultAddress("http://127.0.0.1:8480/api"));
  EXPECT_FALSE(EmbeddedService::IsDefaultAddress("http://127.0.0.1:8787"));
  EXPECT_FALSE(EmbeddedService::IsDefaultAddress("https://accounts.example.org"));
  EXPECT_FALSE(EmbeddedService::IsDefaultAddress(""));
}

TEST(EmbeddedService, StartsAnswersAndStops) {
  if (EmbeddedService::FindExecutable().empty()) GTEST_SKIP() << "bramble-services is not built";
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/bw-embedded-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  // Keeps the vault's key in a file inside the temporary folder, away from the desktop's secret
  // store.
  UserLogin::PasswordVault::SetUseSecretService(false);
  UserLogin::PasswordVault::SetKeyFilePath(dir / "account_key.bin");
  {
    // The inner scope destroys the service before the cleanup below removes its folder.
    EmbeddedService service;
    std::string error;
    ASSERT_TRUE(service.Start(dir, error)) << error;
    EXPECT_TRUE(service.Running());
    EXPECT_TRUE(service.Address().starts_with("http://127.0.0.1:"));
    EXPECT_EQ(UserLogin::LoginNetManager::URL(), service.Address());
    for (const char* f : {"services/service_keys.json", "services/net_keys.json", "services/accounts.sqlite"})
      EXPECT_TRUE(fs::exists(dir / f)) << f;
    const auto keyPerms = fs::status(dir / "services/service_keys.json").permissions();
    // Masks out everything but the group and other bits, so a mode of 0600 passes and 0640 fails.
    EXPECT_EQ(keyPerms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    auto& m = UserLogin::LoginNetManager::Instance();
    Net::LoginNetSendRegister r;
    r.email = "embedded@bramble.test";
    r.password = "Embedded-pass-1";
    int code = 0;
    ASSERT_TRUE(m.SendRegisterAccount(r, [&](const auto& a) { code = a.code; }));
    // The reply arrives only while Http::Update is being called. The cap of 20000 rounds with 500
    // microseconds of sleep gives it at least 10 seconds; if it runs out, code is still 0.
    for (int frame = 0; frame < 20000 && m.isRequesting; ++frame) {
      engine::Time::BeginFrame(1.0f / 60);
      engine::Http::Update();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_EQ(code, 200);

    // Both are read before Stop, because the checks after it need the old values.
    const pid_t pid = service.Pid();
    const std::string address = service.Address();
    service.Stop();
    EXPECT_FALSE(service.Running());
    // Signal 0 delivers nothing and just tests whether the process exists. An exited child that
    // was not waited for still counts as existing, so Stop has to reap it.
    EXPECT_NE(kill(pid, 0), 0) << "the service process is gone";
    EXPECT_NE(UserLogin::LoginNetManager::URL(), address) << "the address is handed back";
  }
  engine::Http::Reset();
  UserLogin::LoginNetManager::ResetInstance();
  // The preferences file lies in the folder removed below, so it is closed first.
  engine::PlayerPrefs::Close();
  UserLogin::PasswordVault::Reset();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing.
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace app
