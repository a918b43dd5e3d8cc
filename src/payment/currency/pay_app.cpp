/*
 * Builds the process-wide payment apps, an index that finds them by name and the display orders
 * the currencies pick from. Each app is constructed once with its picture URLs; All lists pointers
 * to the apps, PayAppMap indexes that list on first use, and NameToPayApp searches the index. The
 * orders point at the same instances, so an app can be compared by address. A new app needs a
 * declaration, a definition here and an entry in All: without the last, an order could still hold
 * it but NameToPayApp would answer null.
 */
#include "payment/currency/pay_app.h"

#include <utility>

namespace currency {

namespace {
// Both prefixes are compile-time constants, so they are ready when the constructors of the static
// apps below use them during start-up.
constexpr std::string_view kPayAppLogoPrefix = "ui://SRedeemUI/logo_";
constexpr std::string_view kPayAppIconPrefix = "ui://SRedeemUI/icon_";
}  // namespace

// Name must stay declared before logoUrl and iconUrl: members are initialised in declaration
// order, and both URLs are made from the member Name because the parameter name has already been
// moved from. They are computed once and do not follow a later change of Name.
PayApp::PayApp(std::string name, int32_t inputType)
    : Name(std::move(name)), InputType(inputType), logoUrl(GetLogoUrl(Name)), iconUrl(GetIconUrl(Name)) {}

// Only joins text and checks nothing, so a name that no app has still gives a URL; "DANA" gives
// one ending in "logo_DANA".
std::string PayApp::GetLogoUrl(std::string_view name) {
  return std::string(kPayAppLogoPrefix) + std::string(name);
}

std::string PayApp::GetIconUrl(std::string_view name) {
  return std::string(kPayAppIconPrefix) + std::string(name);
}

// InputType is written as its number, so PIX reads "PIX,6".
std::string PayApp::ToString() const { return Name + "," + std::to_string(InputType); }

// Declaration order; PayAppMap and All follow it.
const PayApp PayApp::DANA{"DANA", TEL};
const PayApp PayApp::OVO{"OVO", TEL};
const PayApp PayApp::GCASH{"GCASH", TEL};
const PayApp PayApp::PAYMAYA{"PAYMAYA", TEL};
const PayApp PayApp::GRABPAY{"GRABPAY", TEL};
const PayApp PayApp::COINS{"COINS", TEL};
const PayApp PayApp::Easypaisa{"Easypaisa", TEL};
const PayApp PayApp::Jazzcash{"Jazzcash", TEL};
const PayApp PayApp::YooMoney{"YooMoney", TEL};
const PayApp PayApp::MobileCarriersBalance{"MobileCarriersBalance", TEL};
// The ten apps before this one ask for TEL; from here to BitCoins they all ask for ACCOUNT. The
// string is both the lookup key and the picture suffix, so changing its spelling changes what
// NameToPayApp finds and which pictures are loaded.
const PayApp PayApp::Messenger{"Messenger", ACCOUNT};
const PayApp PayApp::CashApp{"CashApp", ACCOUNT};
const PayApp PayApp::Tez{"Tez", ACCOUNT};
const PayApp PayApp::PayPal{"PayPal", ACCOUNT};
const PayApp PayApp::Coinbase{"Coinbase", ACCOUNT};
const PayApp PayApp::BancoInter{"BancoInter", ACCOUNT};
const PayApp PayApp::Nubank{"Nubank", ACCOUNT};
const PayApp PayApp::LinePay{"LinePay", ACCOUNT};
const PayApp PayApp::Alipay{"Alipay", ACCOUNT};
const PayApp PayApp::Sberbank{"Sberbank", ACCOUNT};
const PayApp PayApp::PromptPay{"PromptPay", ACCOUNT};
const PayApp PayApp::TrueMoney{"TrueMoney", ACCOUNT};
const PayApp PayApp::AirPay{"AirPay", ACCOUNT};
const PayApp PayApp::Paysbuy{"Paysbuy", ACCOUNT};
// The lower-case first letter counts: NameToPayApp("Gopay") gives null.
const PayApp PayApp::gopay{"gopay", ACCOUNT};
const PayApp PayApp::XLTunai{"XLTunai", ACCOUNT};
const PayApp PayApp::smartfren{"smartfren", ACCOUNT};
const PayApp PayApp::Shopeepay{"Shopeepay", ACCOUNT};
const PayApp PayApp::AIfamart{"AIfamart", ACCOUNT};
const PayApp PayApp::Kredivo{"Kredivo", ACCOUNT};
const PayApp PayApp::MBBank{"MBBank", ACCOUNT};
const PayApp PayApp::MoMo{"MoMo", ACCOUNT};
const PayApp PayApp::ATMBCA{"ATMBCA", ACCOUNT};
const PayApp PayApp::BitCoins{"BitCoins", ACCOUNT};
// One of three apps whose entry is neither TEL nor ACCOUNT; the others are PIX with PIX_ACCOUNT
// and Lazada with TEL_EMAIL.
const PayApp PayApp::PAGBANK{"PAGBANK", EMAIL};
const PayApp PayApp::PagSeguro{"PagSeguro", ACCOUNT};
const PayApp PayApp::PIX{"PIX", PIX_ACCOUNT};
const PayApp PayApp::Amazon{"Amazon", ACCOUNT};
const PayApp PayApp::BluePay{"BluePay", ACCOUNT};
const PayApp PayApp::Boleto{"Boleto", ACCOUNT};
const PayApp PayApp::DOKUWallet{"DOKUWallet", ACCOUNT};
const PayApp PayApp::DragonPay{"DragonPay", ACCOUNT};
const PayApp PayApp::iPay88{"iPay88", ACCOUNT};
const PayApp PayApp::Paytm{"Paytm", ACCOUNT};
const PayApp PayApp::RecargaPay{"RecargaPay", ACCOUNT};
const PayApp PayApp::WaliPay{"WaliPay", ACCOUNT};
const PayApp PayApp::QIWI{"QIWI", ACCOUNT};
const PayApp PayApp::WebMoney{"WebMoney", ACCOUNT};
const PayApp PayApp::PayPay{"PayPay", ACCOUNT};
const PayApp PayApp::RakutenPay{"RakutenPay", ACCOUNT};
const PayApp PayApp::Lazada{"Lazada", TEL_EMAIL};

const std::vector<const PayApp*>& PayApp::All() {
  // Only addresses are taken here and no member is read, so this list does not depend on the apps
  // being constructed yet. It is kept in step with the definitions by hand.
  static const std::vector<const PayApp*> all{
      &DANA,       &OVO,        &GCASH,     &PAYMAYA,   &GRABPAY,    &COINS,     &Easypaisa,
      &Jazzcash,   &YooMoney,   &MobileCarriersBalance, &Messenger,  &CashApp,   &Tez,
      &PayPal,     &Coinbase,   &BancoInter, &Nubank,   &LinePay,    &Alipay,    &Sberbank,
      &PromptPay,  &TrueMoney,  &AirPay,    &Paysbuy,   &gopay,      &XLTunai,   &smartfren,
      &Shopeepay,  &AIfamart,   &Kredivo,   &MBBank,    &MoMo,       &ATMBCA,    &BitCoins,
      &PAGBANK,    &PagSeguro,  &PIX,       &Amazon,    &BluePay,    &Boleto,    &DOKUWallet,
      &DragonPay,  &iPay88,     &Paytm,     &RecargaPay, &WaliPay,   &QIWI,      &WebMoney,
      &PayPay,     &RakutenPay, &Lazada};
  return all;
}

// The first call reads the Name of each app, so it must come after the static apps above are
// constructed; a static initialiser in another translation unit cannot count on that. Iterating
// the map gives no defined order, so use All where order matters.
const std::unordered_map<std::string, const PayApp*>& PayApp::PayAppMap() {
  static const std::unordered_map<std::string, const PayApp*> map = [] {
    std::unordered_map<std::string, const PayApp*> m;
    // Room for 64 lets the 51 apps go in without a rehash.
    m.reserve(64);
    // emplace keeps the first app when two share a name, so the second would silently be out of
    // reach by name.
    for (const PayApp* app : All()) m.emplace(app->Name, app);
    return m;
  }();
  return map;
}

const PayApp* PayApp::NameToPayApp(std::string_view name) {
  const auto& map = PayAppMap();
  // The keys are std::string, so the view is copied into one for the search. The returned pointer
  // refers to a static app and is not owned by the caller.
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second;
}


// An order has exactly ten places: an eleventh app does not compile, but a shorter list compiles
// and leaves null pointers at the end. PayPal is the one app found in all nine orders.
const PayAppSort::Order PayAppSort::SortA{&PayApp::PayPal, &PayApp::CashApp,   &PayApp::Paytm,      &PayApp::Tez,
                                          &PayApp::Coinbase, &PayApp::BancoInter, &PayApp::Nubank,   &PayApp::LinePay,
                                          &PayApp::Alipay,  &PayApp::Sberbank};
const PayAppSort::Order PayAppSort::SortB{&PayApp::PromptPay, &PayApp::PayPal, &PayApp::TrueMoney, &PayApp::LinePay,
                                          &PayApp::AirPay,    &PayApp::MBBank, &PayApp::Alipay,    &PayApp::Paysbuy,
                                          &PayApp::MoMo,      &PayApp::Messenger};
const PayAppSort::Order PayAppSort::SortC{&PayApp::PayPal,    &PayApp::gopay,    &PayApp::OVO,       &PayApp::ATMBCA,
                                          &PayApp::XLTunai,   &PayApp::smartfren, &PayApp::Shopeepay, &PayApp::AIfamart,
                                          &PayApp::TrueMoney, &PayApp::Kredivo};
// The same apps as SortA in another sequence, except that Messenger stands in for Paytm.
const PayAppSort::Order PayAppSort::SortD{&PayApp::Nubank,   &PayApp::Messenger, &PayApp::BancoInter, &PayApp::PayPal,
                                          &PayApp::LinePay,  &PayApp::Coinbase,  &PayApp::Alipay,     &PayApp::Sberbank,
                                          &PayApp::Tez,      &PayApp::CashApp};
const PayAppSort::Order PayAppSort::SortE{&PayApp::Sberbank,  &PayApp::YooMoney,  &PayApp::QIWI,       &PayApp::WebMoney,
                                          &PayApp::PayPal,    &PayApp::Messenger, &PayApp::Alipay,     &PayApp::BancoInter,
                                          &PayApp::Coinbase,  &PayApp::LinePay};
const PayAppSort::Order PayAppSort::SortF{&PayApp::OVO,        &PayApp::DANA,    &PayApp::Shopeepay, &PayApp::PayPal,
                                          &PayApp::gopay,      &PayApp::DOKUWallet, &PayApp::WaliPay, &PayApp::iPay88,
                                          &PayApp::smartfren,  &PayApp::Alipay};
// Entry kinds mix within an order: GRABPAY, GCASH and PAYMAYA ask for TEL here and the other seven
// for ACCOUNT, so read InputType per app.
const PayAppSort::Order PayAppSort::SortG{&PayApp::GRABPAY, &PayApp::GCASH,     &PayApp::PayPal,  &PayApp::Alipay,
                                          &PayApp::PAYMAYA, &PayApp::DragonPay, &PayApp::ATMBCA,  &PayApp::XLTunai,
                                          &PayApp::smartfren, &PayApp::Shopeepay};
const PayAppSort::Order PayAppSort::SortH{&PayApp::PayPal,  &PayApp::PayPay,    &PayApp::LinePay, &PayApp::RakutenPay,
                                          &PayApp::Alipay,  &PayApp::TrueMoney, &PayApp::Paysbuy, &PayApp::XLTunai,
                                          &PayApp::BluePay, &PayApp::ATMBCA};
const PayAppSort::Order PayAppSort::SortI{&PayApp::Nubank,     &PayApp::PIX,     &PayApp::Boleto, &PayApp::PagSeguro,
                                          &PayApp::RecargaPay, &PayApp::PayPal,  &PayApp::LinePay, &PayApp::Alipay,
                                          &PayApp::Coinbase,   &PayApp::Tez};

}  // namespace currency
