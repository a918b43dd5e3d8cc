/*
 * Picks one currency for the player's country and converts and formats base amounts with its rate,
 * decimals and symbol. The country comes from the player prefs, or on first use from the network
 * lookup, and the matching Currency object is installed in _mCurrency, which the static helpers
 * read through GetCurrency. A test button can step through the countries; it rewrites the stored
 * code and installs again. The classes at the end supply only constants and the countries they
 * serve.
 */
#include "payment/currency/currency.h"

#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/master_const.h"
#include "framework/util.h"
#include "framework/s_top_ui_layer.h"
#include "framework/tw_actions.h"
#include "sdk/bridge/number_format.h"
#include "sdk/sdk.h"
#include "sdk/sdk_test.h"
#include "ui/gcomponent.h"
#include "ui/ggraph.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"

namespace currency {

namespace {

using Master::Util;
using sdk::bridge::NumberFormat;

// Case is ignored, so a stored "us" finds the dollar just as "US" does.
bool CurrencyServesAny(std::string_view code, std::initializer_list<std::string_view> countries) {
  for (std::string_view country : countries)
    if (Util::EqualsIgnoreCase(code, country)) return true;
  return false;
}

// Tried in this order; the first that serves the stored country is installed.
std::shared_ptr<Currency> MakeCurrencyFor(std::string_view code) {
  // Builds one object of each kind per call and keeps just the chosen one. No country is listed by
  // two of these classes, so the order decides nothing until lists overlap.
  std::vector<std::shared_ptr<Currency>> candidates;
  candidates.reserve(15);
  candidates.push_back(std::make_shared<CurrencyUSD>());
  candidates.push_back(std::make_shared<CurrencyAUD>());
  candidates.push_back(std::make_shared<CurrencyBRL>());
  candidates.push_back(std::make_shared<CurrencyCAD>());
  candidates.push_back(std::make_shared<CurrencyEUR>());
  candidates.push_back(std::make_shared<CurrencyGBP>());
  candidates.push_back(std::make_shared<CurrencyIDR>());
  candidates.push_back(std::make_shared<CurrencyINR>());
  candidates.push_back(std::make_shared<CurrencyJPY>());
  candidates.push_back(std::make_shared<CurrencyMAX>());
  candidates.push_back(std::make_shared<CurrencyMYR>());
  candidates.push_back(std::make_shared<CurrencyPHP>());
  candidates.push_back(std::make_shared<CurrencyRUB>());
  candidates.push_back(std::make_shared<CurrencyTHB>());
  candidates.push_back(std::make_shared<CurrencyVND>());
  for (auto& candidate : candidates)
    if (candidate->MathCountry(code)) return candidate;
  // Reached for a code that no candidate serves, such as "CN", so callers get an object in every
  // case.
  return std::make_shared<CurrencyDef>();
}

// Shared by InitTestModeBtn and SwitchCurrency so that the label reads the same after a switch.
constexpr std::string_view kTestBtnTextPrefix = "货币=";

}  // namespace

// Derives the number texts from keepPointCount, which must not be negative because it is cast to a
// string length. A count of 3 gives _trim "0.###", _trimInt 1000 and _numberFormat "#,##0.000"; 0
// gives "0", 1 and "#,##0". CountryCode is not set here; GenCurrency fills it in.
Currency::Currency(std::string name, std::string symbol, std::string abbr, double exchangeRate,
                   int16_t keepPointCount, const PayAppSort::Order& payApps)
    : Name(std::move(name)),
      Symbol(std::move(symbol)),
      Abbr(std::move(abbr)),
      ExchangeRate(exchangeRate),
      KeepPointCount(keepPointCount),
      PayApps(payApps.begin(), payApps.end()) {
  _trim = keepPointCount == 0 ? "0" : "0." + std::string(static_cast<size_t>(keepPointCount), '#');
  _trimInt = 1;
  for (int16_t i = 0; i < keepPointCount; ++i) _trimInt *= 10;
  _numberFormat = "#,##0";
  if (keepPointCount > 0) _numberFormat += "." + std::string(static_cast<size_t>(keepPointCount), '0');
}

// Installs the currency on first use and returns the same object until GenCurrency or Reset
// replaces it. The country found here is only a proposal, because GenCurrency prefers a stored
// one, even while UseCurrency is off.
std::shared_ptr<Currency> Currency::GetCurrency() {
  if (_mCurrency) return _mCurrency;
  std::string code = "US";
  if (Configure::Master::MasterConst::UseCurrency)
    code = netCountryCodeSource ? netCountryCodeSource() : sdk::Sdk::GetNetCountryCode();
  return GenCurrency(code);
}

// code counts only while no country is stored. To change the country, write the key first, as
// SwitchCurrency does.
std::shared_ptr<Currency> Currency::GenCurrency(std::string_view code) {
  // A value of another type under the key reads as empty, and is replaced like a missing one.
  std::string stored = engine::PlayerPrefs::GetString(kCountryCodeKey);
  if (stored.empty()) {
    stored = code.empty() ? std::string("US") : std::string(code);
    engine::PlayerPrefs::SetString(kCountryCodeKey, stored);
    engine::PlayerPrefs::Save();
  }
  std::shared_ptr<Currency> chosen = MakeCurrencyFor(stored);
  // Keeps the country rather than the currency: a player in "FR" gets the euro object with
  // CountryCode "FR".
  chosen->CountryCode = stored;
  // Code that still holds the previous shared_ptr keeps a valid object, but with the old rate and
  // symbol.
  _mCurrency = chosen;
  if (sdk::SdkTest::NeedLog) engine::Debug::Log(chosen->ToString());
  return chosen;
}

std::string Currency::GetSymbol() { return GetCurrency()->Symbol; }
std::string Currency::GetCountryCode() { return GetCurrency()->CountryCode; }
// Returns a copy of the list, so a later switch of currency does not alter what the caller holds.
std::vector<const PayApp*> Currency::GetPayApps() { return GetCurrency()->PayApps; }

double Currency::ToRateMoney(double money) {
  std::shared_ptr<Currency> c = GetCurrency();
  // Cut (not rounded) to the kept decimals. The product of two inexact binary values can land
  // a few units of the last place below a whole step (20 * 1.99 = 39.799999...), which a bare
  // floor would turn into a cent less than the price; a relative nudge far below one kept
  // decimal step lifts exactly those back.
  double steps = c->ExchangeRate * money * c->_trimInt;
  // std::abs makes the nudge point upwards for negative amounts too.
  return std::floor(steps + std::abs(steps) * 1e-12) / c->_trimInt;
}

// The product and the cut are done in double; only the finished result is narrowed.
float Currency::ToRateMoney(float money) {
  return static_cast<float>(ToRateMoney(static_cast<double>(money)));
}

double Currency::ToRateMoney(int32_t money) { return ToRateMoney(static_cast<double>(money)); }

// Divides by the rate without cutting, so it does not bring back what ToRateMoney cut off: 8.64 /
// 70 gives about 0.12343, not 0.12345.
double Currency::UnRateMoney(double money) { return money / GetCurrency()->ExchangeRate; }
float Currency::UnRateMoney(float money) {
  return static_cast<float>(money / GetCurrency()->ExchangeRate);
}
double Currency::UnRateMoney(int32_t money) { return UnRateMoney(static_cast<double>(money)); }

// trim drops both trailing zeros and grouping. At rate 6 with 3 decimals, 1234.5 reads "7407"
// trimmed and "7,407.000" otherwise.
std::string Currency::ToRateMoneyString(double money, bool trim) {
  std::shared_ptr<Currency> c = GetCurrency();
  double converted = ToRateMoney(money);
  return NumberFormat::Custom(converted, trim ? c->_trim : c->_numberFormat);
}

// In dollars 1.99 gives "$1.990", or "$1.99" with trim.
std::string Currency::ToRateMoneySymbolString(double money, bool trim) {
  return GetSymbol() + ToRateMoneyString(money, trim);
}

// A null code leaves the present one. Only this object's field changes; neither the stored country
// nor the installed currency follows.
void Currency::SetCountryCode(const char* code) {
  if (code) CountryCode = code;
}

// Expects text that is already converted; it only puts the symbol in front.
std::string Currency::ToSymbolString(std::string_view money) const {
  return Symbol + std::string(money);
}

std::string Currency::ToString() const {
  return "Currency:> [" + Name + ",Symbol:" + Symbol + ",CountryCode:" + CountryCode +
         ",ExchangeRate:" + NumberFormat::General(ExchangeRate) +
         ",KeepPointCount:" + std::to_string(KeepPointCount) + "]";
}

// The round of SwitchCurrency: one country for each candidate of MakeCurrencyFor, with "DE"
// standing for the euro. A new currency needs an entry here to be reachable from the test button.
const std::vector<std::string>& Currency::_list() {
  static const std::vector<std::string> list{"AU", "BR", "CA", "DE", "GB", "ID", "IN", "JP",
                                             "MX", "MY", "PH", "RU", "TH", "US", "VN"};
  return list;
}

// Lets go of a button that was disposed elsewhere, so InitTestModeBtn can build a new one. The
// pointer is not owned by the caller and is null when there is no button.
ui::GComponent* Currency::currencyTestBtn() {
  if (_currencyTestBtn && _currencyTestBtn->isDisposed()) _currencyTestBtn.reset();
  return _currencyTestBtn.get();
}

void Currency::InitTestModeBtn() {
  if (!Configure::Master::MasterConst::UseCurrency) return;
  if (!Util::IsTestMode) {
    Util::LogDebug("InitTestModeBtn", "测试模式没开-不创建按钮");
    return;
  }
  if (currencyTestBtn()) {
    Util::LogDebug("InitTestModeBtn", "有按钮存在-不再创建");
    return;
  }
  // A set topLayer decides alone; if it returns null, no button is made and a later call may try
  // again.
  ui::GComponent* layer = topLayer ? topLayer() : Master::STopUILayer::instance();
  if (!layer) return;
  constexpr float kW = 150, kH = 50;
  auto btn = ui::Make<ui::GComponent>();
  btn->name = "CurrencyTestBtn";
  btn->SetSize(kW, kH);
  btn->SetSortingOrder(10000);
  auto box = ui::Make<ui::GGraph>();
  box->DrawRect(kW, kH, 2, {0, 0, 0, 0}, {0, 0, 0, 0.3f});
  // Added before the label so that the text is drawn over the dark box.
  btn->AddChild(box);
  auto label = ui::Make<ui::GTextField>();
  label->name = "title";
  label->SetSize(kW, kH);
  label->textFormat().size = 30;
  label->SetColor({1, 0, 1, 1});
  label->SetAlign(ui::AlignType::Right);
  label->SetVerticalAlign(ui::VertAlignType::Middle);
  label->SetText(std::string(kTestBtnTextPrefix) + GetCountryCode());
  btn->AddChild(label);
  ui::GRoot* root = ui::GRoot::inst();
  float rootHeight = root ? root->height() : layer->height();
  // Leaves 5 units below the button: a root height of 1136 gives y = 1136 - 50 - 5 = 1081.
  btn->SetXY(2, rootHeight - kH - 5);
  layer->AddChild(btn);
  // The relations come after the placing, so they hold this distance when the layer changes size.
  btn->AddRelation(layer, ui::RelationType::Bottom_Bottom);
  btn->AddRelation(layer, ui::RelationType::Left_Left);
  btn->onTouchEnd.Add([] { SwitchCurrency(); });
  _currencyTestBtn = btn;
  // This reference is weak, as the lock() in SwitchCurrency shows; the button keeps the label
  // alive.
  _currencyTestBtnText = label;
}

void Currency::SwitchCurrency() {
  const std::vector<std::string>& list = _list();
  // A negative _index means no switch has happened since start or Reset, so the round begins at
  // the current country. With "US" stored, the first call takes entry 13, "US" itself, the next
  // "VN", and the one after wraps to "AU". A country outside the list, such as "FR", begins at 0.
  if (_index < 0) {
    _index = 0;
    std::string current = GetCountryCode();
    for (size_t i = 0; i < list.size(); ++i)
      if (Util::EqualsIgnoreCase(list[i], current)) _index = static_cast<int32_t>(i);
  }
  if (_index >= static_cast<int32_t>(list.size())) _index = 0;
  const std::string& code = list[static_cast<size_t>(_index)];
  ++_index;
  // Must come before GenCurrency, which would otherwise read the old country and install the same
  // currency again.
  engine::PlayerPrefs::SetString(kCountryCodeKey, code);
  engine::PlayerPrefs::Save();
  GenCurrency(code);
  // Switching also works without a button, or after the label has been disposed.
  if (auto label = _currencyTestBtnText.lock(); label && !label->isDisposed())
    label->SetText(std::string(kTestBtnTextPrefix) + _mCurrency->CountryCode);
}

void Currency::InstallFrameworkHooks() {
  // The currency is looked up on each call, so a switch takes effect without installing the hook
  // again. Untrimmed text keeps the number of decimals constant while the amount changes.
  Master::tw::TWTextIntFromTo::currencyMoneyText = [](double money) { return ToRateMoneyString(money, false); };
}

// Clears the state in memory but not the stored country, so the next GetCurrency installs the
// currency for the same country.
void Currency::Reset() {
  _mCurrency.reset();
  _index = -1;
  // Disposed before the pointer is dropped, because afterwards there would be no handle here to
  // remove the button with.
  if (_currencyTestBtn && !_currencyTestBtn->isDisposed()) _currencyTestBtn->Dispose();
  _currencyTestBtn.reset();
  _currencyTestBtnText.reset();
}

// ---- the currencies ----

CurrencyUSD::CurrencyUSD() : Currency("美元", "$", "USD", 1, 3, PayAppSort::SortA) {}
bool CurrencyUSD::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"US"}); }

// Matches nothing, so this class is installed only as the fallback of MakeCurrencyFor.
bool CurrencyDef::MathCountry(std::string_view) const { return false; }

CurrencyAUD::CurrencyAUD() : Currency("澳元", "A$", "AUD", 1.2, 4, PayAppSort::SortB) {}
bool CurrencyAUD::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"AU"}); }

CurrencyBRL::CurrencyBRL() : Currency("巴西雷亚尔", "R$", "BRL", 6, 3, PayAppSort::SortI) {}
bool CurrencyBRL::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"BR"}); }

CurrencyCAD::CurrencyCAD() : Currency("加元", "C$", "CAD", 1.2, 4, PayAppSort::SortA) {}
bool CurrencyCAD::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"CA"}); }

CurrencyEUR::CurrencyEUR() : Currency("欧元", "€", "EUR", 0.8, 4, PayAppSort::SortB) {}
// The list goes beyond the euro area: SE, PL and HU have currencies of their own but are shown
// euro prices here.
bool CurrencyEUR::MathCountry(std::string_view code) const {
  return CurrencyServesAny(code, {"DE", "FR", "IT", "NL", "BE", "LU", "IE", "GR", "ES",
                                  "PT", "AT", "FI", "LT", "LV", "EE", "SK", "SI", "MT",
                                  "CY", "SE", "PL", "HU", "RO", "BG", "HR"});
}

CurrencyGBP::CurrencyGBP() : Currency("英镑", "£", "GBP", 0.8, 4, PayAppSort::SortA) {}
bool CurrencyGBP::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"GB"}); }

// With no decimals kept, amounts are whole: 1.99 * 14000 reads "27,860".
CurrencyIDR::CurrencyIDR() : Currency("印尼卢比", "Rp", "IDR", 14000, 0, PayAppSort::SortF) {}
bool CurrencyIDR::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"ID"}); }

CurrencyINR::CurrencyINR() : Currency("印度卢比", "Rs", "INR", 70, 2, PayAppSort::SortA) {}
bool CurrencyINR::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"IN"}); }

// Three decimals are kept for the yen as well, so 1.99 * 105 reads "208.950" untrimmed.
CurrencyJPY::CurrencyJPY() : Currency("日元", "¥", "JPY", 105, 3, PayAppSort::SortH) {}
bool CurrencyJPY::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"JP"}); }

// The class name differs from the abbreviation "MXN"; the country it serves is "MX".
CurrencyMAX::CurrencyMAX() : Currency("墨西哥元", "MX$", "MXN", 20, 2, PayAppSort::SortD) {}
bool CurrencyMAX::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"MX"}); }

CurrencyMYR::CurrencyMYR() : Currency("马来西亚林吉特", "RM", "MYR", 4, 3, PayAppSort::SortB) {}
bool CurrencyMYR::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"MY"}); }

CurrencyPHP::CurrencyPHP() : Currency("菲律宾比索", "₱", "PHP", 50, 2, PayAppSort::SortG) {}
bool CurrencyPHP::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"PH"}); }

// The symbol is the abbreviation itself, so 1.99 * 75 reads "RUB149.250".
CurrencyRUB::CurrencyRUB() : Currency("俄罗斯卢布", "RUB", "RUB", 75, 3, PayAppSort::SortE) {}
bool CurrencyRUB::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"RU"}); }

CurrencyTHB::CurrencyTHB() : Currency("泰铢", "฿", "THB", 30, 2, PayAppSort::SortH) {}
bool CurrencyTHB::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"TH"}); }

// Whole amounts only, as for IDR: 0.99 * 23000 reads "₫22,770".
CurrencyVND::CurrencyVND() : Currency("越南盾", "₫", "VND", 23000, 0, PayAppSort::SortB) {}
bool CurrencyVND::MathCountry(std::string_view code) const { return CurrencyServesAny(code, {"VN"}); }

}  // namespace currency
