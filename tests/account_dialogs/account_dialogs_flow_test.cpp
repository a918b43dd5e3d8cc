// The account dialogs as a player meets them: the home screen's settings, typing and clicks
// through the automation driver, against our account service started on a free local port.
// With BW_WRITE_SCREENSHOTS=<dir> the dialogs' pictures are kept there (docs/screenshots).
#include <gtest/gtest.h>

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
#include "driven_account_game.h"
#include "engine/http.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "ui/groot.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kArea = "Canvas/SettingDialog/Panel/AccountArea/";
constexpr const char* kRegPath = "RegisterDialog/RegisterDialog/";
constexpr const char* kLoginPath = "LoginDialog/LoginDialog/";

class AccountDialogsFlow : public drivetest::DrivenAccountGame {
 protected:
  std::string WorkDirName() const override { return "bw-account-dialogs"; }
  void StartService() override {
    drivetest::AccountServiceSetup setup;
    setup.signKey = "D1alog-s1gn!key";
    setup.aesKey = "DialogAesKey0001";
    setup.aesInitVector = "DialogAnswerIv01";
    StartAccountService(setup);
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
