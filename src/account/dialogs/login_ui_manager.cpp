/*
 * Supplies the shared services behind the account dialogs: translated texts, controller pages, the
 * waiting indicator, the input rules and the gates before a purchase. Calls about the account go
 * through client(), so an installed client replaces the default one everywhere at once. The rules
 * keep no state and judge only the text they are given; marking fields is left to the form. The
 * indicator is the one dialog held here, and its pointer doubles as the "already shown" flag.
 */
#include "account/dialogs/login_ui_manager.h"

#include <unicode/uchar.h>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/login_net_manager_client.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "engine/text_metrics.h"
#include "framework/language_mgr.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"

namespace UserLogin {

namespace {

// A word character as the mail rule means it: a letter or digit of any script, a mark or a
// connector such as "_".
bool IsMailWordChar(char32_t c) {
  const auto ch = static_cast<UChar32>(c);
  if (u_isalnum(ch)) return true;
  const int8_t type = u_charType(ch);
  return type == U_CONNECTOR_PUNCTUATION || type == U_NON_SPACING_MARK ||
         type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// Besides line feed and carriage return, this covers the Unicode line separator (0x2028) and
// paragraph separator (0x2029).
bool IsLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string LoginUIManager::LanguageText(const std::string& key) {
  std::string text;
  if (!key.empty() && Master::LanguageMgr::Instance().GetTextByKey(key, text)) return text;
  return key;
}

// The element leaves the observers before its key changes and joins again once the new text is
// set, so repeated calls with different keys, as for the e-mail tip, can use the same element.
void LoginUIManager::SetLanguageText(ui::GObject* element, const std::string& key) {
  if (!element) return;
  Master::LanguageMgr::RemoveObserver(element);
  // The key becomes the element's authored text, the one the language table knows it by.
  if (auto* field = element->As<ui::GTextField>()) field->designText = key;
  element->SetText(key);
  Master::LanguageMgr::AddObserver(element);
}

// Does not return nullptr, which is why callers use the result unchecked.
LoginClient* LoginUIManager::client() {
  return client_ ? client_ : &LoginNetManagerClient::Default();
}

// Does nothing if the target is null, is no component or lacks the controller, so optional parts
// need no test by the caller. The target is returned either way.
ui::GObject* LoginUIManager::ApplyControllerPage(ui::GObject* target,
                                                 const std::string& controllerName,
                                                 const std::string& pageName) {
  ui::GComponent* com = target ? target->asCom() : nullptr;
  if (ui::Controller* c = com ? com->GetController(controllerName) : nullptr)
    c->SetSelectedPage(pageName);
  return target;
}

// A missing target or controller gives false, the same answer as another page. The const_cast is
// there only to call asCom; nothing is changed.
bool LoginUIManager::IsControllerPage(const ui::GObject* target, const std::string& controllerName,
                                      const std::string& pageName) {
  auto* com = target ? const_cast<ui::GObject*>(target)->asCom() : nullptr;
  ui::Controller* c = com ? com->GetController(controllerName) : nullptr;
  return c && c->selectedPage() == pageName;
}

// Shows are not counted: a second one while the indicator is up does nothing, and a single hide
// ends it.
void LoginUIManager::ShowRequestingTips() {
  if (_requestingTips) return;
  ui::GRoot::inst()->SetTouchable(false);
  _requestingTips = std::make_shared<LoginRequesting>();
  _requestingTips->name = "LoginRequesting";
  _requestingTips->dialogType = "LoginRequesting";
  _requestingTips->Open();
}

void LoginUIManager::HideRequestingTips() {
  if (!_requestingTips) return;
  // The member is emptied before Close, so a call made during closing finds no indicator and
  // returns at once, while the local pointer keeps the object alive until Close is done. Touch
  // comes back last.
  std::shared_ptr<LoginRequesting> tips = std::move(_requestingTips);
  _requestingTips.reset();
  tips->Close();
  ui::GRoot::inst()->SetTouchable(true);
}

// Drops ASCII whitespace inside the text as well as at its ends: " a b " becomes "ab". Going byte
// by byte leaves other UTF-8 characters whole, as their bytes are all 0x80 or above.
std::string LoginUIManager::Squeeze(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') out += c;
  return out;
}

// Letters of any script pass, along with space, apostrophe and hyphen; one digit is enough to
// fail. The text is decoded first because u_isalpha needs whole code points.
bool LoginUIManager::VerifyName(const std::string& name) {
  if (name.empty()) return false;
  for (char32_t c : engine::DecodeUtf8(name))
    if (c != U' ' && c != U'\'' && c != U'-' && !u_isalpha(static_cast<UChar32>(c))) return false;
  return true;
}

// The message is filled in even on success, so use the result and not the message as the verdict.
// With isRegister, a space is reported before the general pattern is tried, to give the more exact
// message.
bool LoginUIManager::VerifyEmail(const std::string& email, bool isRegister, std::string& message) {
  message = kMailMessage;
  if (email.empty()) return false;
  if (isRegister && email.find(' ') != std::string::npos) {
    message = kMailSpaceMessage;
    return false;
  }
  // "^\w+.*@.*\..*$": a word character first, then an "@" somewhere after it and a "." after
  // that "@", all on one line.
  const std::u32string text = engine::DecodeUtf8(email);
  if (text.empty() || !IsMailWordChar(text[0])) return false;
  size_t end = text.size();
  if (end > 0 && text[end - 1] == U'\n') --end;  // "$" also matches before a final line feed
  for (size_t i = 0; i < end; ++i)
    if (IsLineBreak(text[i])) return false;
  for (size_t at = 1; at < end; ++at) {
    if (text[at] != U'@') continue;
    for (size_t dot = at + 1; dot < end; ++dot)
      if (text[dot] == U'.') return true;
  }
  return false;
}

// Counts code points, not bytes, and sets no upper limit.
bool LoginUIManager::VerifySecureCode(const std::string& code) {
  return engine::DecodeUtf8(code).size() >= 4;
}

// Exactly five ASCII digits, so a leading zero counts: "01234" passes, "1234" does not.
bool LoginUIManager::VerifyZipCode(const std::string& code) {
  if (code.size() != 5) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

// At least six code points: five two-byte letters make 10 bytes but still fail.
bool LoginUIManager::VerifyPassword(const std::string& pwd) {
  return engine::DecodeUtf8(pwd).size() >= 6;
}

bool LoginUIManager::IsSamePassword(const std::string& pwdA, const std::string& pwdB) {
  return !pwdA.empty() && !pwdB.empty() && pwdA == pwdB;
}

// The remembered account is asked first: without one the registration guide opens, and the login
// state matters only when there is one. True means that no dialog was opened and the purchase may
// go on.
bool LoginUIManager::CheckValidBuy() {
  if (GetLastUserAccount().empty()) {
    OpenDialog<RegisterGuideDialog>();
    return false;
  }
  if (client()->isLogin()) return true;
  OpenDialog<LoginDialog>();
  return false;
}

// The shop hook may be unset and is then skipped. The account dialog is opened after it, and a
// signed-in player with a remembered account gets the shop alone.
void LoginUIManager::GuideToOpenShopDialog() {
  if (OpenShopDialog) OpenShopDialog();
  if (GetLastUserAccount().empty())
    OpenDialog<RegisterGuideDialog>();
  else if (!(client()->isLogin()))
    OpenDialog<LoginDialog>();
}

void LoginUIManager::SetLastUserAccount(const std::string& email) {
  client()->SetLastUserAccount(email);
}
std::string LoginUIManager::GetLastUserAccount() {
  return client()->GetLastUserAccount();
}
void LoginUIManager::SetLastUserPwd(const std::string& pwd) {
  client()->SetLastUserPwd(pwd);
}
std::string LoginUIManager::GetLastUserPwd() {
  return client()->GetLastUserPwd();
}
void LoginUIManager::SetLastVistorUserId(const std::string& id) {
  client()->SetLastVistorUserId(id);
}
std::string LoginUIManager::GetLastVistorUserId() {
  return client()->GetLastVistorUserId();
}

// Clears the two payment hooks as well, so a test that needs them has to set them again.
void LoginUIManager::ResetForTests() {
  _requestingTips.reset();
  client_ = nullptr;
  OpenShopDialog = nullptr;
  Jump2Refund = nullptr;
}

}  // namespace UserLogin
