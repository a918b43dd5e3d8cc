// The account dialogs on the real "UserLogin" package, with the kit's own touches and typing,
// against a stand-in client that answers when the test says so.
#include <gtest/gtest.h>

#include "account/dialogs/dialog_mask.h"
#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/password_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "engine/content.h"
#include "engine/keyboard.h"
#include "engine/render_screen.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/world.h"
#include "dialog_kit_fixture.h"
#include "fake_login_client.h"
#include "framework/login_big_tips.h"
#include "framework/s_player.h"
#include "framework/s_top_ui_layer.h"
#include "sdk/bridge/default_proxy.h"
#include "sdk/bridge/mgr.h"
#include "ui/controller.h"
#include "ui/groot.h"
#include "ui/gtext_input.h"
#include "ui/gtween.h"
#include "ui/transition.h"
#include "ui/ui_automation.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace dialogs_test {
namespace {

using UserLogin::LoginUIManager;

// The tests act through Click and Type, let time pass with Run, and decide with client.Answer when
// and how a pending request ends. Until that call the request stays open, which lets a test look
// at the waiting indicator in between.
class AccountDialogsTest : public DialogKitTest {
 protected:
  Master::SDialogManager& M() { return Master::SDialogManager::instance(); }
  // State and Shown allow for a null result; tests that use the object directly need the path to
  // exist.
  ui::GObject* At(const std::string& path) { return ui::FindByPath(*root, path); }
  // Touches the field's input and types as a keyboard would.
  void Type(const std::string& fieldPath, const std::string& text) {
    // The editable part is a child named input inside the field's component. New text is added to
    // what the field already holds: typing 123 and later 4 gives 1234 in the reset test.
    Click(fieldPath + "/input");
    engine::Keyboard::TextInput(text);
  }
  // Fields are checked when they lose the focus, so call this before reading State or an error
  // text that depends on the check.
  void Leave() { root->SetFocus(nullptr); }
  // Gives null when the path leads to nothing or to an object that is not a text input.
  ui::GTextInput* Input(const std::string& fieldPath) {
    return dynamic_cast<ui::GTextInput*>(At(fieldPath + "/input"));
  }
  std::string State(const std::string& fieldPath) {
    auto* com = At(fieldPath) ? At(fieldPath)->asCom() : nullptr;
    ui::Controller* c = com ? com->GetController("state") : nullptr;
    return c ? c->selectedPage() : "<none>";
  }
  // Looks at the object's own visible flag. A missing object counts as not shown, so keep the
  // paths used in negative checks in step with the package.
  bool Shown(const std::string& path) {
    ui::GObject* o = At(path);
    return o && o->visible();
  }
  // Copies the texts in list order; the tests read the latest message with back().
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    for (auto& t : Master::LoginBigTips::_bigTipsList) out.push_back(t->text());
    return out;
  }
  // Opens the registration dialog with a complete, valid form.
  void FillRegistration(const std::string& email = "ana@example.org") {
    // The half second lets the dialog open before it is touched. The agreement is left alone
    // because it starts out accepted.
    UserLogin::RegisterDialog::OpenDialog();
    Run(0.5f);
    Type(kReg + "/emailInput", email);
    Type(kReg + "/pwdInput", "secret1");
    Type(kReg + "/pwdConfirmInput", "secret1");
    Type(kReg + "/zipCodeInput", "12345");
    // Takes the focus from the zip code too, so that the last field is checked like the others.
    Leave();
  }
  void ConfirmMail() {
    Run(0.5f);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with its next line.
    ASSERT_TRUE(UserLogin::RegisterEmailConfirmDialog::isShowing());
    Click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/confirm");
  }

  const std::string kLogin = "LoginDialog/LoginDialog";
  const std::string kReg = "RegisterDialog/RegisterDialog";
};

// Runs one dialog type through opening and closing. The component name only labels failure
// messages, while someChild must exist in the content pane, which shows that the expected
// component was built. A failed ASSERT ends this call alone, so the remaining dialog types are
// still tried.
template <class T>
void OpenAndCloseThroughTheManager(const char* component, const char* someChild) {
  T* d = T::OpenDialog();
  ASSERT_NE(d, nullptr) << component;
  EXPECT_TRUE(T::isShowing()) << component;
  ASSERT_NE(d->contentPane(), nullptr) << component;
  EXPECT_NE(d->contentPane()->GetChild(someChild), nullptr) << component << "/" << someChild;
  d->Close();
  EXPECT_FALSE(T::isShowing()) << component;
}

TEST_F(AccountDialogsTest, EveryDialogOpensAndClosesThroughTheManager) {
  OpenAndCloseThroughTheManager<UserLogin::LoginDialog>("登录界面", "loginBtn");
  OpenAndCloseThroughTheManager<UserLogin::RegisterDialog>("注册界面", "signUpBtn");
  OpenAndCloseThroughTheManager<UserLogin::RegisterEmailConfirmDialog>("邮箱确认弹窗", "confirm");
  OpenAndCloseThroughTheManager<UserLogin::RegisterGuideDialog>("注册引导", "signUpBtn");
  OpenAndCloseThroughTheManager<UserLogin::ForgotPasswordDialog>("找回密码界面", "confirmBtn");
  OpenAndCloseThroughTheManager<UserLogin::ResetPasswordDialog>("重置密码界面", "secureCodeInput");
  OpenAndCloseThroughTheManager<UserLogin::NoNetWorkDialog>("无网络界面", "ok");
  OpenAndCloseThroughTheManager<UserLogin::LoginRejectDialog>("拒绝登陆", "message");
  OpenAndCloseThroughTheManager<UserLogin::LoginTestDialog>("登出界面", "logoutBtn");
  OpenAndCloseThroughTheManager<UserLogin::TestDialo>("测试页", "closeBtn");
  Run(1);
  // After this last step the manager must hold no dialog, and the root must have no children left
  // over from any of the ten.
  EXPECT_FALSE(M().hasAnyDialog());
  EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(AccountDialogsTest, TheWaitingIndicatorBlocksTouchesAndStaysOutOfTheManager) {
  LoginUIManager::ShowRequestingTips();
  ASSERT_NE(LoginUIManager::requestingTips(), nullptr);
  auto* shown = LoginUIManager::requestingTips();
  LoginUIManager::ShowRequestingTips();  // a second request keeps the one indicator
  EXPECT_EQ(LoginUIManager::requestingTips(), shown);
  // Touches are blocked by switching off the whole root, so a show without a later hide would
  // leave every dialog unusable.
  EXPECT_FALSE(root->touchable());
  EXPECT_FALSE(M().hasAnyDialog());
  EXPECT_EQ(shown->contentPane()->GetChild("spinner") != nullptr, true);
  // One hide ends two shows: the calls are not counted, and the root takes touches again at once.
  LoginUIManager::HideRequestingTips();
  EXPECT_EQ(LoginUIManager::requestingTips(), nullptr);
  EXPECT_TRUE(root->touchable());
  LoginUIManager::HideRequestingTips();  // nothing shown: nothing to do
  EXPECT_TRUE(root->touchable());
}

TEST_F(AccountDialogsTest, SpacesOnlyAreClearedGreyAndWrongWhenTheFieldIsLeft) {
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  // An empty field is drawn at GRAY_ALPHA. Spaces alone do not change that while typing; they are
  // removed, and the field marked, when the focus goes.
  EXPECT_FLOAT_EQ(Input(kLogin + "/emailInput")->alpha(), LoginUIManager::GRAY_ALPHA);
  Type(kLogin + "/emailInput", "   ");
  EXPECT_FLOAT_EQ(Input(kLogin + "/emailInput")->alpha(), LoginUIManager::GRAY_ALPHA);
  Leave();
  EXPECT_EQ(Input(kLogin + "/emailInput")->text(), "");
  EXPECT_EQ(State(kLogin + "/emailInput"), "no");
  EXPECT_TRUE(Shown(kLogin + "/emailErrorTips"));
  EXPECT_EQ(At(kLogin + "/emailErrorTips")->text(), "Invalid email address.");
  // Back in the field the mark goes; typed text is shown at full opacity.
  Type(kLogin + "/emailInput", "a");
  EXPECT_EQ(State(kLogin + "/emailInput"), "ok");
  EXPECT_FALSE(Shown(kLogin + "/emailErrorTips"));
  EXPECT_FLOAT_EQ(Input(kLogin + "/emailInput")->alpha(), 1);
  // Leaving a field by submitting checks it as well.
  Type(kLogin + "/pwdInput", "12345");
  // Return triggers the same check as losing the focus. The five characters 12345 are refused,
  // whereas the seven of secret1 pass in other tests.
  engine::Keyboard::KeyDown("Return");
  EXPECT_EQ(State(kLogin + "/pwdInput"), "no");
  EXPECT_TRUE(Shown(kLogin + "/pwdErrorTips"));
}

TEST_F(AccountDialogsTest, RegistrationRefusesSpacesWithItsOwnMessage) {
  UserLogin::RegisterDialog::OpenDialog();
  Run(0.5f);
  // A single leading space is enough to refuse an otherwise valid address, and the text differs
  // from the login dialog's "Invalid email address."
  Type(kReg + "/emailInput", " ana@example.org");
  Leave();
  EXPECT_EQ(State(kReg + "/emailInput"), "no");
  EXPECT_EQ(At(kReg + "/emailErrorTips")->text(), "Invalid email format. No spaces allowed.");
  // The confirmation must match the password.
  Type(kReg + "/pwdInput", "secret1");
  Type(kReg + "/pwdConfirmInput", "secret2");
  Leave();
  EXPECT_EQ(State(kReg + "/pwdConfirmInput"), "no");
  EXPECT_TRUE(Shown(kReg + "/pwdConfirmErrorTips"));
}

TEST_F(AccountDialogsTest, ASubmitMarksEveryFailingFieldAndSendsNothing) {
  UserLogin::RegisterDialog::OpenDialog();
  Run(0.5f);
  // No field has been entered, so the marks below come from the submit itself, which checks all
  // four fields instead of stopping at the first failure.
  Click(kReg + "/signUpBtn");
  for (const char* f : {"emailInput", "pwdInput", "pwdConfirmInput", "zipCodeInput"})
    EXPECT_EQ(State(kReg + "/" + f), "no") << f;
  for (const char* t :
       {"emailErrorTips", "pwdErrorTips", "pwdConfirmErrorTips", "zipCodeErrorTips"})
    EXPECT_TRUE(Shown(kReg + "/" + t)) << t;
  EXPECT_FALSE(UserLogin::RegisterEmailConfirmDialog::isShowing());
  EXPECT_TRUE(client.calls.empty());
}

TEST_F(AccountDialogsTest, WithTheAgreementOffASubmitShakesAndSendsNothing) {
  // The form is complete and valid, so the agreement is the one thing that can hold the submit
  // back.
  FillRegistration();
  auto* agree = At(kReg + "/agreeBtn")->asCom();
  // The agreement starts accepted, so this first click turns it off and the later one turns it on
  // again.
  Click(kReg + "/agreeBtn");
  EXPECT_EQ(agree->GetController("switch")->selectedPage(), "off");
  EXPECT_EQ(At(kReg)->asCom()->GetController("agree")->selectedPage(), "no");
  Click(kReg + "/signUpBtn");
  EXPECT_TRUE(agree->GetTransition("shake")->playing());
  EXPECT_FALSE(UserLogin::RegisterEmailConfirmDialog::isShowing());
  EXPECT_TRUE(client.calls.empty());
  // Accepting again lets the form through to the mail confirmation.
  Click(kReg + "/agreeBtn");
  Click(kReg + "/signUpBtn");
  EXPECT_TRUE(UserLogin::RegisterEmailConfirmDialog::isShowing());
}

// Runs one form through three submits: a refusal with a message, no answer, and success. Each has
// its own way out: a tip, the no-network dialog, and the login that follows by itself.
TEST_F(AccountDialogsTest, RegistrationShowsServiceErrorsAndALostNetworkThenSignsIn) {
  std::map<std::string, std::string> registered;
  UserLogin::RegisterDialog::OpenDialog(
      {std::any(UserLogin::RegisterDialog::SuccessCallback(
           [&](const std::map<std::string, std::string>& d) { registered = d; })),
       std::any(false)});
  // This opens the dialog a second time, without arguments. The callback given above is still the
  // one called at the end, so opening a dialog that is already open must not replace its
  // arguments.
  FillRegistration();
  Click(kReg + "/signUpBtn");
  EXPECT_EQ(At("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/email")->text(),
            "ana@example.org");
  EXPECT_TRUE(client.calls.empty());  // nothing is sent before the mail is confirmed
  ConfirmMail();
  ASSERT_EQ(client.calls, std::vector<std::string>{"register ana@example.org"});
  EXPECT_EQ(client.registers[0].zipCode, "12345");
  EXPECT_EQ(client.registers[0].password, "secret1");
  // The request is pending until client.Answer, and the indicator blocks touches for that whole
  // time.
  EXPECT_NE(LoginUIManager::requestingTips(), nullptr);
  EXPECT_FALSE(root->touchable());
  // A code with a message goes into a tip, placed directly behind the prefix, and the form stays
  // open for another try.
  client.Answer(1002001, "This e-mail is registered already.");
  EXPECT_EQ(LoginUIManager::requestingTips(), nullptr);
  EXPECT_TRUE(root->touchable());
  EXPECT_EQ(Tips(), std::vector<std::string>{"Register Error:This e-mail is registered already."});
  EXPECT_TRUE(UserLogin::RegisterDialog::isShowing());

  // No answer at all: the no-network dialog, and the form stays as typed.
  Run(1.2f);
  Click(kReg + "/signUpBtn");
  ConfirmMail();
  // Code -1 without a message stands for no usable answer, so no tip is made and the no-network
  // dialog opens instead.
  client.Answer(-1);
  EXPECT_TRUE(UserLogin::NoNetWorkDialog::isShowing());
  EXPECT_EQ(Input(kReg + "/emailInput")->text(), "ana@example.org");
  Run(0.5f);
  Click("NoNetWorkDialog/NoNetWorkDialog/ok");
  EXPECT_FALSE(UserLogin::NoNetWorkDialog::isShowing());

  // The confirmation's buttons take one click a second. These 1.2 s and the 0.5 s in ConfirmMail
  // put the next confirm click well past that limit.
  Run(1.2f);
  Click(kReg + "/signUpBtn");
  ConfirmMail();
  // Success closes the registration, stores the account and password, calls the callback, opens
  // the login dialog and sends the login, all before this call returns.
  client.Answer(200);
  EXPECT_FALSE(UserLogin::RegisterDialog::isShowing());
  EXPECT_TRUE(UserLogin::LoginDialog::isShowing());
  EXPECT_EQ(client.prefs["account"], "ana@example.org");
  EXPECT_EQ(client.prefs["pwd"], "secret1");
  EXPECT_EQ(client.prefs["visitor"], "");
  EXPECT_GE(client.flushes, 1);
  // The callback receives the e-mail and nothing else; the password is not passed on.
  EXPECT_EQ(registered, (std::map<std::string, std::string>{{"email", "ana@example.org"}}));
  EXPECT_EQ(client.calls.back(), "login ana@example.org");
  EXPECT_NE(LoginUIManager::requestingTips(), nullptr);
  // This second answer belongs to the login that was sent while the registration's answer was
  // being handled.
  client.Answer(200);
  EXPECT_FALSE(UserLogin::LoginDialog::isShowing());
  // The error tip of the first submit has left the list by now, so the registration's success tip
  // stands in front.
  EXPECT_EQ(Tips().front(), "Register Successful");
}

TEST_F(AccountDialogsTest, TheLoginIsPrefilledAndTwoQuickTapsStartOneLogin) {
  // Must be set before the dialog opens, since the fields are filled from the stored values at
  // that point.
  client.prefs = {{"account", "ana@example.org"}, {"pwd", "secret1"}};
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  EXPECT_EQ(Input(kLogin + "/emailInput")->text(), "ana@example.org");
  EXPECT_EQ(Input(kLogin + "/pwdInput")->text(), "secret1");
  EXPECT_TRUE(Input(kLogin + "/pwdInput")->displayAsPassword);
  Click(kLogin + "/loginBtn");
  // Ends the first request, so that the next tap is dropped for coming too soon and not because a
  // call is still pending.
  client.Answer(-1);
  // The failed login opened this dialog, which has to go before the button is clicked again.
  M().CloseDialog<UserLogin::NoNetWorkDialog>();
  Run(0.2f);
  Click(kLogin + "/loginBtn");  // 0.2 s after the first: dropped
  EXPECT_EQ(std::count(client.calls.begin(), client.calls.end(), "login ana@example.org"), 1);
  // Together with the 0.2 s above, the next tap comes 0.6 s after the first one, which is late
  // enough to be accepted.
  Run(0.4f);
  Click(kLogin + "/loginBtn");
  EXPECT_EQ(std::count(client.calls.begin(), client.calls.end(), "login ana@example.org"), 2);
  client.Answer(200);
  EXPECT_FALSE(UserLogin::LoginDialog::isShowing());
  EXPECT_EQ(Tips().back(), "Login Successful");
  EXPECT_TRUE(client.isLogin());
}

TEST_F(AccountDialogsTest, ALoginRefusedWithAMessageMarksBothFields) {
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  Type(kLogin + "/emailInput", "ana@example.org");
  Type(kLogin + "/pwdInput", "wrong-one");
  Leave();
  Click(kLogin + "/loginBtn");
  // The answer carries a message, so the service was reached: both fields are marked and the
  // no-network dialog stays closed.
  client.Answer(1002102, "Wrong e-mail or password.");
  EXPECT_EQ(client.calls.back(), "loginError");
  EXPECT_TRUE(UserLogin::LoginDialog::isShowing());
  EXPECT_EQ(State(kLogin + "/emailInput"), "no");
  EXPECT_EQ(State(kLogin + "/pwdInput"), "no");
  EXPECT_FALSE(UserLogin::NoNetWorkDialog::isShowing());
  // A forced login closes the dialog.
  Run(0.6f);
  // Both fields still carry their marks and the form is sent all the same, so a mark from the
  // service must not block a new try.
  Click(kLogin + "/loginBtn");
  // This code counts as a forced login in the decoder's tests as well; unlike the refusal above,
  // it does not keep the dialog open.
  client.Answer(1002203, "Signed in elsewhere.");
  EXPECT_FALSE(UserLogin::LoginDialog::isShowing());
}

TEST_F(AccountDialogsTest, TheLoginDialogLeadsToRegistrationAndTheForgottenPassword) {
  UserLogin::LoginDialog::OpenDialog();
  Run(0.5f);
  Click(kLogin + "/createBtn");
  // The two dialogs replace each other: opening the registration from here closes the login.
  EXPECT_FALSE(UserLogin::LoginDialog::isShowing());
  EXPECT_TRUE(UserLogin::RegisterDialog::isShowing());
  Run(0.5f);
  EXPECT_EQ(At(kReg + "/loginBtn/n41")->text(), "Already have an account?");
  Click(kReg + "/loginBtn");
  EXPECT_TRUE(UserLogin::LoginDialog::isShowing());
  Run(0.5f);
  Click(kLogin + "/forgotBtn");
  EXPECT_TRUE(UserLogin::ForgotPasswordDialog::isShowing());
  // Opened from inside the game the registration hides its way to the login.
  M().CloseAllDialog();
  UserLogin::RegisterDialog::OpenDialog(
      {std::any(UserLogin::RegisterDialog::SuccessCallback()), std::any(true)});
  // The second argument, true, is what hides this button; with no arguments, as above, it could be
  // clicked.
  EXPECT_FALSE(Shown(kReg + "/loginBtn"));
  EXPECT_FALSE(Shown(kReg + "/testBtn"));  // debug logging is off
}

TEST_F(AccountDialogsTest, ForgottenPasswordSendsACodeAndTheResetSetsTheNewPassword) {
  UserLogin::ForgotPasswordDialog::OpenDialog();
  Run(0.5f);
  const std::string kForgot = "ForgotPasswordDialog/ForgotPasswordDialog";
  const std::string kReset = "ResetPasswordDialog/ResetPasswordDialog";
  Type(kForgot + "/emailInput", "ana@example.org");
  Leave();
  Click(kForgot + "/confirmBtn");
  // The record holds the kind of call, the address and the mail template's name.
  ASSERT_EQ(client.calls.back(), "code ana@example.org mail_template");
  client.Answer(1002301, "Too many requests.");
  EXPECT_EQ(Tips().back(), "Error:Too many requests.");
  Run(0.6f);
  Click(kForgot + "/confirmBtn");
  client.Answer(200);
  // The reset dialog takes over only after a successful answer; the refusal above left this dialog
  // open for a second try.
  EXPECT_FALSE(UserLogin::ForgotPasswordDialog::isShowing());
  EXPECT_TRUE(UserLogin::ResetPasswordDialog::isShowing());
  EXPECT_EQ(Tips().back(), "Send Secure Code Successful");
  Run(0.5f);
  // Three digits are too few. The 4 typed further down is added to them, and the resulting 1234 is
  // what the request carries.
  Type(kReset + "/secureCodeInput", "123");
  Leave();
  EXPECT_EQ(State(kReset + "/secureCodeInput"), "no");
  Type(kReset + "/secureCodeInput", "4");
  Type(kReset + "/pwdInput", "newpass1");
  Type(kReset + "/pwdConfirmInput", "newpass1");
  Leave();
  Click(kReset + "/confirmBtn");
  // The address was typed in the previous dialog only, so that dialog must hand it on when it
  // opens this one.
  ASSERT_EQ(client.calls.back(), "reset ana@example.org 1234 newpass1");
  // This code marks the secure code field besides showing the tip, because the code is what has to
  // be corrected.
  client.Answer(UserLogin::ResetPasswordDialog::kCodeWrongSecureCode, "The code is wrong.");
  EXPECT_EQ(Tips().back(), "Error:The code is wrong.");
  EXPECT_EQ(State(kReset + "/secureCodeInput"), "no");
  // The new password is remembered only once the service has accepted it; a failed reset must
  // leave the stored login alone.
  EXPECT_TRUE(client.prefs.empty());
  Run(0.6f);
  Click(kReset + "/confirmBtn");
  client.Answer(200);
  EXPECT_FALSE(UserLogin::ResetPasswordDialog::isShowing());
  EXPECT_EQ(client.prefs["account"], "ana@example.org");
  EXPECT_EQ(client.prefs["pwd"], "newpass1");
}

TEST_F(AccountDialogsTest, CheckValidBuyAsksForWhatIsMissing) {
  // The outcome depends on what is known of the player. Without a stored account the registration
  // guide opens, with one but no sign-in the login dialog opens, and when signed in the call
  // returns true and opens nothing.
  EXPECT_FALSE(LoginUIManager::CheckValidBuy());
  EXPECT_TRUE(UserLogin::RegisterGuideDialog::isShowing());
  EXPECT_FALSE(UserLogin::LoginDialog::isShowing());
  // Clears the dialogs, so that the next check sees only what its own call opens.
  M().CloseAllDialog();
  client.prefs["account"] = "ana@example.org";
  EXPECT_FALSE(LoginUIManager::CheckValidBuy());
  EXPECT_TRUE(UserLogin::LoginDialog::isShowing());
  EXPECT_FALSE(UserLogin::RegisterGuideDialog::isShowing());
  M().CloseAllDialog();
  client.SignIn("ana@example.org");
  EXPECT_TRUE(LoginUIManager::CheckValidBuy());
  EXPECT_FALSE(M().hasAnyDialog());
}

TEST_F(AccountDialogsTest, TheGuideLeadsToRegistration) {
  UserLogin::RegisterGuideDialog::OpenDialog();
  Run(0.5f);
  Click("RegisterGuideDialog/RegisterGuideDialog/signUpBtn");
  // The guide closes itself as it opens the registration, so the two are not stacked.
  EXPECT_FALSE(UserLogin::RegisterGuideDialog::isShowing());
  EXPECT_TRUE(UserLogin::RegisterDialog::isShowing());
}

TEST_F(AccountDialogsTest, TheMailConfirmationAnswersOnce) {
  std::vector<bool> answers;
  // The arguments go by position: first the address to show, then the callback, which gets false
  // from the modify button used here.
  UserLogin::RegisterEmailConfirmDialog* d = UserLogin::RegisterEmailConfirmDialog::OpenDialog(
      {std::any(std::string("ana@example.org")),
       std::any(UserLogin::RegisterEmailConfirmDialog::Callback(
           [&](bool b) { answers.push_back(b); }))});
  Run(1.1f);  // its buttons take a click a second apart, counted from the game's start
  Click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/modify");
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The callback is dropped once it has been called, so closing the dialog later cannot answer a
  // second time.
  EXPECT_EQ(d->_callback, nullptr);
}

TEST_F(AccountDialogsTest, NoNetworkCallsItsCallbackOnceOnClose) {
  int called = 0;
  // A counter is used instead of a flag, so that a second call during closing would be noticed.
  UserLogin::NoNetWorkDialog::OpenDialog({std::any(std::function<void()>([&] { ++called; }))});
  Run(0.5f);
  // Leaves by the close button, while the registration test uses ok; both ways must close the
  // dialog.
  Click("NoNetWorkDialog/NoNetWorkDialog/closeButton");
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(UserLogin::NoNetWorkDialog::isShowing());
}

TEST_F(AccountDialogsTest, TheAccountPageMasksTheTokenAndSignsOut) {
  client.SignIn("ana@example.org");
  UserLogin::LoginTestDialog::OpenDialog();
  Run(0.5f);
  EXPECT_EQ(At("LoginTestDialog/LoginTestDialog/text")->text(),
            "Account:ana@example.org\nid:1001\ntoken:***\n");
  // The sample has 18 characters: the first four and last four stay, and the ten between them
  // become ten asterisks.
  EXPECT_EQ(UserLogin::LoginTestDialog::MaskToken("abcd0123456789wxyz"), "abcd**********wxyz");
  // Signing out also closes this page and opens the login dialog.
  Click("LoginTestDialog/LoginTestDialog/logoutBtn");
  EXPECT_FALSE(UserLogin::LoginTestDialog::isShowing());
  EXPECT_TRUE(UserLogin::LoginDialog::isShowing());
  EXPECT_EQ(Tips().back(), "Logout Successful");
  EXPECT_FALSE(client.isLogin());
}

// The SDK of a device without a network.
class OfflineProxyForDialogs : public sdk::bridge::DefaultProxy {
 public:
  // Only the network question is answered here; every other key goes on to DefaultProxy, so the
  // rest of the SDK behaves as usual.
  bool Is(const std::string& key, int32_t intValue, const std::string& strValue) override {
    if (key == "networkOk") return false;
    return DefaultProxy::Is(key, intValue, strValue);
  }
};

TEST_F(AccountDialogsTest, WithoutANetworkEachSubmitOpensTheNoNetworkDialogAndSendsNothing) {
  // The bridge is shared by the whole test binary, so the proxy is put back at the end of the
  // test; otherwise later tests would run offline too.
  sdk::bridge::Mgr::ResetForTests(std::make_unique<OfflineProxyForDialogs>());
  UserLogin::LoginDialog::OpenDialog();
  Run(0.6f);
  Type(kLogin + "/emailInput", "ana@example.org");
  Type(kLogin + "/pwdInput", "secret1");
  Leave();
  // The form is valid, so the network check is what stops it, before any request reaches the
  // client.
  Click(kLogin + "/loginBtn");
  EXPECT_TRUE(UserLogin::NoNetWorkDialog::isShowing());
  M().CloseAllDialog();
  FillRegistration();
  Click(kReg + "/signUpBtn");
  EXPECT_TRUE(UserLogin::NoNetWorkDialog::isShowing());
  // The registration looks at the network before it asks to confirm the address, so the player is
  // not asked in vain.
  EXPECT_FALSE(UserLogin::RegisterEmailConfirmDialog::isShowing());
  EXPECT_TRUE(client.calls.empty());
  EXPECT_TRUE(client.prefs.empty());  // nothing remembered either
  sdk::bridge::Mgr::ResetForTests();
}

TEST_F(AccountDialogsTest, ADialogMaskIsActiveExactlyWhileADialogIsOpen) {
  engine::World world;
  engine::GameObject* mask = world.CreateObject("Mask");
  mask->AddComponent<UserLogin::DialogMask>();
  EXPECT_FALSE(mask->activeSelf());
  UserLogin::LoginDialog::OpenDialog();
  // The mask's object was inactive until now and no frame is run in between, so it must react to
  // the manager's change itself and cannot wait for a per-frame update.
  EXPECT_TRUE(mask->activeSelf());
  UserLogin::NoNetWorkDialog::OpenDialog();
  // Closes the dialog that was opened first, so the mask has to follow whether any dialog is left
  // and not just the latest one.
  UserLogin::LoginDialog::CloseDialog();
  EXPECT_TRUE(mask->activeSelf());  // one is still open
  UserLogin::NoNetWorkDialog::CloseDialog();
  EXPECT_FALSE(mask->activeSelf());
  // The waiting indicator is not one of the manager's dialogs.
  LoginUIManager::ShowRequestingTips();
  // The indicator blocks touches through the root instead, and must not switch the mask on.
  EXPECT_FALSE(mask->activeSelf());
  LoginUIManager::HideRequestingTips();
}

}  // namespace
}  // namespace dialogs_test
