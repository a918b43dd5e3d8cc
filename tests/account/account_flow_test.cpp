// The account client against our real account service on a free local port: the whole
// flow of a player, a wrong password and the service gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "account/login_net_manager.h"
#include "account/net/rsa_helper.h"
#include "account/password_vault.h"
#include "engine/http.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "service/account_service.h"
#include "service/service_clock.h"
#include "service/service_server.h"

namespace UserLogin {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, service, key pair and client store, so nothing
// carries over from one test to the next. The service runs on a second thread while the client is
// driven frame by frame on the test thread.
class AccountFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw-account-flow-XXXXXX";
    dir = mkdtemp(tmpl);
    const auto pair = Net::RSAHelper::Generate(512);
    service::ServiceKeys keys;
    keys.shared.signKey = "Fl0w-s1gn!key#2";
    keys.shared.publicKeyRsaXml = pair.publicKeyXml;
    keys.shared.aesKey = "FlowAesKey000001";
    keys.shared.aesInitVector = "FlowAnswerIv0001";
    keys.privateKeyPem = pair.privateKeyPem;
    // The client settings and the service get the same shared keys, so both ends agree on signing
    // and encryption. The private key goes to the service alone.
    Net::NetSettings::SetCurrent(keys.shared);
    outbox = std::make_shared<service::Outbox>(dir / "outbox");
    accounts = std::make_unique<service::AccountService>(
        std::make_unique<service::AccountStore>(service::OpenSqliteDb((dir / "accounts.sqlite").string())), outbox,
        keys, std::make_shared<service::SystemServiceClock>());
    server = std::make_unique<service::ServiceServer>(*accounts, service::ServerOptions{"127.0.0.1", 0, "", ""});
    // Port 0 lets the system choose a free port, and Bind returns the one it got. It has to come
    // before the thread starts and before the address is handed to the client.
    port = server->Bind();
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server->Run(); });

    engine::PlayerPrefs::Open(dir / "client" / "prefs.sqlite");
    engine::PlayerPrefs::DeleteAll();
    PasswordVault::SetUseSecretService(false);
    PasswordVault::SetKeyFilePath(dir / "client" / "account_key.bin");
    // The address must be set before the manager is made again, because its URL table is built
    // once per instance.
    LoginNetManager::SetServiceAddress("http://127.0.0.1:" + std::to_string(port));
    LoginNetManager::ResetInstance();
    LoginUtil::restartHandler = nullptr;
    LoginUtil::reportedRestarts = 0;
    engine::Time::Reset();
  }
  // The service thread is joined first, and the preferences are closed before the directory that
  // holds their file is removed.
  void TearDown() override {
    StopService();
    engine::Http::Reset();
    LoginNetManager::ResetInstance();
    LoginNetManager::ClearServiceAddress();
    engine::PlayerPrefs::Close();
    PasswordVault::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // May be called twice: the test with the service gone stops it early, and TearDown then finds a
  // null server and returns. The join comes before the reset because the thread is still inside
  // the server's Run.
  void StopService() {
    if (!server) return;
    server->Stop();
    thread.join();
    server.reset();
  }
  LoginNetManager& M() { return LoginNetManager::Instance(); }

  // Frames at 60 Hz until the manager is idle (the service answers on its own thread).
  void PumpUntilIdle() {
    // The frame limit keeps a lost answer from hanging the test: 20000 frames with a sleep of 500
    // microseconds each are at least 10 seconds of real time, and about 333 seconds on the engine
    // clock.
    for (int frame = 0; frame < 20000 && (M().isRequesting || engine::Http::ActiveCount() > 0); ++frame) {
      engine::Time::BeginFrame(1.0f / 60);
      engine::Http::Update();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with whatever its
    // callback had stored so far.
    ASSERT_FALSE(M().isRequesting) << "the call did not complete";
  }


  // The callback writes to a local by reference, which works because the pump finishes the call
  // before the function returns. A result of 0 means that no callback ran.
  int Register(const std::string& email, const std::string& pw) {
    Net::LoginNetSendRegister r;
    r.email = email;
    r.password = pw;
    int code = 0;
    EXPECT_TRUE(M().SendRegisterAccount(r, [&](const auto& a) { code = a.code; }));
    PumpUntilIdle();
    return code;
  }
  LoginNetResponseData<Net::LoginNetBackLogin> Login(const std::string& email, const std::string& pw) {
    Net::LoginNetSendLogin r;
    r.email = email;
    r.password = pw;
    LoginNetResponseData<Net::LoginNetBackLogin> answer;
    EXPECT_TRUE(M().SendLogin(r, [&](const auto& a) { answer = a; }, true));
    PumpUntilIdle();
    // The login answer itself starts the next request, so a second pump is needed before another
    // call. With nothing in flight it returns at once.
    PumpUntilIdle();  // the coin follow-up
    return answer;
  }
  // A later match overwrites an earlier one, so the last message to this address in reading order
  // wins. An empty result means that no code was sent.
  std::string CodeFor(const std::string& email) {
    std::string code;
    for (const auto& m : outbox->Read()) {
      std::smatch match;
      if (m.to == email && std::regex_search(m.text, match, std::regex("code is ([0-9]+)"))) code = match[1];
    }
    return code;
  }

  fs::path dir;
  std::shared_ptr<service::Outbox> outbox;
  std::unique_ptr<service::AccountService> accounts;
  // Built on a reference to the account service, so it is declared after it and destroyed before
  // it.
  std::unique_ptr<service::ServiceServer> server;
  std::thread thread;
  int port = 0;
};

TEST_F(AccountFlow, RegisterLoginQuietLoginResetAndLogout) {
  const std::string email = "flow@bramble.test", pw1 = "First-pass-1", pw2 = "Second-pass-2";
  ASSERT_EQ(Register(email, pw1), 200);
  EXPECT_EQ(M().account(), email);
  // Any code but 200 will do here; the exact error is left open.
  EXPECT_EQ(Register(email, pw1) == 200, false) << "duplicate registration";

  auto login = Login(email, pw1);
  ASSERT_TRUE(login.isSuccess()) << login.message;
  EXPECT_TRUE(M().isLogin());
  EXPECT_FALSE(M().loginToken().empty());
  const std::string id = M().loginId();
  // The first account on an empty store gets slot 1, kept under its own id as the key.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(id), 1);
  LoginPrefs::SetLastUserAccount(email);
  LoginPrefs::SetLastUserPwd(pw1);
  // The store is closed and opened again below, so the remembered pair has to be on disk by then.
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  // The token refresh carries the token; the service answers a new one.
  LoginNetResponseData<Net::LoginNetBackRefreshToken> refreshed;
  ASSERT_TRUE(M().SendRefreshToken([&](const auto& a) { refreshed = a; }));
  PumpUntilIdle();
  EXPECT_TRUE(refreshed.isSuccess()) << refreshed.message;
  EXPECT_FALSE(refreshed.dataObject.value_or(Net::LoginNetBackRefreshToken{}).token.empty());

  // "Restart": the client's memory is gone, the store is read again from disk.
  LoginNetManager::ResetInstance();
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(dir / "client" / "prefs.sqlite");
  PasswordVault::Reset();
  EXPECT_FALSE(M().isLogin());
  ASSERT_TRUE(M().QuiteLoginLastUser());
  PumpUntilIdle();
  PumpUntilIdle();
  EXPECT_TRUE(M().isLogin());
  EXPECT_EQ(M().loginId(), id);
  EXPECT_EQ(LoginUtil::reportedRestarts, 0) << "same slot: no restart";

  // Forgotten password: the code from the outbox, the reset, the new password.
  Net::LoginNetSendGetSecureCode ask;
  ask.email = email;
  int askCode = 0;
  ASSERT_TRUE(M().SendGetSecureCode(ask, [&](const auto& a) { askCode = a.code; }));
  PumpUntilIdle();
  EXPECT_EQ(askCode, 200);
  const std::string code = CodeFor(email);
  ASSERT_FALSE(code.empty());
  Net::LoginNetSendResetPwd reset;
  reset.captcha = code;
  reset.email = email;
  reset.newPassword = pw2;
  int resetCode = 0;
  ASSERT_TRUE(M().SendResetPwd(reset, [&](const auto& a) { resetCode = a.code; }));
  PumpUntilIdle();
  EXPECT_EQ(resetCode, 200);

  // The old password must stop working after the reset, and the failed attempt also leaves the
  // client signed out.
  auto wrong = Login(email, pw1);
  EXPECT_FALSE(wrong.isSuccess());
  EXPECT_NE(wrong.code, -1) << "a service error, not a transport failure";
  EXPECT_FALSE(M().isLogin());
  auto again = Login(email, pw2);
  ASSERT_TRUE(again.isSuccess()) << again.message;
  EXPECT_TRUE(M().isLogin());

  bool out = false;
  // No pump follows, since logout runs its callback before it returns. It also wipes the
  // remembered account and password.
  ASSERT_TRUE(M().SendLogout([&](const auto& a) { out = a.isSuccess(); }));
  EXPECT_TRUE(out);
  EXPECT_FALSE(M().isLogin());
  EXPECT_EQ(LoginPrefs::GetLastUserAccount(), "");
  EXPECT_EQ(LoginPrefs::GetLastUserPwd(), "");
}

TEST_F(AccountFlow, ServiceDownGivesMinusOneAndKeepsWhatWasRemembered) {
  LoginPrefs::SetLastUserAccount("gone@bramble.test");
  LoginPrefs::SetLastUserPwd("pw-gone-1");
  // Stopping the service closes its port, so the login below fails in transport and reports -1.
  // Unlike a logout, such a failure must not cost the player the remembered values.
  StopService();
  auto answer = Login("gone@bramble.test", "pw-gone-1");
  EXPECT_EQ(answer.code, -1);
  EXPECT_FALSE(M().isLogin());
  EXPECT_FALSE(M().isRequesting);
  EXPECT_EQ(LoginPrefs::GetLastUserAccount(), "gone@bramble.test");
  EXPECT_EQ(LoginPrefs::GetLastUserPwd(), "pw-gone-1");
}

}  // namespace
}  // namespace UserLogin
