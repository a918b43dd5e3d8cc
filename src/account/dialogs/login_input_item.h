/*
 * Declares a form object that keeps almost no state of its own: texts and error marks live in the
 * UI objects, and the members are mainly pointers to them. Init must run first, as until then
 * every pointer is null, the getters return empty strings and the checks find nothing to fail.
 * Afterwards the form reacts to its inputs by itself, and a dialog calls CheckInputTextFormat for
 * its own verdict or ShowTagErrorState for one that comes from elsewhere.
 */
#pragma once
// LoginInputItem: the input form of an account dialog. It finds the fields the dialog's
// component holds (any may be absent; what is absent is skipped), greys an empty field,
// checks each field's rule when it is left and marks it "no" with its tip, and checks every
// field at once before a submit.
#include <string>

#include "account/dialogs/login_ui_manager.h"
#include "engine/math.h"

namespace ui {
class GComponent;
class GObject;
class GTextInput;
class GTextField;
}  // namespace ui

namespace UserLogin {

class LoginInputItem {
 public:
  // Plain consecutive values for picking one field, not to be mixed with the InputFormatErrorTag
  // bits: Email is 2 here and 4 there. The agreement has a bit but no Field, having no text.
  enum class Field { FirstName, LastName, Email, Pwd, PwdConfirm, SecureCode, ZipCode };

  void Init(ui::GComponent* container);

  InputFormatErrorTag CheckInputTextFormat();
  void ShowTagErrorState(InputFormatErrorTag errorTag);
  InputFormatErrorTag GetInputFormatErrorTag();
  void UpdateTagErrorState(InputFormatErrorTag errorTag);
  void RefreshErrorTips();
  void RefreshInputChangeState();
  void RefreshInputCommitState();

  void OnInputChange(Field field);
  void OnInputCommit(Field field);

  // Each getter reads the input's current text as typed, without trimming.
  std::string firstName() const { return TextOf(_firstNameInput); }
  std::string lastName() const { return TextOf(_lastNameInput); }
  std::string email() const { return TextOf(_emailInput); }
  std::string password() const { return TextOf(_pwdInput); }
  std::string pwdConfirm() const { return TextOf(_pwdConfirmInput); }
  std::string secureCode() const { return TextOf(_secureCodeInput); }
  std::string zipCode() const { return TextOf(_zipCodeInput); }
  // The setters only hand the text on. RefreshInputChangeState brings the grey state in line after
  // a pre-fill without marking errors; RefreshInputCommitState also applies the rules.
  void SetFirstName(const std::string& v) { SetTextOf(_firstNameInput, v); }
  void SetLastName(const std::string& v) { SetTextOf(_lastNameInput, v); }
  void SetEmail(const std::string& v) { SetTextOf(_emailInput, v); }
  void SetPassword(const std::string& v) { SetTextOf(_pwdInput, v); }
  void SetPwdConfirm(const std::string& v) { SetTextOf(_pwdConfirmInput, v); }
  void SetSecureCode(const std::string& v) { SetTextOf(_secureCodeInput, v); }
  void SetZipCode(const std::string& v) { SetTextOf(_zipCodeInput, v); }
  bool displayAsPassword() const;
  void SetDisplayAsPassword(bool masked);

  ui::GComponent* FieldCom(Field field) const;
  ui::GTextInput* FieldInput(Field field) const;

  // Borrowed pointers into the container's tree; the form does not delete them, and they must not
  // be used once that tree is gone.
  ui::GComponent* _container = nullptr;
  ui::GComponent *_firstNameInputCom = nullptr, *_lastNameInputCom = nullptr,
                 *_emailInputCom = nullptr, *_pwdInputCom = nullptr, *_pwdConfirmInputCom = nullptr,
                 *_secureCodeInputCom = nullptr, *_zipCodeInputCom = nullptr;
  ui::GTextInput *_firstNameInput = nullptr, *_lastNameInput = nullptr, *_emailInput = nullptr,
                 *_pwdInput = nullptr, *_pwdConfirmInput = nullptr, *_secureCodeInput = nullptr,
                 *_zipCodeInput = nullptr;
  ui::GObject *_nameErrorTips = nullptr, *_emailErrorTips = nullptr, *_pwdErrorTips = nullptr,
              *_pwdConfirmErrorTips = nullptr, *_secureCodeErrorTips = nullptr,
              *_zipCodeErrorTips = nullptr;
  ui::GObject* _zipCodeText = nullptr;
  ui::GComponent* _agreeBtn = nullptr;
  // Init shows this value and a click on the button flips it. With no button it is left out of the
  // check.
  bool _isAgree = true;
  engine::Color _normalTextColor{};
  // Turns on the extra e-mail rule that refuses spaces. It is read at each check, so it may be set
  // before or after Init.
  bool isRegister = false;

 private:
  static std::string TextOf(const ui::GTextInput* input);
  static void SetTextOf(ui::GTextInput* input, const std::string& v);
  bool Accepts(Field field);
  void ShowAgree();
};

}  // namespace UserLogin
