#pragma once
// Currency: the player's local currency. One currency is chosen per process from a country
// code (stored once under "_CurrencyCountryCode" and reused in later runs), converts US-dollar
// amounts by a fixed rate and formats them with its decimals and symbol. Each currency also
// carries the payment apps of its market in display order.
//
// Main thread only, like the preference store it reads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "payment/currency/pay_app.h"

namespace ui {
class GComponent;
class GTextField;
}  // namespace ui

namespace currency {

class Currency {
 public:
  virtual ~Currency() = default;
  Currency(const Currency&) = delete;
  Currency& operator=(const Currency&) = delete;

  // The preference key holding the chosen country code.
  static constexpr std::string_view kCountryCodeKey = "_CurrencyCountryCode";

  std::string Name;         // display name
  std::string Symbol;       // written in front of amounts
  std::string Abbr;         // ISO 4217 code
  std::string CountryCode;  // the country the currency was chosen for ("" until set)
  double ExchangeRate = 1;  // units of this currency per US dollar
  int16_t KeepPointCount = 0;
  std::vector<const PayApp*> PayApps;  // display order; empty when none

  // Whether this currency serves the country code (ignoring case).
  virtual bool MathCountry(std::string_view code) const = 0;

  // ---- the currency in use ----

  // The currency in use, chosen on first call: from the network country code when
  // Configure::Master::MasterConst::UseCurrency is on, else from "US". Valid until the next
  // GenCurrency replaces it (a shared pointer, so a holder keeps its own alive).
  static std::shared_ptr<Currency> GetCurrency();
  // Chooses and installs the currency: the stored country wins; when none is stored, code
  // (or "US" when code is empty) is stored and flushed. A country no currency serves gives
  // CurrencyDef.
  static std::shared_ptr<Currency> GenCurrency(std::string_view code);

  static std::string GetSymbol();
  static std::string GetCountryCode();
  static std::vector<const PayApp*> GetPayApps();

  // floor(ExchangeRate * money * 10^KeepPointCount) / 10^KeepPointCount, in the currency in use.
  static double ToRateMoney(double money);
  static float ToRateMoney(float money);
  static double ToRateMoney(int32_t money);
  // money / ExchangeRate.
  static double UnRateMoney(double money);
  static float UnRateMoney(float money);
  static double UnRateMoney(int32_t money);
  // The converted amount as text. trim: no grouping, at most KeepPointCount decimals with
  // trailing zeros dropped ("7.992", "27860"); otherwise grouped with exactly KeepPointCount
  // decimals ("7.9920", "27,860").
  static std::string ToRateMoneyString(double money, bool trim);
  // Symbol followed by ToRateMoneyString.
  static std::string ToRateMoneySymbolString(double money, bool trim);

  // Sets CountryCode unless code is null.
  void SetCountryCode(const char* code);
  // Symbol followed by the text money.
  std::string ToSymbolString(std::string_view money) const;
  // "Currency:> [Name,Symbol:..,CountryCode:..,ExchangeRate:..,KeepPointCount:..]".
  std::string ToString() const;

  // ---- the test-mode cycle ----

  // The countries the test button cycles through, in order.
  static const std::vector<std::string>& _list();
  // Makes the test button (a 150 x 50 box at the bottom left of the top UI layer reading
  // "货币=" + CountryCode) when the framework's test mode is on and none exists yet.
  static void InitTestModeBtn();
  // The first press re-selects the current country; each later press moves to the next
  // country of the cycle, wrapping after the last. Stores and flushes the code.
  static void SwitchCurrency();
  // The test button, or null while there is none.
  static ui::GComponent* currencyTestBtn();
  // Where the test button goes; unset: the framework's top UI layer.
  static inline std::function<ui::GComponent*()> topLayer;

  // Where the network country code comes from; unset: the SDK facade's network country
  // (sdk::Sdk::GetNetCountryCode). Tests put a country of their own here.
  static inline std::function<std::string()> netCountryCodeSource;

  // Gives the framework's number tweens their money text (Currency mode: ToRateMoneyString
  // without trimming). The start-up calls it once.
  static void InstallFrameworkHooks();

  // Forgets the currency in use and the test button and its cycle position; the next
  // GetCurrency chooses again from the store. For tests and a reset of the store.
  static void Reset();

 protected:
  Currency(std::string name, std::string symbol, std::string abbr, double exchangeRate,
           int16_t keepPointCount, const PayAppSort::Order& payApps);

  std::string _trim;        // "0" for no decimals, else "0." + KeepPointCount '#'
  int32_t _trimInt = 1;     // 10^KeepPointCount
  std::string _numberFormat;  // grouped with exactly KeepPointCount decimals

 private:
  static inline std::shared_ptr<Currency> _mCurrency;
  static inline int32_t _index = -1;
  static inline std::shared_ptr<ui::GComponent> _currencyTestBtn;
  static inline std::weak_ptr<ui::GTextField> _currencyTestBtnText;
};

// One class per currency; each constructor fixes its values.
class CurrencyUSD : public Currency {
 public:
  CurrencyUSD();
  bool MathCountry(std::string_view code) const override;
};
// The fallback for a country no currency serves: the US dollar, serving no country itself.
class CurrencyDef : public CurrencyUSD {
 public:
  bool MathCountry(std::string_view code) const override;
};

#define BW_CURRENCY_CLASS(Cls)                             \
  class Cls : public Currency {                            \
   public:                                                 \
    Cls();                                                 \
    bool MathCountry(std::string_view code) const override; \
  };
BW_CURRENCY_CLASS(CurrencyAUD)
BW_CURRENCY_CLASS(CurrencyBRL)
BW_CURRENCY_CLASS(CurrencyCAD)
BW_CURRENCY_CLASS(CurrencyEUR)
BW_CURRENCY_CLASS(CurrencyGBP)
BW_CURRENCY_CLASS(CurrencyIDR)
BW_CURRENCY_CLASS(CurrencyINR)
BW_CURRENCY_CLASS(CurrencyJPY)
BW_CURRENCY_CLASS(CurrencyMAX)  // the Mexican peso (MXN)
BW_CURRENCY_CLASS(CurrencyMYR)
BW_CURRENCY_CLASS(CurrencyPHP)
BW_CURRENCY_CLASS(CurrencyRUB)
BW_CURRENCY_CLASS(CurrencyTHB)
BW_CURRENCY_CLASS(CurrencyVND)
#undef BW_CURRENCY_CLASS

}  // namespace currency
