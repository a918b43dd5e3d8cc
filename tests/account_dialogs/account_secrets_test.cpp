// No secret leaves the account layer in the clear: the whole account flow through the dialogs
// (register, sign in, token refresh, quiet sign-in after a restart, sign out, forgotten
// password, reset, sign in with the new password, sign out) against our service, with every
// log switch on; then every file the game side and the service wrote is searched for the
// passwords, every token the service handed out, the shared keys, the service's private key
// and the remembered-password key, as they are, in Base64 (any alignment, both alphabets)
// and in hex.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "account/dialogs/login_net_manager_client.h"
#include "account/dialogs/login_ui_manager.h"
#include "account/login_net_manager.h"
#include "account/net/base64.h"
#include "account/password_vault.h"
#include "driven_account_game.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "sdk/framework_log_switch.h"
#include "sdk/sdk_test.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSecretsArea = "Canvas/SettingDialog/Panel/AccountArea/";
constexpr const char* kSecretsEmail = "quiet.keeper@bramble.test";
constexpr const char* kFirstSecret = "Moss-Lantern-5521";
constexpr const char* kSecondSecret = "Briar-Window-7730";

std::string HexOf(const std::string& bytes, bool upper) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The Base64 text every encoding of a longer byte string holding `bytes` contains, at each
// of the three alignments, in the standard and the URL-safe alphabet.
std::set<std::string> Base64Forms(const std::string& bytes) {
  std::set<std::string> out;
  for (size_t pad = 0; pad < 3; ++pad) {
    std::string enc = Net::Base64Encode(std::string(pad, '\0') + bytes);
    while (!enc.empty() && enc.back() == '=') enc.pop_back();
    const size_t first = (pad * 8 + 5) / 6;
    const size_t last = (pad + bytes.size()) * 8 / 6;
    if (last <= first || last - first < 8) continue;
    std::string part = enc.substr(first, last - first);
    out.insert(part);
    for (char& c : part) c = c == '+' ? '-' : c == '/' ? '_' : c;
    out.insert(part);
  }
  return out;
}

struct SecretNeedle {
  std::string what;
  std::string bytes;
};

void AddForms(std::vector<SecretNeedle>& needles, const std::string& what, const std::string& value) {
  ASSERT_FALSE(value.empty()) << what;
  needles.push_back({what + " (as is)", value});
  for (const auto& b : Base64Forms(value)) needles.push_back({what + " (Base64)", b});
  needles.push_back({what + " (hex)", HexOf(value, false)});
  needles.push_back({what + " (HEX)", HexOf(value, true)});
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AccountSecretsFlow : public drivetest::DrivenAccountGame {
 protected:
  std::string WorkDirName() const override { return "bw-account-secrets"; }
  void StartService() override {
    fs::create_directories(dir / "client");
    fs::create_directories(dir / "service");
    // Every log switch on: the SDK's need-log and test mode, the framework debug log, the
    // account client's request log; the engine log goes to a file like the game's.
    sdk::SdkTest::NeedLog = true;
    sdk::SdkTest::TestMode = true;
    sdk::FrameworkLogSwitch::isOn = true;
    engine::Debug::SetEchoToStderr(false);
    ASSERT_TRUE(engine::Debug::OpenFile((dir / "client" / "bramblewatch.log").string()));
    serviceLog = std::make_shared<std::ofstream>(dir / "service" / "service.log", std::ios::app);
    drivetest::AccountServiceSetup setup;
    setup.rsaBits = 1024;
    setup.signKey = "S3cret-s1gn!key";
    setup.aesKey = "SecretsAesKey042";
    setup.aesInitVector = "SecretsAnswerIv7";
    setup.subdir = "service";
    setup.log = [log = serviceLog](const std::string& line) { *log << line << '\n' << std::flush; };
    StartAccountService(setup);
  }
  void StopService() override {
    if (!server) return;
    StopAccountService();
    accounts.reset();
    serviceLog.reset();
  }
  void CleanUpExtras() override {
    engine::Debug::CloseFile();
    engine::Debug::SetEchoToStderr(true);
    sdk::SdkTest::NeedLog = false;
    sdk::SdkTest::TestMode = false;
    sdk::FrameworkLogSwitch::isOn = false;
  }
  bool DrawsScreenshots() const override { return false; }
  // The game's side as a start of the game builds it: the store, the account client, the
  // remembered password's key looked up again.
  void OpenClient() override {
    engine::PlayerPrefs::Open(dir / "client" / "prefs.sqlite");
    UserLogin::PasswordVault::Reset();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
  }

  // Frames until the calls in flight are answered (the service answers on its own thread;
  // no result depends on how long it takes).
  void Settle() {
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 4000 && (UserLogin::LoginNetManager::Instance().isRequesting ||
                                   engine::Http::ActiveCount() > 0);
           ++i) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      Step(40);
    }
    ASSERT_FALSE(UserLogin::LoginNetManager::Instance().isRequesting);
  }
  void KeepToken() {
    const std::string token = UserLogin::LoginNetManager::Instance().loginToken();
    ASSERT_FALSE(token.empty()) << "signed in";
    tokens.insert(token);
  }
  std::string MailedCode() {
    std::string code;
    for (const auto& m : outbox->Read()) {
      std::smatch match;
      if (m.to == kSecretsEmail && std::regex_search(m.text, match, std::regex("code is ([0-9]+)")))
        code = match[1];
    }
    return code;
  }

  std::shared_ptr<std::ofstream> serviceLog;
  std::set<std::string> tokens;
};

// The search would see a secret inside any Base64 text, whatever bytes stand around it.
TEST(AccountSecretForms, Base64OfALongerTextContainsOneOfTheForms) {
  const std::string secret = "Moss-Lantern-5521";
  const auto forms = Base64Forms(secret);
  for (const std::string before : {"", "a", "ab", "abc", "{\"password\":\""})
    for (const std::string after : {"", "x", "xy", "\"}"}) {
      std::string enc = Net::Base64Encode(before + secret + after);
      std::string url = enc;
      for (char& c : url) c = c == '+' ? '-' : c == '/' ? '_' : c;
      bool seen = false;
      for (const auto& f : forms) seen = seen || enc.find(f) != std::string::npos || url.find(f) != std::string::npos;
      EXPECT_TRUE(seen) << "[" << before << "] + secret + [" << after << "]";
    }
  EXPECT_EQ(HexOf("\x01\xab", false), "01ab");
  EXPECT_EQ(HexOf("\x01\xab", true), "01AB");
}

TEST_F(AccountSecretsFlow, NoPasswordTokenOrKeyIsWrittenAnywhere) {
  auto& client = UserLogin::LoginNetManager::Instance;
  // Register from the settings; the login dialog signs the new account in.
  Click("Canvas/Settings");
  Step(40);
  Click(std::string(kSecretsArea) + "LogGroup/SignupBtn");
  Step(40);
  const std::string reg = "RegisterDialog/RegisterDialog/";
  TypeInto(reg + "emailInput", kSecretsEmail);
  TypeInto(reg + "pwdInput", kFirstSecret);
  TypeInto(reg + "pwdConfirmInput", kFirstSecret);
  TypeInto(reg + "zipCodeInput", "10115");
  Click(reg + "signUpBtn");
  Step(40);
  Click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/confirm");
  Settle();
  KeepToken();
  // A token refresh hands out another.
  std::string refreshed;
  ASSERT_TRUE(client().SendRefreshToken([&](const auto& answer) {
    if (answer.isSuccess() && answer.dataObject) refreshed = answer.dataObject->token;
  }));
  Settle();
  ASSERT_FALSE(refreshed.empty());
  tokens.insert(refreshed);

  // The game ends and starts again: the remembered account signs in quietly.
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::Close();
  OpenClient();
  ASSERT_TRUE(client().QuiteLoginLastUser());
  Settle();
  KeepToken();

  // Sign out, forgotten password, the mailed code, the new password.
  Ask({{"op", "call"}, {"target", {{"type", "Setting"}}}, {"method", "UpdateUI"}, {"args", json::array()}});
  Click(std::string(kSecretsArea) + "UserGroup/LogoutBtn");
  Step(40);
  Click("LoginDialog/LoginDialog/forgotBtn");
  Step(40);
  TypeInto("ForgotPasswordDialog/ForgotPasswordDialog/emailInput", kSecretsEmail);
  Click("ForgotPasswordDialog/ForgotPasswordDialog/confirmBtn");
  Settle();
  const std::string code = MailedCode();
  ASSERT_FALSE(code.empty());
  const std::string reset = "ResetPasswordDialog/ResetPasswordDialog/";
  TypeInto(reset + "secureCodeInput", code);
  TypeInto(reset + "pwdInput", kSecondSecret);
  TypeInto(reset + "pwdConfirmInput", kSecondSecret);
  Click(reset + "confirmBtn");
  Settle();
  ASSERT_EQ(UserLogin::LoginPrefs::GetLastUserPwd(), kSecondSecret);

  // Sign in with the new password through the login dialog, then out again.
  Click(std::string(kSecretsArea) + "LogGroup/LoginBtn");
  Step(40);
  Click("LoginDialog/LoginDialog/loginBtn");
  Settle();
  KeepToken();
  ASSERT_TRUE(client().SendLogout([](const auto&) {}));
  Step(10);
  ASSERT_GE(tokens.size(), 4u);

  // Everything on disk as it is when the game and the service have ended.
  driver.reset();
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::Close();
  StopService();
  engine::Debug::CloseFile();

  std::vector<SecretNeedle> needles;
  AddForms(needles, "the first password", kFirstSecret);
  AddForms(needles, "the new password", kSecondSecret);
  int n = 0;
  for (const auto& t : tokens) AddForms(needles, "token " + std::to_string(++n), t);
  AddForms(needles, "SIGN_KEY", keys.shared.signKey);
  AddForms(needles, "AES_KEY", keys.shared.aesKey);
  std::string pemBody;
  std::istringstream pem(keys.privateKeyPem);
  for (std::string line; std::getline(pem, line);) {
    if (line.empty() || line.rfind("-----", 0) == 0) continue;
    pemBody += line;
    if (line.size() >= 32) needles.push_back({"the RSA private key (a PEM line)", line});
  }
  AddForms(needles, "the RSA private key (DER)", Net::Base64Decode(pemBody));
  const fs::path keyFile = dir / "client" / "account_key.bin";
  ASSERT_TRUE(fs::exists(keyFile)) << "the password was remembered under the key file";
  std::string keyText = ReadWhole(keyFile);
  while (!keyText.empty() && (keyText.back() == '\n' || keyText.back() == '\r')) keyText.pop_back();
  needles.push_back({"the remembered-password key (as stored)", keyText});
  AddForms(needles, "the remembered-password key", Net::Base64Decode(keyText));

  int files = 0;
  std::vector<std::string> found;
  bool sawLog = false, sawMail = false, sawStore = false;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path() == keyFile) continue;
    ++files;
    const std::string content = ReadWhole(entry.path());
    const std::string rel = fs::relative(entry.path(), dir).string();
    sawLog = sawLog || (rel == "client/bramblewatch.log" && content.find("LoginNetManager->OK:") != std::string::npos);
    sawMail = sawMail || (rel.rfind("service/outbox/", 0) == 0 && content.find(code) != std::string::npos);
    sawStore = sawStore || rel.rfind("service/accounts.sqlite", 0) == 0;
    for (const auto& needle : needles)
      if (content.find(needle.bytes) != std::string::npos) found.push_back(rel + ": " + needle.what);
  }
  EXPECT_TRUE(sawLog) << "the account calls were logged (the switches are on)";
  EXPECT_TRUE(sawMail) << "the code was mailed to the outbox";
  EXPECT_TRUE(sawStore) << "the service's database was searched";
  EXPECT_GE(files, 5);
  for (const auto& f : found) ADD_FAILURE() << "written out: " << f;
}

}  // namespace
