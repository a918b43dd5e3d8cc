#pragma once
// PayApp: one payment app (a payment-method identifier of a market) with the kind of account
// entry it asks for, and PayAppSort, the display orders the currencies use.
//
// The apps are process-wide read-only instances defined in one translation unit, so the sort
// arrays (addresses of those instances) are ready before any dynamic initialisation runs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace currency {

class PayApp {
 public:
  // Kinds of account entry (InputType).
  static constexpr int32_t TEL = 1;
  static constexpr int32_t EMAIL = 2;
  static constexpr int32_t ACCOUNT = 3;
  static constexpr int32_t CARD_NUMBER = 4;
  static constexpr int32_t COINBASE_ACCOUNT = 5;
  static constexpr int32_t PIX_ACCOUNT = 6;
  static constexpr int32_t TEL_EMAIL = 7;

  PayApp(std::string name, int32_t inputType);

  std::string Name;       // the identifier, also the picture resources' suffix
  int32_t InputType = 0;  // one of the kinds above
  std::string logoUrl;    // "ui://SRedeemUI/logo_" + Name
  std::string iconUrl;    // "ui://SRedeemUI/icon_" + Name

  static std::string GetLogoUrl(std::string_view name);
  static std::string GetIconUrl(std::string_view name);
  // Name + "," + InputType.
  std::string ToString() const;

  // Name -> app, every app once, built on first use. The names are case-sensitive.
  static const std::unordered_map<std::string, const PayApp*>& PayAppMap();
  // The app of exactly that name, or null.
  static const PayApp* NameToPayApp(std::string_view name);
  // Every app in declaration order (the order the map is filled in).
  static const std::vector<const PayApp*>& All();

  // The 51 apps; each field's name equals its Name.
  static const PayApp DANA, OVO, GCASH, PAYMAYA, GRABPAY, COINS, Easypaisa, Jazzcash, YooMoney,
      MobileCarriersBalance, Messenger, CashApp, Tez, PayPal, Coinbase, BancoInter, Nubank,
      LinePay, Alipay, Sberbank, PromptPay, TrueMoney, AirPay, Paysbuy, gopay, XLTunai,
      smartfren, Shopeepay, AIfamart, Kredivo, MBBank, MoMo, ATMBCA, BitCoins, PAGBANK,
      PagSeguro, PIX, Amazon, BluePay, Boleto, DOKUWallet, DragonPay, iPay88, Paytm, RecargaPay,
      WaliPay, QIWI, WebMoney, PayPay, RakutenPay, Lazada;
};

// The nine display orders of ten apps each.
class PayAppSort {
 public:
  PayAppSort() = delete;
  using Order = std::array<const PayApp*, 10>;
  static const Order SortA, SortB, SortC, SortD, SortE, SortF, SortG, SortH, SortI;
};

}  // namespace currency
