/*
 * Drives an account form through the "state" page of each field component: "ok" or "no" is the
 * record of an error, and the tips are derived from it. Init finds the fields, clears old marks
 * and attaches the listeners; after that, typing runs OnInputChange for the look, while submit and
 * loss of focus run OnInputCommit for the rule. The check of the whole form takes another path:
 * GetInputFormatErrorTag collects failures as bits and UpdateTagErrorState turns bits into pages.
 * Both paths end in RefreshErrorTips. The rules themselves live in LoginUIManager.
 */
#include "account/dialogs/login_input_item.h"

#include "account/dialogs/login_object_map.h"
#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/gtext_input.h"
#include "ui/transition.h"
#include "ui/ui_config.h"

namespace UserLogin {

namespace {

constexpr engine::Color kInputHighlightColor{0.0f, 0x99 / 255.0f, 1.0f, 1};  // #0099FF
constexpr engine::Color kNormalInputTextColor{0x4C / 255.0f, 0x4F / 255.0f, 0x53 / 255.0f,
                                              1};  // #4C4F53

// Init and the two Refresh loops walk this list, so a new Field has to be added here as well as to
// the switches in FieldCom, FieldInput and Accepts; otherwise it gets no listeners.
constexpr LoginInputItem::Field kAllInputFields[] = {
    LoginInputItem::Field::FirstName,  LoginInputItem::Field::LastName,
    LoginInputItem::Field::Email,      LoginInputItem::Field::Pwd,
    LoginInputItem::Field::PwdConfirm, LoginInputItem::Field::SecureCode,
    LoginInputItem::Field::ZipCode};

// Gives nullptr when the component is absent or its "input" child is missing or of another type,
// which the callers treat as "no such field".
ui::GTextInput* InputOfFieldCom(ui::GComponent* com) {
  return com ? dynamic_cast<ui::GTextInput*>(com->GetChild("input")) : nullptr;
}

// A component without a "state" controller reads as not wrong, so its tip stays hidden.
bool FieldIsNo(ui::GComponent* com) {
  return LoginUIManager::IsControllerPage(com, "state", "no");
}

void ShowTip(ui::GObject* tip, bool visible) {
  if (tip) tip->SetVisible(visible);
}

}  // namespace

// An absent input reads as an empty string, so a getter alone cannot tell "no field" from "nothing
// typed"; GetInputFormatErrorTag tests the pointers for that reason.
std::string LoginInputItem::TextOf(const ui::GTextInput* input) {
  return input ? input->text() : std::string();
}

void LoginInputItem::SetTextOf(ui::GTextInput* input, const std::string& v) {
  if (input) input->SetText(v);
}

// Reports the password input only. The setter below masks both inputs, but each "viewBtn" flips
// just its own, so the confirmation may differ from this answer.
bool LoginInputItem::displayAsPassword() const {
  return _pwdInput && _pwdInput->displayAsPassword;
}

void LoginInputItem::SetDisplayAsPassword(bool masked) {
  if (_pwdInput) _pwdInput->displayAsPassword = masked;
  if (_pwdConfirmInput) _pwdConfirmInput->displayAsPassword = masked;
}

// There is no default case, which lets a compiler warn about a Field left out; the final return
// covers values outside the enum.
ui::GComponent* LoginInputItem::FieldCom(Field field) const {
  switch (field) {
    case Field::FirstName:
      return _firstNameInputCom;
    case Field::LastName:
      return _lastNameInputCom;
    case Field::Email:
      return _emailInputCom;
    case Field::Pwd:
      return _pwdInputCom;
    case Field::PwdConfirm:
      return _pwdConfirmInputCom;
    case Field::SecureCode:
      return _secureCodeInputCom;
    case Field::ZipCode:
      return _zipCodeInputCom;
  }
  return nullptr;
}

ui::GTextInput* LoginInputItem::FieldInput(Field field) const {
  switch (field) {
    case Field::FirstName:
      return _firstNameInput;
    case Field::LastName:
      return _lastNameInput;
    case Field::Email:
      return _emailInput;
    case Field::Pwd:
      return _pwdInput;
    case Field::PwdConfirm:
      return _pwdConfirmInput;
    case Field::SecureCode:
      return _secureCodeInput;
    case Field::ZipCode:
      return _zipCodeInput;
  }
  return nullptr;
}

// The agreement shows in two places, the button's "switch" page and the container's "agree" page,
// and both have to be set from _isAgree together.
void LoginInputItem::ShowAgree() {
  LoginUIManager::ApplyControllerPage(_agreeBtn, "switch", _isAgree ? "on" : "off");
  LoginUIManager::ApplyControllerPage(_container, "agree", _isAgree ? "yes" : "no");
}

// Each call adds listeners, so run it once per container. They capture this, so the item must keep
// its address and outlive their use. Marks, tips and grey state are set before the listeners are
// attached, so a fresh form starts without errors even though its fields are empty.
void LoginInputItem::Init(ui::GComponent* container) {
  ui::UIConfig::inputHighlightColor = kInputHighlightColor;
  _normalTextColor = kNormalInputTextColor;
  _container = container;
  // The map is only needed during the lookup; the pointers taken from it belong to the container's
  // tree.
  LoginObjectMap map(container);
  auto com = [&](const char* n) { return map.GetObj<ui::GComponent>({n}); };
  _firstNameInputCom = com("firstNameInput");
  _lastNameInputCom = com("lastNameInput");
  _emailInputCom = com("emailInput");
  _pwdInputCom = com("pwdInput");
  _pwdConfirmInputCom = com("pwdConfirmInput");
  _secureCodeInputCom = com("secureCodeInput");
  _zipCodeInputCom = com("zipCodeInput");
  _firstNameInput = InputOfFieldCom(_firstNameInputCom);
  _lastNameInput = InputOfFieldCom(_lastNameInputCom);
  _emailInput = InputOfFieldCom(_emailInputCom);
  _pwdInput = InputOfFieldCom(_pwdInputCom);
  _pwdConfirmInput = InputOfFieldCom(_pwdConfirmInputCom);
  _secureCodeInput = InputOfFieldCom(_secureCodeInputCom);
  _zipCodeInput = InputOfFieldCom(_zipCodeInputCom);
  _nameErrorTips = map.Get({"nameErrorTips"});
  _emailErrorTips = map.Get({"emailErrorTips"});
  _pwdErrorTips = map.Get({"pwdErrorTips"});
  _pwdConfirmErrorTips = map.Get({"pwdConfirmErrorTips"});
  _secureCodeErrorTips = map.Get({"secureCodeErrorTips"});
  _zipCodeErrorTips = map.Get({"zipCodeErrorTips"});
  _zipCodeText = map.Get({"zipCodeText"});
  _agreeBtn = com("agreeBtn");

  for (ui::GObject* tip : {_nameErrorTips, _emailErrorTips, _pwdErrorTips, _pwdConfirmErrorTips,
                           _secureCodeErrorTips, _zipCodeErrorTips})
    ShowTip(tip, false);
  ShowAgree();
  for (Field f : kAllInputFields) LoginUIManager::ApplyControllerPage(FieldCom(f), "state", "ok");

  RefreshInputChangeState();
  for (Field f : kAllInputFields) {
    ui::GTextInput* input = FieldInput(f);
    if (!input) continue;
    ui::GComponent* fieldCom = FieldCom(f);
    // Entering a field takes back its own mark only. The tips are recomputed rather than hidden,
    // because the shared name tip must stay while the other name field is still "no".
    input->onFocusIn.Add([this, fieldCom] {
      LoginUIManager::ApplyControllerPage(fieldCom, "state", "ok");
      RefreshErrorTips();
    });
    input->onChanged.Add([this, f] { OnInputChange(f); });
    input->onSubmit.Add([this, f] { OnInputCommit(f); });
    // Submitting and then leaving a field commits it twice; the second run works from the same
    // text and gives the same page.
    input->onFocusOut.Add([this, f] { OnInputCommit(f); });
  }
  for (auto [fieldCom, input] :
       {std::pair{_pwdInputCom, _pwdInput}, std::pair{_pwdConfirmInputCom, _pwdConfirmInput}}) {
    if (!fieldCom || !input) continue;
    // Captured by name: clang 14 cannot capture a structured binding.
    if (ui::GObject* view = fieldCom->GetChild("viewBtn"))
      view->onClick.Add([shown = input] { shown->displayAsPassword = !shown->displayAsPassword; });
  }
  if (_agreeBtn)
    _agreeBtn->onClick.Add([this] {
      _isAgree = !_isAgree;
      ShowAgree();
    });
}

// Squeeze is used only to decide on the grey: three spaces give alpha 0.4, " a " gives 1. The text
// itself is not changed. The colour is set again on each change.
void LoginInputItem::OnInputChange(Field field) {
  ui::GTextInput* input = FieldInput(field);
  if (!input) return;
  input->SetColor(_normalTextColor);
  input->SetAlpha(LoginUIManager::Squeeze(input->text()).empty() ? LoginUIManager::GRAY_ALPHA
                                                                 : 1.0f);
}

// Tests one field against its rule. For the e-mail it also writes the tip's text, since that rule
// has two possible messages; the confirmation is compared with the password input's current text.
bool LoginInputItem::Accepts(Field field) {
  const std::string text = TextOf(FieldInput(field));
  switch (field) {
    case Field::FirstName:
    case Field::LastName:
      return LoginUIManager::VerifyName(text);
    case Field::Email: {
      std::string message;
      const bool ok = LoginUIManager::VerifyEmail(text, isRegister, message);
      LoginUIManager::SetLanguageText(_emailErrorTips, message);
      return ok;
    }
    case Field::Pwd:
      return LoginUIManager::VerifyPassword(text);
    case Field::PwdConfirm:
      return LoginUIManager::IsSamePassword(text, password());
    case Field::SecureCode:
      return LoginUIManager::VerifySecureCode(text);
    case Field::ZipCode:
      return LoginUIManager::VerifyZipCode(text);
  }
  return false;
}

// Text of nothing but whitespace is emptied first, so "   " is judged as "" while " a " keeps its
// spaces. An empty field fails the rules here, so leaving one blank marks it "no".
void LoginInputItem::OnInputCommit(Field field) {
  ui::GTextInput* input = FieldInput(field);
  if (!input) return;
  if (LoginUIManager::Squeeze(input->text()).empty() && !input->text().empty()) input->SetText("");
  OnInputChange(field);
  LoginUIManager::ApplyControllerPage(FieldCom(field), "state", Accepts(field) ? "ok" : "no");
  RefreshErrorTips();
}

// Reads the pages and not the texts, so call it after any change of a "state" page. First and last
// name share one tip, shown if either is wrong.
void LoginInputItem::RefreshErrorTips() {
  ShowTip(_nameErrorTips, FieldIsNo(_firstNameInputCom) || FieldIsNo(_lastNameInputCom));
  ShowTip(_emailErrorTips, FieldIsNo(_emailInputCom));
  ShowTip(_pwdErrorTips, FieldIsNo(_pwdInputCom));
  ShowTip(_pwdConfirmErrorTips, FieldIsNo(_pwdConfirmInputCom));
  ShowTip(_secureCodeErrorTips, FieldIsNo(_secureCodeInputCom));
  ShowTip(_zipCodeErrorTips, FieldIsNo(_zipCodeInputCom));
}

void LoginInputItem::RefreshInputChangeState() {
  for (Field f : kAllInputFields) OnInputChange(f);
}

// Judges untouched fields too, so on a blank form each field present turns "no".
void LoginInputItem::RefreshInputCommitState() {
  for (Field f : kAllInputFields) OnInputCommit(f);
}

// Collects the failures without touching a "state" page, though it does rewrite the e-mail tip's
// text. A field the dialog lacks cannot fail. A bad e-mail with a password that is too short gives
// 4 | 8 = 12 if the rest passes.
InputFormatErrorTag LoginInputItem::GetInputFormatErrorTag() {
  InputFormatErrorTag tag = InputFormatErrorTag::None;
  if (_firstNameInput && !LoginUIManager::VerifyName(firstName()))
    tag |= InputFormatErrorTag::FirstName;
  if (_lastNameInput && !LoginUIManager::VerifyName(lastName()))
    tag |= InputFormatErrorTag::LastName;
  if (_emailInput) {
    std::string message;
    if (!LoginUIManager::VerifyEmail(email(), isRegister, message))
      tag |= InputFormatErrorTag::Email;
    LoginUIManager::SetLanguageText(_emailErrorTips, message);
  }
  if (_secureCodeInput && !LoginUIManager::VerifySecureCode(secureCode()))
    tag |= InputFormatErrorTag::SecureCode;
  if (_pwdInput && !LoginUIManager::VerifyPassword(password())) tag |= InputFormatErrorTag::Pwd;
  // Two empty passwords do not count as the same, so leaving both blank sets Pwd and PwdConfirm: 8
  // | 16 = 24.
  if (_pwdInput && _pwdConfirmInput && !LoginUIManager::IsSamePassword(password(), pwdConfirm()))
    tag |= InputFormatErrorTag::PwdConfirm;
  if (_agreeBtn && !_isAgree) tag |= InputFormatErrorTag::Agree;
  if (_zipCodeInput && !LoginUIManager::VerifyZipCode(zipCode()))
    tag |= InputFormatErrorTag::ZipCode;
  return tag;
}

// Only adds marks: a field whose bit is clear keeps its page, and "ok" comes back through focus or
// a passing commit.
void LoginInputItem::UpdateTagErrorState(InputFormatErrorTag errorTag) {
  auto mark = [&](InputFormatErrorTag flag, ui::GComponent* com) {
    if (HasTag(errorTag, flag) && com) LoginUIManager::ApplyControllerPage(com, "state", "no");
  };
  mark(InputFormatErrorTag::FirstName, _firstNameInputCom);
  mark(InputFormatErrorTag::LastName, _lastNameInputCom);
  mark(InputFormatErrorTag::Email, _emailInputCom);
  mark(InputFormatErrorTag::Pwd, _pwdInputCom);
  mark(InputFormatErrorTag::PwdConfirm, _pwdConfirmInputCom);
  mark(InputFormatErrorTag::SecureCode, _secureCodeInputCom);
  // A hidden zip code field gets no mark here, even when its bit is set.
  if (_zipCodeInputCom && _zipCodeInputCom->visible())
    mark(InputFormatErrorTag::ZipCode, _zipCodeInputCom);
  // The agreement has no "state" page or tip, so the button shakes instead. Stop comes first so
  // that a shake still running starts over.
  if (HasTag(errorTag, InputFormatErrorTag::Agree) && _agreeBtn) {
    if (ui::Transition* shake = _agreeBtn->GetTransition("shake")) {
      shake->Stop();
      shake->Play();
    }
  }
  RefreshErrorTips();
}

// None means that the fields present passed and that the agreement, where there is one, is
// switched on.
InputFormatErrorTag LoginInputItem::CheckInputTextFormat() {
  const InputFormatErrorTag tag = GetInputFormatErrorTag();
  UpdateTagErrorState(tag);
  return tag;
}

// Marks what the caller names, whether or not the local rules agree: 12 marks e-mail and password
// even if both are well formed. The first call's result is dropped on purpose; it is made for the
// e-mail tip's text, which has to be written before the tip is shown.
void LoginInputItem::ShowTagErrorState(InputFormatErrorTag errorTag) {
  GetInputFormatErrorTag();
  UpdateTagErrorState(errorTag);
}

}  // namespace UserLogin
