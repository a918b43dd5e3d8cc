// LoginNetManager over a scripted HTTP backend: the URL table, the headers, the busy
// refusal, the response flags, the slot numbering, the restart and the remembered password.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/login_net_manager.h"
#include "account/password_vault.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/s_player.h"
#include "sdk/framework_log_switch.h"

namespace UserLogin {
namespace {

namespace fs = std::filesystem;

// Answers requests in order from a script; records what was sent.
class ScriptedBackend : public engine::HttpBackend {
 public:
  // Keeps a copy of the request, so that tests can look at it after the call has ended.
  struct Sent {
    engine::HttpRequestId id;
    engine::HttpRequest request;
  };
  // This list and the script belong to the fixture. The backend only points at them, so they must
  // outlive it.
  std::vector<Sent>* sent;
  std::deque<engine::HttpResponse>* script;
  // Requests started but not yet answered or cancelled.
  std::vector<engine::HttpRequestId> open;
  bool hold = false;  // keep requests in flight

  // Nothing is answered here. The request stays in flight until a later Poll, which lets a test
  // look at the busy state in between.
  void Start(engine::HttpRequestId id, const engine::HttpRequest& request) override {
    sent->push_back({id, request});
    open.push_back(id);
  }
  void Poll(const std::function<void(engine::HttpRequestId, engine::HttpResponse)>& done) override {
    if (hold) return;
    // Takes a copy and empties the list first, because a callback may start a further request, as
    // a login does for the coins. That one is added to the list during the loop and waits for the
    // next Poll.
    auto ids = open;
    open.clear();
    for (auto id : ids) {
      engine::HttpResponse r;
      if (!script->empty()) {
        r = script->front();
        script->pop_front();
      } else {
        // A request without a scripted answer fails at once, so a forgotten script entry shows up
        // as a failed call and not as a hang.
        r.errorKind = engine::HttpError::Unreachable;
        r.error = "nothing scripted";
      }
      done(id, r);
    }
  }
  void Cancel(engine::HttpRequestId id) override { std::erase(open, id); }
};

// The transport counts as successful whatever the status is, so a 500 made here tests the handling
// of the status and not that of a connection error.
engine::HttpResponse ScriptedAnswer(int status, const std::string& body) {
  engine::HttpResponse r;
  r.errorKind = engine::HttpError::None;
  r.status = status;
  r.body = body;
  return r;
}

// The live user id is the account id with an L in front: id 101 gives L101.
std::string LoginAnswer(const std::string& id, const std::string& token) {
  return R"({"data":{"id":")" + id + R"(","token":")" + token + R"(","liveUserId":"L)" + id +
         R"("},"code":200,"description":"","message":"","timestamp":1})";
}

// Runs the manager without network or threads. Requests end only when a test calls Pump, which
// makes each step between sending and answering visible.
class LoginNetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw-login-test-XXXXXX";
    dir = mkdtemp(tmpl);
    engine::PlayerPrefs::Open(dir / "prefs.sqlite");
    engine::PlayerPrefs::DeleteAll();
    PasswordVault::SetUseSecretService(false);
    PasswordVault::SetKeyFilePath(dir / "account_key.bin");
    LoginNetManager::SetServiceAddress("http://svc.test/api");
    LoginNetManager::ResetInstance();
    LoginUtil::restartHandler = nullptr;
    LoginUtil::reportedRestarts = 0;
    auto b = std::make_unique<ScriptedBackend>();
    b->sent = &sent;
    b->script = &script;
    // Ownership moves to Http just below, so this raw pointer is good only until Http is reset in
    // TearDown.
    backend = b.get();
    engine::Http::SetBackend(std::move(b));
  }
  void TearDown() override {
    engine::Http::Reset();
    LoginNetManager::ResetInstance();
    LoginNetManager::ClearServiceAddress();
    LoginUiHooks::Clear();
    // A restart waits on this shared timer, and one still pending would otherwise fire during a
    // later test.
    Master::SPlayer::timer().Clear();
    engine::PlayerPrefs::Close();
    PasswordVault::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  LoginNetManager& M() { return LoginNetManager::Instance(); }
  // One update answers what was in flight before it. A request started by that answer needs
  // another, which is why a login is pumped for longer.
  void Pump(int frames = 2) {
    for (int i = 0; i < frames; ++i) engine::Http::Update();
  }
  // Tells a missing header from an empty one. An index beyond the requests sent throws and fails
  // the test.
  std::optional<std::string> Header(size_t i, const std::string& name) {
    for (auto& [k, v] : sent.at(i).request.headers)
      if (k == name) return v;
    return std::nullopt;
  }
  // Logs in (id, token) and pumps through the coin follow-up.
  bool LoginAs(const std::string& email, const std::string& id, bool* called = nullptr) {
    script.push_back(ScriptedAnswer(200, LoginAnswer(id, "tok-" + id)));
    // Meant for the coin request. If the login ends in a restart, that request is not sent and
    // this answer stays in the script.
    script.push_back(ScriptedAnswer(200, R"({"data":null,"code":200,"message":"","timestamp":1})"));
    Net::LoginNetSendLogin r;
    r.email = email;
    r.password = "pw";
    // The result says only that the request was started, not that the login worked. Whether the
    // callback ran is reported through the pointer, which may be null.
    const bool started = M().SendLogin(r, [called](const auto&) { if (called) *called = true; }, true);
    Pump(3);
    return started;
  }

  fs::path dir;
  std::vector<ScriptedBackend::Sent> sent;
  std::deque<engine::HttpResponse> script;
  ScriptedBackend* backend = nullptr;
};

TEST_F(LoginNetManagerTest, UrlTableJoinsTheServiceAddress) {
  const struct {
    LoginNetType type;
    const char* url;
  } cases[] = {
      {LoginNetType::Register, "http://svc.test/api/hpay/sys/register"},
      {LoginNetType::Login, "http://svc.test/api/hpay/sys/login"},
      {LoginNetType::Logout, "http://svc.test/api/hpay/sys/logout"},
      {LoginNetType::RefreshToken, "http://svc.test/api/hpay/sys/token/refresh"},
      {LoginNetType::ResetPwd, "http://svc.test/api/hpay/sys/password/reset"},
      {LoginNetType::GetSecureCode, "http://svc.test/api/hpay/sys/password/find"},
      {LoginNetType::VistorLogin, "http://svc.test/api/hpay/sys/vistorLogin"},
      {LoginNetType::GetCoin, "http://svc.test/api/ss-apis/acct/v1.0/extra_user/get_coin"},
      {LoginNetType::AddCoin, "http://svc.test/api/ss-apis/acct/v1.0/extra_user/add_coin"},
      {LoginNetType::GetPayConfig, "http://svc.test/api/hpay/config"},
      {LoginNetType::GetPayLink, "http://svc.test/api/hpay/link"},
  };
  // Comparing the sizes makes an address added to the table without a row here fail the test.
  EXPECT_EQ(M().urls().size(), std::size(cases));
  for (const auto& c : cases) EXPECT_EQ(M().UrlOf(c.type), c.url) << static_cast<int>(c.type);
  // Fixed when made: a later address change does not reach it.
  LoginNetManager::SetServiceAddress("http://elsewhere");
  // The manager was made by the first call above, so it keeps the old address until ResetInstance.
  EXPECT_EQ(M().UrlOf(LoginNetType::Login), "http://svc.test/api/hpay/sys/login");
}

TEST_F(LoginNetManagerTest, PostsJsonWithAuthorizationOnlyForTheTokenRefresh) {
  ASSERT_TRUE(LoginAs("a@b.c", "7"));
  ASSERT_EQ(sent.size(), 2u);  // login, then the coin follow-up
  script.push_back(ScriptedAnswer(200, R"({"data":{"token":"new","expireTime":9},"code":200})"));
  ASSERT_TRUE(M().SendRefreshToken([](const auto&) {}));
  Pump();
  ASSERT_EQ(sent.size(), 3u);
  const struct {
    size_t index;
    const char* urlEnd;
    bool authorized;
  } cases[] = {{0, "/hpay/sys/login", false}, {1, "/get_coin", false}, {2, "/token/refresh", true}};
  for (const auto& c : cases) {
    const auto& req = sent[c.index].request;
    EXPECT_EQ(req.method, "POST");
    EXPECT_TRUE(req.url.ends_with(c.urlEnd)) << req.url;
    EXPECT_FLOAT_EQ(req.timeoutSeconds, 15.0f);
    ASSERT_FALSE(req.headers.empty());
    EXPECT_EQ(req.headers[0].first, "Content-Type");
    EXPECT_EQ(req.headers[0].second, "application/json");
    EXPECT_EQ(Header(c.index, "Authorization").has_value(), c.authorized) << req.url;
  }
  // The token comes from the login answer scripted by LoginAs, where id 7 gives tok-7.
  EXPECT_EQ(Header(2, "Authorization").value_or(""), "tok-7");
  // Signed in, the other calls still go without the token.
  const std::string ok = R"({"code":200,"data":null})";
  // One answer for each of the five calls below. Each is pumped before the next, because the
  // manager refuses a call while another is running.
  for (int i = 0; i < 5; ++i) script.push_back(ScriptedAnswer(200, ok));
  ASSERT_TRUE(M().SendRegisterAccount({}, nullptr));
  Pump();
  ASSERT_TRUE(M().SendGetSecureCode({}, nullptr));
  Pump();
  ASSERT_TRUE(M().SendResetPwd({}, nullptr));
  Pump();
  M().AddGoldHttp(3);
  Pump();
  ASSERT_TRUE(M().SendVisitorLogin(nullptr));
  Pump();
  // Login, coins and refresh make three, and the five calls above bring it to eight.
  ASSERT_EQ(sent.size(), 8u);
  for (size_t i = 3; i < sent.size(); ++i)
    EXPECT_FALSE(Header(i, "Authorization").has_value()) << sent[i].request.url;
  // The refresh body is only "basic".
  EXPECT_EQ(Net::Json::parse(sent[2].request.body)["requestData"], Net::Json::parse(R"({"basic":{"product_id":495}})"));
}

// A refused call returns false, sends nothing and does not run its callback, so a caller has to
// look at the result and must not wait for an answer.
TEST_F(LoginNetManagerTest, RefusesEveryCallWhileOneIsInFlight) {
  backend->hold = true;
  bool registered = false;
  ASSERT_TRUE(M().SendRegisterAccount({}, [&](const auto&) { registered = true; }));
  EXPECT_TRUE(M().isRequesting);
  int calls = 0;
  // The parameter is generic because the calls answer with different data types.
  auto count = [&](const auto&) { ++calls; };
  EXPECT_FALSE(M().SendLogin({}, count, true));
  EXPECT_FALSE(M().SendVisitorLogin(count));
  EXPECT_FALSE(M().SendGetSecureCode({}, count));
  EXPECT_FALSE(M().SendResetPwd({}, count));
  EXPECT_FALSE(M().SendRegisterAccount({}, count));
  // Updates while the backend holds its requests complete nothing, so the first call is still the
  // only one sent.
  Pump();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(calls, 0);
  backend->hold = false;
  Pump();
  EXPECT_TRUE(registered);
  EXPECT_FALSE(M().isRequesting);
}

// Token refresh, logout and adding gold need a session. Without one they stop before anything
// reaches the backend.
TEST_F(LoginNetManagerTest, SignedOutCallsAreRefused) {
  int calls = 0;
  EXPECT_FALSE(M().SendRefreshToken([&](const auto&) { ++calls; }));
  EXPECT_FALSE(M().SendLogout([&](const auto&) { ++calls; }));
  M().AddGoldHttp(5);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(calls, 0);
}

TEST_F(LoginNetManagerTest, FailuresReachTheCallbackAsMinusOne) {
  const struct {
    const char* name;
    engine::HttpResponse response;
  } cases[] = {
      {"http 500", ScriptedAnswer(500, R"({"code":200})")},
      {"http 404", ScriptedAnswer(404, "")},
      {"not json", ScriptedAnswer(200, "<html>")},
      {"unreachable", [] {
         engine::HttpResponse r;
         r.errorKind = engine::HttpError::Unreachable;
         return r;
       }()},
      {"timed out", [] {
         engine::HttpResponse r;
         r.errorKind = engine::HttpError::TimedOut;
         return r;
       }()},
  };
  for (const auto& c : cases) {
    script.push_back(c.response);
    // Both start with values the checks would reject, so the test cannot pass unless the callback
    // ran.
    int code = 0;
    bool hasData = true;
    Net::LoginNetSendLogin r;
    r.email = "x@y.z";
    ASSERT_TRUE(M().SendLogin(r, [&](const auto& a) { code = a.code, hasData = a.dataObject.has_value(); }, true));
    Pump();
    EXPECT_EQ(code, -1) << c.name;
    EXPECT_FALSE(hasData) << c.name;
    EXPECT_FALSE(M().isLogin()) << c.name;
    // The manager takes the account from the request and keeps it although the login failed.
    EXPECT_EQ(M().account(), "x@y.z") << c.name;
    EXPECT_EQ(sent.size(), 1u) << c.name << ": no coin follow-up";
    // Emptied for each row, so that the count of one request holds for the next row too.
    sent.clear();
  }
}

TEST_F(LoginNetManagerTest, ResponseFlags) {
  const struct {
    int code;
    const char* message;
    bool reject, force, emailOrPwd;
  } cases[] = {
      {1002501, "", true, false, false},    {1002502, "m", true, false, false}, {1002503, "m", true, false, false},
      {1002203, "msg", false, true, false}, {1002203, "", false, true, false},  {400, "bad password", false, false, true},
      {200, "", false, false, false},       {200, "note", false, false, true},
  };
  for (const auto& c : cases) {
    LoginNetResponseData<Net::LoginNetBackLogin> r;
    r.code = c.code;
    r.message = c.message;
    EXPECT_EQ(r.isRejectLogin(), c.reject) << c.code;
    EXPECT_EQ(r.isForceLogin(), c.force) << c.code;
    EXPECT_EQ(r.isEmailOrPwdError(), c.emailOrPwd) << c.code << c.message;
  }
}

TEST_F(LoginNetManagerTest, OnLoginErrorOpensTheLoginDialogOnlyForAPlainError) {
  int opened = 0;
  LoginUiHooks::showLoginWithError = [&] { ++opened; };
  LoginNetResponseData<Net::LoginNetBackLogin> r;
  r.code = 1002203;
  r.message = "forced";
  M().OnLoginError({}, r);
  r.code = 1002501;
  M().OnLoginError({}, r);
  EXPECT_EQ(opened, 0);
  // The message has stayed the same since the first call, so the code alone decides that the
  // dialog opens now.
  r.code = 400;
  M().OnLoginError({}, r);
  EXPECT_EQ(opened, 1);
}

// Follows the slot numbers through three logins. Account 101 takes slot 1, the logout moves the
// current slot to 2, and account 202 takes that one. When 101 comes back, its stored slot 1
// differs from the current 2, so the client must restart in the other slot.
TEST_F(LoginNetManagerTest, SlotNumberingAndTheRestartForAnotherKnownAccount) {
  using engine::PlayerPrefs;
  bool called = false;
  ASSERT_TRUE(LoginAs("one@x", "101", &called));
  EXPECT_TRUE(called);
  EXPECT_EQ(PlayerPrefs::GetInt("101"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("cur_login_index"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("cur_login_id"), "101");
  EXPECT_EQ(M().loginToken(), "tok-101");
  EXPECT_EQ(M().liveUserId(), "L101");

  bool loggedOut = false;
  ASSERT_TRUE(M().SendLogout([&](const auto& a) { loggedOut = a.code == 200; }));
  EXPECT_TRUE(loggedOut);
  EXPECT_EQ(sent.size(), 2u) << "logout sends nothing";
  // Logging out already reserves the next number, so a new account can start there without a
  // restart.
  EXPECT_EQ(PlayerPrefs::GetInt("user_index"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("cur_login_index"), 2);
  EXPECT_FALSE(M().isLogin());

  called = false;
  ASSERT_TRUE(LoginAs("two@x", "202", &called));
  EXPECT_TRUE(called);
  EXPECT_EQ(PlayerPrefs::GetInt("202"), 2);
  EXPECT_EQ(LoginUtil::reportedRestarts, 0);

  // The first account again: slot 1 differs from the current 2.
  called = false;
  const size_t before = sent.size();
  ASSERT_TRUE(LoginAs("one@x", "101", &called));
  // The caller is not told of the success, because the restart takes the place of the normal
  // course after a login.
  EXPECT_FALSE(called);
  EXPECT_EQ(sent.size(), before + 1) << "no coin follow-up";
  EXPECT_EQ(PlayerPrefs::GetInt("cur_login_index"), 1);
  // The new slot has to be on disk before the restart, since anything only in memory would be lost
  // with the process.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnflushedChanges());
  // The restart is due after one second: half a second is not enough, and the second half sets it
  // off.
  Master::SPlayer::timer().Update(0.5f);
  EXPECT_EQ(LoginUtil::reportedRestarts, 0);
  Master::SPlayer::timer().Update(0.5f);
  EXPECT_EQ(LoginUtil::reportedRestarts, 1) << "headless: reported, not done";
  // A repeating timer would fire again here, so the count staying at 1 shows that it runs a single
  // time.
  Master::SPlayer::timer().Update(5.0f);
  EXPECT_EQ(LoginUtil::reportedRestarts, 1) << "once";
}

// The answer counts as a success for the callback, but without an id there is no key for a slot.
// So no number is stored, the client is not signed in and the coins are not asked for.
TEST_F(LoginNetManagerTest, SuccessWithoutAnAccountIdNumbersNoSlot) {
  script.push_back(ScriptedAnswer(200, R"({"code":200,"data":{"token":"t"}})"));
  bool called = false;
  ASSERT_TRUE(M().SendLogin({}, [&](const auto& a) { called = a.isSuccess(); }, true));
  Pump(3);
  EXPECT_TRUE(called);
  EXPECT_FALSE(M().isLogin());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(""));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("cur_login_index"));
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(LoginNetManagerTest, RestartRunsTheInstalledHandler) {
  int restarts = 0;
  // With a handler installed, the reset calls it at once and leaves the counter of reported
  // restarts alone. The handler refers to a local of this test, and SetUp clears it before the
  // next one.
  LoginUtil::restartHandler = [&] { ++restarts; };
  LoginUtil::ResetApp();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(LoginUtil::reportedRestarts, 0);
}

TEST_F(LoginNetManagerTest, WaitingIndicatorFollowsRequestTips) {
  int shown = 0, hidden = 0;
  LoginUiHooks::showRequestingTips = [&] { ++shown; };
  LoginUiHooks::hideRequestingTips = [&] { ++hidden; };
  script.push_back(ScriptedAnswer(200, R"({"code":1,"message":"no"})"));
  // The last argument turns the indicator off for this login. The answer is an error, so no second
  // request follows that might disturb the counts.
  ASSERT_TRUE(M().SendLogin({}, nullptr, false));
  Pump();
  EXPECT_EQ(shown, 0);
  script.push_back(ScriptedAnswer(200, R"({"code":200,"data":null})"));
  ASSERT_TRUE(M().SendGetSecureCode({}, nullptr));
  // Checked before the pump: the indicator appears when the request is sent, not when it is
  // answered. The single hide below also shows that the silent login did not hide anything.
  EXPECT_EQ(shown, 1);
  Pump();
  EXPECT_EQ(hidden, 1);
}

// The offset is in seconds and is cut to whole hours towards zero: 19800 is 5.5 hours and gives
// +5, while -34200 is -9.5 hours and gives -9. Half an hour becomes a plain 0 without a sign.
TEST_F(LoginNetManagerTest, TimeZoneText) {
  const struct {
    long offset;
    const char* text;
  } cases[] = {{5 * 3600 + 1800, "+5"}, {-3 * 3600, "-3"}, {0, "0"}, {8 * 3600, "+8"}, {-(9 * 3600 + 1800), "-9"},
               {1800, "0"}};
  for (const auto& c : cases) EXPECT_EQ(LoginNetManager::TimeZoneText(c.offset), c.text) << c.offset;
}

// Reads in binary mode, so that the search runs over the bytes as they are on disk.
std::string VaultFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(LoginNetManagerTest, RememberedPasswordIsNeverStoredInTheClear) {
  const std::string password = "Very-Secret-Pass-42";
  LoginPrefs::SetLastUserAccount("me@x");
  LoginPrefs::SetLastUserPwd(password);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  const std::string stored = engine::PlayerPrefs::GetString("user_last_password");
  // The prefix marks the protected form, so a value without it is not taken for one.
  EXPECT_TRUE(stored.starts_with("f1:")) << stored;
  EXPECT_EQ(stored.find(password), std::string::npos);
  EXPECT_EQ(LoginPrefs::GetLastUserPwd(), password);
  // Every byte written to the data directory.
  engine::PlayerPrefs::Close();
  // The store was closed just before, so its file is complete when it is searched. The walk takes
  // in whatever else lies in the directory, including the key file.
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) {
      EXPECT_EQ(VaultFileBytes(e.path()).find(password), std::string::npos) << e.path();
    }
  }
  // The key file is the user's alone.
  const auto perms = fs::status(dir / "account_key.bin").permissions();
  // A single permission bit for the group or for others is enough to fail this.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");

  // Fresh nonce each time; a changed byte or a lost key gives nothing back.
  EXPECT_NE(PasswordVault::Protect(password), PasswordVault::Protect(password));
  std::string altered = stored;
  // Position 10 lies behind the three-character prefix, so the protected data is changed and not
  // the marker. Choosing between A and B makes sure that the character really differs.
  altered[10] = altered[10] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(PasswordVault::Unprotect(altered).has_value());
  EXPECT_FALSE(PasswordVault::Unprotect(password).has_value()) << "plain text is not a stored form";
  PasswordVault::SetKeyFilePath(dir / "other_key.bin");
  // With another key file the stored value can no longer be opened, and the getter answers with an
  // empty text, the same as when nothing is remembered.
  EXPECT_EQ(LoginPrefs::GetLastUserPwd(), "");
}

TEST_F(LoginNetManagerTest, QuietLoginNeedsBothRememberedValues) {
  EXPECT_FALSE(M().QuiteLoginLastUser());
  LoginPrefs::SetLastUserAccount("me@x");
  // The account alone is not enough: the call returns false and sends nothing, so the request read
  // further down is the first one.
  EXPECT_FALSE(M().QuiteLoginLastUser());
  LoginPrefs::SetLastUserPwd("pw1");
  script.push_back(ScriptedAnswer(200, LoginAnswer("5", "t")));
  EXPECT_TRUE(M().QuiteLoginLastUser());
  // Readable without a pump, because the request reaches the backend during the call itself.
  const auto body = Net::Json::parse(sent.at(0).request.body);
  EXPECT_EQ(body["requestData"]["email"], "me@x");
  EXPECT_EQ(body["requestData"]["password"], "pw1");
}

TEST_F(LoginNetManagerTest, ResetAccountForgetsTheRememberedAccount) {
  ASSERT_TRUE(LoginAs("a@b", "9"));
  LoginPrefs::SetLastUserAccount("a@b");
  LoginPrefs::SetLastUserPwd("pw");
  M().ResetAccount();
  EXPECT_EQ(M().account(), "");
  EXPECT_FALSE(M().isLogin());
  // The fallback text tells an emptied value from a removed key: the account and password stay as
  // empty strings, while the current login id is removed altogether.
  EXPECT_EQ(engine::PlayerPrefs::GetString("user_last_account", "absent"), "");
  EXPECT_EQ(engine::PlayerPrefs::GetString("user_last_password", "absent"), "");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("cur_login_id"));
}

TEST_F(LoginNetManagerTest, DebugLogMasksPasswordsAndTokens) {
  sdk::FrameworkLogSwitch::isOn = true;
  // Marks where the log stands now, so that lines from earlier tests are not searched.
  const int64_t from = engine::Debug::NextLine();
  script.push_back(ScriptedAnswer(200, LoginAnswer("31", "Token-Secret-77")));
  // Answers the coin request that follows the login, which produces the failure line looked for
  // below.
  script.push_back(ScriptedAnswer(500, ""));
  Net::LoginNetSendLogin r;
  r.email = "log@x";
  r.password = "Pass-Secret-55";
  ASSERT_TRUE(M().SendLogin(r, nullptr, false));
  Pump(3);
  Net::LoginNetSendResetPwd reset;
  reset.newPassword = "New-Secret-66";
  script.push_back(ScriptedAnswer(200, R"({"code":200})"));
  ASSERT_TRUE(M().SendResetPwd(reset, nullptr));
  Pump();
  // The switch is shared by the whole process, so it is turned off again before the checks.
  sdk::FrameworkLogSwitch::isOn = false;
  bool sawRequest = false, sawOk = false, sawFailed = false;
  for (const auto& line : engine::Debug::Since(from)) {
    for (const char* secret : {"Pass-Secret-55", "Token-Secret-77", "New-Secret-66"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // The flags gather over the lines. Without them the test would also pass if nothing had been
    // logged at all.
    sawRequest |= line.text.starts_with("LoginNetManager:{");
    sawOk |= line.text.starts_with("LoginNetManager->OK:http://svc.test/api/hpay/sys/login, text:");
    sawFailed |= line.text.starts_with("LoginNetManager->Failed:http://svc.test/api/ss-apis/acct/v1.0/extra_user/get_coin, code:500");
  }
  EXPECT_TRUE(sawRequest);
  EXPECT_TRUE(sawOk);
  EXPECT_TRUE(sawFailed);
}

}  // namespace
}  // namespace UserLogin
