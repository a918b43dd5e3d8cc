// The account dialogs in the game's languages: their texts come from the language table
// (content/tables/language_config.json) as the rest of the game's, at opening and on every
// switch while they are open, including the texts the dialogs write themselves.
#include <gtest/gtest.h>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/password_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "engine/content.h"
#include "engine/keyboard.h"
#include "engine/prefs_store.h"
#include "engine/render_screen.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "dialog_kit_fixture.h"
#include "fake_login_client.h"
#include "framework/language_mgr.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog.h"
#include "framework/s_player.h"
#include "framework/s_top_ui_layer.h"
#include "ui/groot.h"
#include "ui/gtext_input.h"
#include "ui/gtween.h"
#include "ui/ui_automation.h"
#include "ui/ui_package.h"

namespace dialogs_test {
namespace {

using Master::LanguageMgr;
using UserLogin::LoginUIManager;

// Opens the account dialogs in a live widget tree, switches the language and reads the displayed
// texts back by path from the root. Each test starts with empty preferences and a reset language
// manager whose system language reads as English. An opened dialog reaches the manager through the
// static observer hook on SDialog, which the fixture replaces before a test and puts back
// afterwards. From there SetCurLanguageKey alone must bring new texts to the screen, and the
// checks follow it directly. The tests share the inherited root and fake client.
class LoginLanguageTest : public DialogKitTest {
 protected:
  void ResetExtras() override {
    // The store and the language manager are static, so a language chosen or saved by an earlier
    // test would otherwise carry over into this one.
    engine::PlayerPrefs::DeleteAll();
    LanguageMgr::Reset();
    LanguageMgr::sysLanguageCode = [] { return std::string(); };  // English
    // Saved before the next statement overwrites it; the other way round, the lambda itself would
    // be saved and would stay installed for later tests.
    savedObserverHook = Master::SDialog::AddLanguageObserver;
    Master::SDialog::AddLanguageObserver = [](ui::GComponent* content, bool isMainScene) {
      LanguageMgr::AddObserver(content, isMainScene);
    };
  }
  void CleanUpExtras() override {
    // The hook is static and outlives this fixture, so the previous one has to be put back by
    // hand.
    Master::SDialog::AddLanguageObserver = savedObserverHook;
    LanguageMgr::sysLanguageCode = nullptr;
    LanguageMgr::Reset();
    engine::PlayerPrefs::DeleteAll();
  }
  // The path is looked up anew on each call, so no pointer is kept across a switch. A missing
  // object records a failure and yields a placeholder, which lets the test go on without
  // dereferencing null.
  std::string TextAt(const std::string& path) {
    ui::GObject* o = ui::FindByPath(*root, path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->text() : "<missing>";
  }
  // A prompt is separate from the field's text(), hence its own reader. dynamic_cast gives null
  // for a missing object and for one of another type, so both fail here.
  std::string PromptAt(const std::string& path) {
    auto* input = dynamic_cast<ui::GTextInput*>(ui::FindByPath(*root, path));
    EXPECT_NE(input, nullptr) << path;
    return input ? input->promptText : "<missing>";
  }

  const std::string kLogin = "LoginDialog/LoginDialog/";
  const std::string kReg = "RegisterDialog/RegisterDialog/";
  std::function<void(ui::GComponent*, bool)> savedObserverHook;
};

TEST_F(LoginLanguageTest, AnOpenDialogFollowsEachSwitch) {
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  EXPECT_EQ(TextAt(kLogin + "titleText"), "Sign in");
  EXPECT_EQ(TextAt(kLogin + "loginBtn/title"), "Sign in");
  EXPECT_EQ(PromptAt(kLogin + "emailInput/input"), "E-mail address");

  // No frame runs between the switch and the checks: the new texts must be in place when
  // SetCurLanguageKey returns.
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(TextAt(kLogin + "titleText"), "Đăng nhập");
  EXPECT_EQ(TextAt(kLogin + "loginBtn/title"), "Đăng nhập");
  EXPECT_EQ(TextAt(kLogin + "forgotBtn/title"), "Quên mật khẩu?");
  EXPECT_EQ(TextAt(kLogin + "createBtn/title"), "Tạo tài khoản");
  EXPECT_EQ(PromptAt(kLogin + "emailInput/input"), "Địa chỉ e-mail");
  EXPECT_EQ(PromptAt(kLogin + "pwdInput/input"), "Mật khẩu (từ 6 ký tự)");
  // No password has been typed, so this message must be translated even though no input called for
  // it.
  EXPECT_EQ(TextAt(kLogin + "pwdErrorTips"), "Ít nhất 6 ký tự.");

  // Going back catches a translation that works only once, starting from the initial English.
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(TextAt(kLogin + "titleText"), "Sign in");
  EXPECT_EQ(TextAt(kLogin + "forgotBtn/title"), "Forgot password?");
  EXPECT_EQ(PromptAt(kLogin + "emailInput/input"), "E-mail address");
}

// Each dialog opened while Vietnamese is chosen shows it at once.
template <class Dialog>
void OpenInVietnamese(const std::string& path, const std::string& vi,
                      std::vector<std::any> args = {}) {
  // The text is read without running a frame, so it must already be Vietnamese when OpenDialog
  // returns.
  Dialog::OpenDialog(std::move(args));
  ui::GObject* o = ui::FindByPath(*ui::GRoot::inst(), path);
  // A failed ASSERT leaves only this helper; the calling test goes on with the next dialog.
  ASSERT_NE(o, nullptr) << path;
  EXPECT_EQ(o->text(), vi) << path;
  // Closing lets the next call start from a new opening, even when it names the same dialog class
  // again.
  Master::SDialogManager::instance().CloseAllDialog();
}

TEST_F(LoginLanguageTest, EveryDialogOpensInTheChosenLanguage) {
  LanguageMgr::SetCurLanguageKey("vi");
  OpenInVietnamese<UserLogin::RegisterDialog>(kReg + "titleText", "Tạo tài khoản của bạn");
  OpenInVietnamese<UserLogin::RegisterDialog>(kReg + "signUpBtn/title", "Đăng ký");
  OpenInVietnamese<UserLogin::RegisterDialog>(kReg + "zipCodeText", "Mã bưu chính: năm chữ số");
  // The address is wrapped as a std::string on purpose: std::any would keep a bare literal as
  // const char*, which is a different type to any_cast.
  OpenInVietnamese<UserLogin::RegisterEmailConfirmDialog>(
      "RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/hint",
      "Chúng tôi sẽ gửi thư tài khoản tới:", {std::any(std::string("a@b.c"))});
  OpenInVietnamese<UserLogin::RegisterGuideDialog>("RegisterGuideDialog/RegisterGuideDialog/titleText",
                                                   "Giữ tiến trình của bạn");
  OpenInVietnamese<UserLogin::ForgotPasswordDialog>(
      "ForgotPasswordDialog/ForgotPasswordDialog/confirmBtn/title", "Gửi mã");
  OpenInVietnamese<UserLogin::ResetPasswordDialog>(
      "ResetPasswordDialog/ResetPasswordDialog/titleText", "Đặt mật khẩu mới", {std::any(std::string("a@b.c"))});
  OpenInVietnamese<UserLogin::NoNetWorkDialog>("NoNetWorkDialog/NoNetWorkDialog/message",
                                               "Không kết nối được mạng. Hãy kiểm tra kết nối rồi thử lại.");
  OpenInVietnamese<UserLogin::LoginRejectDialog>("LoginRejectDialog/LoginRejectDialog/titleText",
                                                 "Đăng nhập bị từ chối");
  OpenInVietnamese<UserLogin::LoginTestDialog>("LoginTestDialog/LoginTestDialog/logoutBtn/title", "Đăng xuất");
  // The waiting indicator, opened outside the dialog manager.
  LoginUIManager::ShowRequestingTips();
  // Stops the test before the next line would dereference a null indicator.
  ASSERT_NE(LoginUIManager::requestingTips(), nullptr);
  EXPECT_EQ(LoginUIManager::requestingTips()->contentPane()->GetChild("text")->text(), "Đang kết nối...");
  LoginUIManager::HideRequestingTips();
}

TEST_F(LoginLanguageTest, TheTermsKeepTheirLinksAndTheGameNameInEitherLanguage) {
  UserLogin::RegisterDialog::OpenDialog();
  Run(0.5f);
  const std::string en = TextAt(kReg + "privateText");
  EXPECT_NE(en.find("[url=l3]"), std::string::npos) << en;
  EXPECT_NE(en.find("of Bramblewatch."), std::string::npos) << en;
  LanguageMgr::SetCurLanguageKey("vi");
  const std::string vi = TextAt(kReg + "privateText");
  EXPECT_NE(vi.find("điều khoản sử dụng"), std::string::npos) << vi;
  // Only the presence of each link is checked, not its position, because a translation may order
  // the sentence differently.
  for (const char* link : {"[url=l1]", "[url=l2]", "[url=l3]"}) EXPECT_NE(vi.find(link), std::string::npos) << vi;
  EXPECT_NE(vi.find("của Bramblewatch."), std::string::npos) << vi;
  EXPECT_EQ(vi.find('{'), std::string::npos) << "the game's name is filled in: " << vi;
  Master::SDialogManager::instance().CloseAllDialog();
  UserLogin::LoginRejectDialog::OpenDialog();
  const std::string reject = TextAt("LoginRejectDialog/LoginRejectDialog/message");
  // rfind with start 0 can match only at the very beginning, so a result of 0 means the message
  // starts with this sentence. The language is still Vietnamese from the switch above.
  EXPECT_EQ(reject.rfind("Tài khoản này không thể đăng nhập.", 0), 0u) << reject;
  EXPECT_NE(reject.find("[url=l1]"), std::string::npos) << reject;
}

TEST_F(LoginLanguageTest, TextsTheDialogsWriteThemselvesFollowToo) {
  // The sign-up form's link text, written when the dialog opens.
  UserLogin::RegisterDialog::OpenDialog();
  Run(0.5f);
  EXPECT_EQ(TextAt(kReg + "loginBtn/n41"), "Already have an account?");
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(TextAt(kReg + "loginBtn/n41"), "Đã có tài khoản?");

  // The e-mail rule's message, chosen as the player leaves the field.
  Click(kReg + "emailInput/input");
  // The leading space is what breaks the rule: registration refuses spaces before it looks at the
  // rest of the address.
  engine::Keyboard::TextInput(" ana@example.org");
  // Taking the focus away ends the editing, and that is when the rule is applied and its message
  // chosen.
  root->SetFocus(nullptr);
  EXPECT_EQ(TextAt(kReg + "emailErrorTips"), "E-mail sai định dạng. Không được có dấu cách.");
  // Nothing is typed again, so the message already on show must change language by itself and
  // still be the one about spaces.
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(TextAt(kReg + "emailErrorTips"), "Invalid email format. No spaces allowed.");
  EXPECT_EQ(TextAt(kReg + "loginBtn/n41"), "Already have an account?");
}

TEST_F(LoginLanguageTest, TipsAndErrorPrefixesAreTranslated) {
  LanguageMgr::SetCurLanguageKey("vi");
  // The test types nothing, so the form's account and password have to come from here, set before
  // the dialog opens. "secret1" has seven characters and passes the minimum of six.
  client.prefs = {{"account", "ana@example.org"}, {"pwd", "secret1"}};
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  Click(kLogin + "loginBtn");
  client.Answer(200);
  // back() on an empty list is undefined, so the test must stop here if no tip was shown.
  ASSERT_FALSE(Master::LoginBigTips::_bigTipsList.empty());
  EXPECT_EQ(Master::LoginBigTips::_bigTipsList.back()->text(), "Đăng nhập thành công");
  // A service message keeps its own words behind the translated prefix.
  UserLogin::ShowAccountError("Register Error:", "This email is already registered.");
  EXPECT_EQ(Master::LoginBigTips::_bigTipsList.back()->text(), "Lỗi đăng ký: This email is already registered.");
}

}  // namespace
}  // namespace dialogs_test
