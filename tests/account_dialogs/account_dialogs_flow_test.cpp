// The account dialogs as a player meets them: the home screen's settings, typing and clicks
// through the automation driver, against our account service started on a free local port.
// With BW_WRITE_SCREENSHOTS=<dir> the dialogs' pictures are kept there (docs/screenshots).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/login_net_manager_client.h"
#include "account/dialogs/login_ui_manager.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/password_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "account/login_net_manager.h"
#include "account/net/rsa_helper.h"
#include "account/password_vault.h"
#include "app/driver.h"
#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/keyboard.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/render_screen.h"
#include "engine/scene_manager.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_top_ui_layer.h"
#include "service/account_service.h"
#include "service/service_clock.h"
#include "service/service_server.h"
#include "ui/groot.h"
#include "ui/gtween.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kArea = "Canvas/SettingDialog/Panel/AccountArea/";
constexpr const char* kRegPath = "RegisterDialog/RegisterDialog/";
constexpr const char* kLoginPath = "LoginDialog/LoginDialog/";

class AccountDialogsFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw-account-dialogs-XXXXXX";
    dir = mkdtemp(tmpl);
    StartService();

    engine::ConfigureHeadless();
    engine::Time::Reset();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::SceneManager::Reset();
    app::GameApp::RegisterComponents();
    engine::ConnectRenderToInput();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
    engine::Random::Seed(engine::RandomGenerator::kDefaultSeed);
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::SDialogManager::ResetInstance();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir / "client" / "prefs.sqlite");
    engine::PlayerPrefs::DeleteAll();
    UserLogin::PasswordVault::SetUseSecretService(false);
    UserLogin::PasswordVault::SetKeyFilePath(dir / "client" / "account_key.bin");
    UserLogin::LoginNetManager::SetServiceAddress("http://127.0.0.1:" + std::to_string(port));
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::InstallAccountDialogs();

    hooks.frame = [this](float dt) { world.Tick(dt); };
    hooks.screenshot = [this](const std::string& path) {
      engine::BuildDrawList(world, list);
      backend.Draw(list, engine::Camera::main());
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
    };
    hooks.autoplay = [](bool, bool) { return std::string(); };
    driver = std::make_unique<app::Driver>(world, hooks);
    Ask({{"op", "load"}, {"scene", "Menu"}});
    Step(2);
  }
  void TearDown() override {
    driver.reset();
    StopService();
    engine::Http::Reset();
    UserLogin::LoginUiHooks::Clear();
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::LoginNetManager::ResetInstance();
    UserLogin::LoginNetManager::ClearServiceAddress();
    Master::SDialogManager::ResetInstance();
    Master::LoginBigTips::_bigTipsList.clear();
    Master::STopUILayer::s_instance.reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    engine::PlayerPrefs::Close();
    UserLogin::PasswordVault::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartService() {
    const auto pair = Net::RSAHelper::Generate(512);
    service::ServiceKeys keys;
    keys.shared.signKey = "D1alog-s1gn!key";
    keys.shared.publicKeyRsaXml = pair.publicKeyXml;
    keys.shared.aesKey = "DialogAesKey0001";
    keys.shared.aesInitVector = "DialogAnswerIv01";
    keys.privateKeyPem = pair.privateKeyPem;
    Net::NetSettings::SetCurrent(keys.shared);
    outbox = std::make_shared<service::Outbox>(dir / "outbox");
    accounts = std::make_unique<service::AccountService>(
        std::make_unique<service::AccountStore>(
            service::OpenSqliteDb((dir / "accounts.sqlite").string())),
        outbox, keys, std::make_shared<service::SystemServiceClock>());
    server = std::make_unique<service::ServiceServer>(
        *accounts, service::ServerOptions{"127.0.0.1", 0, "", ""});
    port = server->Bind();
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server->Run(); });
  }
  void StopService() {
    if (!server) return;
    server->Stop();
    thread.join();
    server.reset();
  }

  json Ask(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
  void Click(const std::string& path) { Ask({{"op", "ui.click"}, {"path", path}}); }
  void TypeInto(const std::string& fieldPath, const std::string& text) {
    Click(fieldPath + "/input");
    Ask({{"op", "text"}, {"text", text}});
  }
  // Frames until the account call in flight is answered (the service answers on its own
  // thread, so the frames wait a little for it; no result depends on how long).
  void StepUntilAnswered() {
    for (int i = 0;
         i < 4000 && (UserLogin::LoginUIManager::isRequesting() || engine::Http::ActiveCount() > 0);
         ++i) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_FALSE(UserLogin::LoginUIManager::isRequesting()) << "the call did not complete";
  }
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    for (auto& t : Master::LoginBigTips::_bigTipsList) out.push_back(t->text());
    return out;
  }
  template <class T>
  bool Open() {
    return Master::SDialogManager::instance().HasDialog<T>();
  }
  void OpenSettings() {
    Click("Canvas/Settings");
    Step(40);
  }
  void Shot(const std::string& name) {
    const char* keep = std::getenv("BW_WRITE_SCREENSHOTS");
    const fs::path out = keep && *keep ? fs::path(keep) : dir;
    fs::create_directories(out);
    const fs::path path = out / (name + ".png");
    Ask({{"op", "screenshot"}, {"path", path.string()}});
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(path), 10000u) << "a real picture, not an empty frame";
  }
  void Register(const std::string& email, const std::string& password) {
    TypeInto(std::string(kRegPath) + "emailInput", email);
    TypeInto(std::string(kRegPath) + "pwdInput", password);
    TypeInto(std::string(kRegPath) + "pwdConfirmInput", password);
    TypeInto(std::string(kRegPath) + "zipCodeInput", "10115");
    Click(std::string(kRegPath) + "signUpBtn");
    Step(40);
    ASSERT_TRUE(Open<UserLogin::RegisterEmailConfirmDialog>());
    Click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/confirm");
  }

  fs::path dir;
  std::shared_ptr<service::Outbox> outbox;
  std::unique_ptr<service::AccountService> accounts;
  std::unique_ptr<service::ServiceServer> server;
  std::thread thread;
  int port = 0;

  engine::World world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

TEST_F(AccountDialogsFlow, RegisterSignInAndOutFromTheSettings) {
  OpenSettings();
  EXPECT_TRUE(world.Find("Canvas/SettingDialog/Panel/AccountArea/LogGroup")->activeSelf());
  Click(std::string(kArea) + "LogGroup/SignupBtn");
  Step(40);
  ASSERT_TRUE(Open<UserLogin::RegisterDialog>());
  Shot("account_register");
  Register("ana.silva@example.org", "secret-77");
  // The call is in flight: the waiting indicator covers the screen and takes no touches.
  ASSERT_NE(UserLogin::LoginUIManager::requestingTips(), nullptr);
  EXPECT_FALSE(ui::GRoot::inst()->touchable());
  Shot("account_requesting");
  StepUntilAnswered();
  // Registered: the login dialog signs the new account in by itself.
  EXPECT_FALSE(Open<UserLogin::RegisterDialog>());
  StepUntilAnswered();
  Step(2);
  StepUntilAnswered();  // the coin follow-up of a login
  EXPECT_EQ(UserLogin::LoginUIManager::requestingTips(), nullptr);
  EXPECT_TRUE(ui::GRoot::inst()->touchable());
  EXPECT_TRUE(UserLogin::LoginNetManager::Instance().isLogin());
  EXPECT_FALSE(Open<UserLogin::LoginDialog>());
  EXPECT_EQ(Ask({{"op", "prefs.get"}, {"key", "user_last_account"}})["value"],
            "ana.silva@example.org");
  EXPECT_NE(Ask({{"op", "prefs.get"}, {"key", "user_last_password"}})["value"], "secret-77");

  // The settings show the account and sign it out.
  Step(60);
  Ask({{"op", "call"},
       {"target", {{"type", "Setting"}}},
       {"method", "UpdateUI"},
       {"args", json::array()}});
  EXPECT_TRUE(world.Find("Canvas/SettingDialog/Panel/AccountArea/UserGroup")->activeSelf());
  EXPECT_FALSE(world.Find("Canvas/SettingDialog/Panel/AccountArea/LogGroup")->activeSelf());
  Shot("account_settings_signed_in");
  Click(std::string(kArea) + "UserGroup/LogoutBtn");
  EXPECT_FALSE(UserLogin::LoginNetManager::Instance().isLogin());
  EXPECT_EQ(Tips().back(), "Logout Successful");
  EXPECT_TRUE(Open<UserLogin::LoginDialog>());
  EXPECT_TRUE(world.Find("Canvas/SettingDialog/Panel/AccountArea/LogGroup")->activeSelf());

  // Signing in again through the login dialog opened here redraws the area when it closes.
  Step(40);
  TypeInto(std::string(kLoginPath) + "emailInput", "ana.silva@example.org");
  TypeInto(std::string(kLoginPath) + "pwdInput", "wrong-pass");
  Click(std::string(kLoginPath) + "loginBtn");
  StepUntilAnswered();
  Step(40);
  // Refused: the dialog is open again with both fields marked.
  ASSERT_TRUE(Open<UserLogin::LoginDialog>());
  auto* login = Master::SDialogManager::instance().GetDialog<UserLogin::LoginDialog>();
  EXPECT_TRUE(
      UserLogin::LoginUIManager::IsControllerPage(login->inputItem._emailInputCom, "state", "no"));
  EXPECT_TRUE(
      UserLogin::LoginUIManager::IsControllerPage(login->inputItem._pwdInputCom, "state", "no"));
  Shot("account_login_refused");
  Ask({{"op", "call"},
       {"target", {{"type", "Setting"}}},
       {"method", "Btn_Login"},
       {"args", json::array()}});
  Click(std::string(kLoginPath) + "pwdInput/input");
  Ask({{"op", "key"}, {"key", "A"}, {"mods", {"ctrl"}}});
  Ask({{"op", "text"}, {"text", "secret-77"}});
  Step(40);
  UserLogin::LoginUtil::reportedRestarts = 0;
  Click(std::string(kLoginPath) + "loginBtn");
  StepUntilAnswered();
  // The account signed in again under another slot than the current one (the sign-out moved
  // to the next): the client switches back to its slot and restarts the game for it instead
  // of answering, so the dialog stays.
  EXPECT_TRUE(UserLogin::LoginNetManager::Instance().isLogin());
  EXPECT_EQ(Ask({{"op", "prefs.get"}, {"key", "cur_login_index"}})["value"], 1);
  // Closing the login dialog opened here redraws the account area.
  ASSERT_TRUE(Open<UserLogin::LoginDialog>());
  Step(40);  // the waiting indicator's dimming fades out
  Click(std::string(kLoginPath) + "closeBtn");
  EXPECT_TRUE(world.Find("Canvas/SettingDialog/Panel/AccountArea/UserGroup")->activeSelf());
  EXPECT_FALSE(world.Find("Canvas/SettingDialog/Panel/AccountArea/LogGroup")->activeSelf());
}

TEST_F(AccountDialogsFlow,
       ADuplicateRegistrationShowsTheServiceMessageAndALostServiceTheNoNetworkDialog) {
  OpenSettings();
  Click(std::string(kArea) + "LogGroup/SignupBtn");
  Step(40);
  Register("bo@example.org", "secret-88");
  StepUntilAnswered();
  StepUntilAnswered();
  Step(2);
  StepUntilAnswered();
  ASSERT_TRUE(UserLogin::LoginNetManager::Instance().isLogin());
  // A second registration of the same e-mail: the service's message behind the prefix.
  Master::LoginBigTips::_bigTipsList.clear();
  UserLogin::LoginUIManager::OpenDialog<UserLogin::RegisterDialog>();
  Step(40);
  Register("bo@example.org", "secret-88");
  StepUntilAnswered();
  ASSERT_FALSE(Tips().empty());
  EXPECT_EQ(Tips().back().rfind("Register Error:", 0), 0u) << Tips().back();
  EXPECT_GT(Tips().back().size(), std::string("Register Error:").size());
  EXPECT_TRUE(Open<UserLogin::RegisterDialog>());
  Step(20);
  Shot("account_register_error");

  // The service goes away: no message, so the no-network dialog; the form keeps its text.
  StopService();
  Step(80);
  Click(std::string(kRegPath) + "signUpBtn");
  Step(40);
  Click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/confirm");
  StepUntilAnswered();
  Step(40);
  EXPECT_TRUE(Open<UserLogin::NoNetWorkDialog>());
  EXPECT_TRUE(Open<UserLogin::RegisterDialog>());
  Shot("account_no_network");
  Click("NoNetWorkDialog/NoNetWorkDialog/ok");
  EXPECT_FALSE(Open<UserLogin::NoNetWorkDialog>());
}

TEST_F(AccountDialogsFlow, ForgottenPasswordMailsACodeThatSetsTheNewPassword) {
  OpenSettings();
  Click(std::string(kArea) + "LogGroup/SignupBtn");
  Step(40);
  Register("cy@example.org", "old-secret");
  StepUntilAnswered();
  StepUntilAnswered();
  Step(2);
  StepUntilAnswered();
  Click(std::string(kArea) + "UserGroup/LogoutBtn");
  Step(40);
  ASSERT_TRUE(Open<UserLogin::LoginDialog>());
  Shot("account_login");
  Click(std::string(kLoginPath) + "forgotBtn");
  Step(40);
  ASSERT_TRUE(Open<UserLogin::ForgotPasswordDialog>());
  TypeInto("ForgotPasswordDialog/ForgotPasswordDialog/emailInput", "cy@example.org");
  Shot("account_forgot_password");
  Click("ForgotPasswordDialog/ForgotPasswordDialog/confirmBtn");
  StepUntilAnswered();
  Step(40);
  ASSERT_TRUE(Open<UserLogin::ResetPasswordDialog>());
  EXPECT_EQ(Tips().back(), "Send Secure Code Successful");
  std::string code;
  for (const auto& m : outbox->Read()) {
    std::smatch match;
    if (m.to == "cy@example.org" &&
        std::regex_search(m.text, match, std::regex("code is ([0-9]+)")))
      code = match[1];
  }
  ASSERT_FALSE(code.empty());
  const std::string kReset = "ResetPasswordDialog/ResetPasswordDialog/";
  // A wrong code first: the service's message, and the code field marked.
  TypeInto(kReset + "secureCodeInput", code == "000000" ? "111111" : "000000");
  TypeInto(kReset + "pwdInput", "new-secret");
  TypeInto(kReset + "pwdConfirmInput", "new-secret");
  Click(kReset + "confirmBtn");
  StepUntilAnswered();
  Step(40);
  EXPECT_EQ(Tips().back().rfind("Error:", 0), 0u) << Tips().back();
  Shot("account_reset_password");
  Click(kReset + "secureCodeInput/input");
  Ask({{"op", "key"}, {"key", "A"}, {"mods", {"ctrl"}}});
  Ask({{"op", "text"}, {"text", code}});
  Click(kReset + "confirmBtn");
  StepUntilAnswered();
  Step(40);
  EXPECT_FALSE(Open<UserLogin::ResetPasswordDialog>());
  EXPECT_EQ(UserLogin::LoginPrefs::GetLastUserPwd(), "new-secret");
  // The new password signs in.
  Net::LoginNetSendLogin send;
  send.email = "cy@example.org";
  send.password = "new-secret";
  ASSERT_TRUE(UserLogin::LoginNetManager::Instance().SendLogin(
      send, [](const auto&) {}, true));
  StepUntilAnswered();
  EXPECT_TRUE(UserLogin::LoginNetManager::Instance().isLogin());
}

}  // namespace
