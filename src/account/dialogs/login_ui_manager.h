#pragma once
// LoginUIManager: the static entry of the account dialogs. It opens them through the dialog
// manager, shows the account waiting indicator (which blocks every touch of the UI while an
// account call is in flight), holds the input rules, and decides before a purchase whether
// the player must first register or sign in. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/dialogs/login_client.h"
#include "framework/s_dialog_manager.h"

namespace ui {
class GObject;
class GComponent;
}  // namespace ui

namespace UserLogin {

class LoginRequesting;

// The fields that fail their rule, as bits.
enum class InputFormatErrorTag : uint32_t {
  None = 0,
  FirstName = 1,
  LastName = 2,
  Email = 4,
  Pwd = 8,
  PwdConfirm = 16,
  Agree = 32,
  SecureCode = 64,
  ZipCode = 128,
};
constexpr InputFormatErrorTag operator|(InputFormatErrorTag a, InputFormatErrorTag b) {
  return static_cast<InputFormatErrorTag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr InputFormatErrorTag& operator|=(InputFormatErrorTag& a, InputFormatErrorTag b) {
  return a = a | b;
}
constexpr bool HasTag(InputFormatErrorTag set, InputFormatErrorTag flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class LoginUIManager {
 public:
  static constexpr float GRAY_ALPHA = 0.4f;
  static constexpr const char* kPackage = "UserLogin";
  static constexpr const char* kMailMessage = "Invalid email address.";
  static constexpr const char* kMailSpaceMessage = "Invalid email format. No spaces allowed.";

  // ---- the account client ----
  // Installs the client the dialogs talk to (not owned); nullptr goes back to the game's
  // account client (LoginNetManager).
  static void SetClient(LoginClient* client) { client_ = client; }
  static LoginClient* client();
  // The client's "a call is in flight".
  static bool isRequesting() { return client()->isRequesting(); }

  template <class T>
  static T* OpenDialog(std::vector<std::any> args = {}) {
    return Master::SDialogManager::instance().OpenDialog<T>(std::move(args));
  }

  static ui::GObject* ApplyControllerPage(ui::GObject* target, const std::string& controllerName,
                                          const std::string& pageName);
  static bool IsControllerPage(const ui::GObject* target, const std::string& controllerName,
                               const std::string& pageName);

  // ---- the waiting indicator ----
  static void ShowRequestingTips();
  static void HideRequestingTips();
  static LoginRequesting* requestingTips() { return _requestingTips.get(); }

  // ---- rules ----
  static bool VerifyName(const std::string& name);
  static bool VerifyEmail(const std::string& email, bool isRegister, std::string& message);
  static bool VerifySecureCode(const std::string& code);
  static bool VerifyZipCode(const std::string& code);
  static bool VerifyPassword(const std::string& pwd);
  static bool IsSamePassword(const std::string& pwdA, const std::string& pwdB);
  // The text trimmed and with every space removed (an input of spaces only counts as empty).
  static std::string Squeeze(const std::string& text);

  // ---- purchase gates ----
  static bool CheckValidBuy();
  // Opens the web shop first (through OpenShopDialog, set by the payment layer), then the
  // registration guide or the login dialog as CheckValidBuy would.
  static void GuideToOpenShopDialog();
  static inline std::function<void()> OpenShopDialog;
  // The refund page of the web payment layer (the registration terms' third link).
  static inline std::function<void()> Jump2Refund;

  // ---- the remembered account (kept by the client) ----
  static void SetLastUserAccount(const std::string& email);
  static std::string GetLastUserAccount();
  static void SetLastUserPwd(const std::string& pwd);
  static std::string GetLastUserPwd();
  static void SetLastVistorUserId(const std::string& id);
  static std::string GetLastVistorUserId();

  // ---- language ----
  // The dialogs' own texts are keys of the game's language table ("language_config"): the
  // text of a key in the current language, or the key itself when the table has none.
  static std::string LanguageText(const std::string& key);
  // Writes a key's text into a text element that the dialog fills in itself and keeps it
  // following language switches (the element is observed under that key from now on).
  static void SetLanguageText(ui::GObject* element, const std::string& key);

  // Drops the indicator and the client (tests).
  static void ResetForTests();

 private:
  static inline LoginClient* client_ = nullptr;
  static inline std::shared_ptr<LoginRequesting> _requestingTips;
};

}  // namespace UserLogin
