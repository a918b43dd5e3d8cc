/*
 * Runs the static Currency class against a real preference store in a file of its own for each
 * test. The first request for a currency picks a country: the stored code if there is one,
 * otherwise the network country, otherwise US. The code is stored, and conversions and money texts
 * then use the chosen currency until it is reset or switched. Because all this state is static,
 * the fixture has to clear it around each test. The last part covers the test-mode button and the
 * cycle through the listed countries.
 */
#include "payment/currency/currency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "framework/master_const.h"
#include "framework/tw_actions.h"
#include "framework/util.h"
#include "sdk/sdk.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "sdk/sdk_test.h"

namespace {

using currency::Currency;
using currency::PayApp;
using currency::PayAppSort;
using engine::PlayerPrefs;

// Each case starts with an empty store, no currency chosen and the given network country.
class CurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    // A store file of its own, so that flushes and later runs are the real thing.
    prefsPath_ = std::filesystem::path(::testing::TempDir()) /
                 ("currency_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  ".sqlite");
    // A run that was cut short may have left its file behind; it must go before the store is
    // opened.
    std::filesystem::remove(prefsPath_);
    // If the store cannot be opened, this ends SetUp with a fatal failure and the test body does
    // not run.
    ASSERT_TRUE(PlayerPrefs::Open(prefsPath_).Ok());
    PlayerPrefs::DeleteAll();
    Currency::Reset();
    SetNetCountry("US");
  }
  void TearDown() override {
    Currency::Reset();
    // Some tests install functions that hold references to their own local variables. Those
    // variables are gone by now, so the functions must not be called again.
    Currency::netCountryCodeSource = nullptr;
    Currency::topLayer = nullptr;
    // Needs the open store, so it comes before Close; the file is removed only once it is closed.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    std::filesystem::remove(prefsPath_);
    Configure::Master::MasterConst::UseCurrency = true;
    Master::Util::IsTestMode = false;
    Master::Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    engine::Debug::SetEchoToStderr(true);
  }
  static void SetNetCountry(std::string code) {
    // The code is captured by value, because the function is called long after this parameter is
    // gone.
    Currency::netCountryCodeSource = [code] { return code; };
  }
  // A later run of the game: the store is read again from its file, the currency chosen again.
  void Restart() {
    // The contents are deliberately not deleted here, unlike in SetUp. Only what reached the file
    // comes back, and the Reset below makes the next request choose from it instead of returning
    // the currency still in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(prefsPath_).Ok());
    Currency::Reset();
  }
  std::filesystem::path prefsPath_;
};

// What one country is expected to give: the fields of its currency, its payment apps, and two
// dollar amounts in converted, trimmed and grouped form.
struct CurrencyRow {
  const char* country;
  const char* abbr;
  const char* symbol;
  const char* name;
  // Units of this currency for one US dollar.
  double rate;
  // Decimals kept after conversion. The grouped text always shows that many, while the trimmed
  // text drops trailing zeros.
  int decimals;
  // Points to the static list itself; the order of the apps counts too.
  const PayAppSort::Order* apps;
  // 1.99 and 1234.5 US dollars: converted, trimmed text, grouped text.
  double small;
  const char* smallTrim;
  const char* smallGrouped;
  double large;
  const char* largeTrim;
  const char* largeGrouped;
};

// For AU, 1.99 * 1.2 = 2.388 is shown as "2.388" when trimmed and as "2.3880" with its four
// decimals. The larger amount, 1234.5 * 1.2 = 1481.4, gets the thousands comma in the grouped form
// only.
const CurrencyRow kCurrencyRows[] = {
    {"US", "USD", "$", "美元", 1, 3, &PayAppSort::SortA, 1.99, "1.99", "1.990", 1234.5, "1234.5", "1,234.500"},
    {"AU", "AUD", "A$", "澳元", 1.2, 4, &PayAppSort::SortB, 2.388, "2.388", "2.3880", 1481.4, "1481.4", "1,481.4000"},
    {"BR", "BRL", "R$", "巴西雷亚尔", 6, 3, &PayAppSort::SortI, 11.94, "11.94", "11.940", 7407, "7407", "7,407.000"},
    {"CA", "CAD", "C$", "加元", 1.2, 4, &PayAppSort::SortA, 2.388, "2.388", "2.3880", 1481.4, "1481.4", "1,481.4000"},
    {"DE", "EUR", "€", "欧元", 0.8, 4, &PayAppSort::SortB, 1.592, "1.592", "1.5920", 987.6, "987.6", "987.6000"},
    {"GB", "GBP", "£", "英镑", 0.8, 4, &PayAppSort::SortA, 1.592, "1.592", "1.5920", 987.6, "987.6", "987.6000"},
    {"ID", "IDR", "Rp", "印尼卢比", 14000, 0, &PayAppSort::SortF, 27860, "27860", "27,860", 17283000, "17283000", "17,283,000"},
    {"IN", "INR", "Rs", "印度卢比", 70, 2, &PayAppSort::SortA, 139.3, "139.3", "139.30", 86415, "86415", "86,415.00"},
    {"JP", "JPY", "¥", "日元", 105, 3, &PayAppSort::SortH, 208.95, "208.95", "208.950", 129622.5, "129622.5", "129,622.500"},
    {"MX", "MXN", "MX$", "墨西哥元", 20, 2, &PayAppSort::SortD, 39.8, "39.8", "39.80", 24690, "24690", "24,690.00"},
    {"MY", "MYR", "RM", "马来西亚林吉特", 4, 3, &PayAppSort::SortB, 7.96, "7.96", "7.960", 4938, "4938", "4,938.000"},
    {"PH", "PHP", "₱", "菲律宾比索", 50, 2, &PayAppSort::SortG, 99.5, "99.5", "99.50", 61725, "61725", "61,725.00"},
    {"RU", "RUB", "RUB", "俄罗斯卢布", 75, 3, &PayAppSort::SortE, 149.25, "149.25", "149.250", 92587.5, "92587.5", "92,587.500"},
    {"TH", "THB", "฿", "泰铢", 30, 2, &PayAppSort::SortH, 59.7, "59.7", "59.70", 37035, "37035", "37,035.00"},
    {"VN", "VND", "₫", "越南盾", 23000, 0, &PayAppSort::SortB, 45770, "45770", "45,770", 28393500, "28393500", "28,393,500"},
};

TEST_F(CurrencyTest, EveryCurrencyConvertsAndFormatsWithItsRateDecimalsSymbolAndGrouping) {
  for (const CurrencyRow& row : kCurrencyRows) {
    SCOPED_TRACE(row.country);
    // Both steps are needed for every row. A code stored by the row before would win over the new
    // network country, and without Reset the currency already chosen would be returned.
    PlayerPrefs::DeleteAll();
    Currency::Reset();
    SetNetCountry(row.country);
    std::shared_ptr<Currency> c = Currency::GetCurrency();
    EXPECT_EQ(c->Abbr, row.abbr);
    EXPECT_EQ(c->Symbol, row.symbol);
    EXPECT_EQ(c->Name, row.name);
    EXPECT_EQ(c->ExchangeRate, row.rate);
    EXPECT_EQ(c->KeepPointCount, row.decimals);
    EXPECT_EQ(c->CountryCode, row.country);
    EXPECT_EQ(Currency::GetSymbol(), row.symbol);
    EXPECT_EQ(Currency::GetCountryCode(), row.country);

    EXPECT_DOUBLE_EQ(Currency::ToRateMoney(1.99), row.small);
    EXPECT_EQ(Currency::ToRateMoneyString(1.99, true), row.smallTrim);
    EXPECT_EQ(Currency::ToRateMoneyString(1.99, false), row.smallGrouped);
    EXPECT_DOUBLE_EQ(Currency::ToRateMoney(1234.5), row.large);
    EXPECT_EQ(Currency::ToRateMoneyString(1234.5, true), row.largeTrim);
    EXPECT_EQ(Currency::ToRateMoneyString(1234.5, false), row.largeGrouped);
    EXPECT_EQ(Currency::ToRateMoneySymbolString(1234.5, false), std::string(row.symbol) + row.largeGrouped);
    EXPECT_EQ(Currency::ToRateMoneySymbolString(1.99, true), std::string(row.symbol) + row.smallTrim);

    // The way back divides by the rate, so three dollars' worth of any currency gives 3 again.
    EXPECT_DOUBLE_EQ(Currency::UnRateMoney(row.rate * 3), 3.0);
    std::vector<const PayApp*> expected(row.apps->begin(), row.apps->end());
    // Compares pointers, so these must be the same app objects in the same order, not equal
    // copies.
    EXPECT_EQ(Currency::GetPayApps(), expected);
  }
}

TEST_F(CurrencyTest, FirstRunWithLowerCaseGermanyStoresItAndShowsEuros) {
  SetNetCountry("de");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "EUR");
  // The code is stored as it came in, without changing its case; only the comparison with the
  // currencies ignores case.
  EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), "de");
  // The choice has already been written to the file, so it survives even if the game ends without
  // closing the store.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnflushedChanges());
  EXPECT_EQ(Currency::GetCountryCode(), "de");
  // 9.99 * 0.8 = 7.992, which the four decimals of the euro show as "7.9920" in the grouped form.
  EXPECT_DOUBLE_EQ(Currency::ToRateMoney(9.99), 7.992);
  EXPECT_EQ(Currency::ToRateMoneyString(9.99, true), "7.992");
  EXPECT_EQ(Currency::ToRateMoneySymbolString(9.99, false), "€7.9920");
}

TEST_F(CurrencyTest, IndonesiaKeepsNoDecimals) {
  SetNetCountry("ID");
  EXPECT_DOUBLE_EQ(Currency::ToRateMoney(1.99), 27860);
  // With no decimals kept, neither form has a decimal point; the two differ only in the comma.
  EXPECT_EQ(Currency::ToRateMoneyString(1.99, true), "27860");
  EXPECT_EQ(Currency::ToRateMoneyString(1.99, false), "27,860");
}

TEST_F(CurrencyTest, ConversionCutsRatherThanRounds) {
  SetNetCountry("US");
  // Rounding to three decimals would give 1.235, but the fourth digit is simply cut off.
  EXPECT_DOUBLE_EQ(Currency::ToRateMoney(1.2349), 1.234);
  EXPECT_EQ(Currency::ToRateMoneyString(1.2349, false), "1.234");
  EXPECT_EQ(Currency::ToRateMoneyString(2.0, true), "2");
  // The float and the int32_t argument check that these types convert like a double.
  EXPECT_FLOAT_EQ(Currency::ToRateMoney(1.2349f), 1.234f);
  EXPECT_DOUBLE_EQ(Currency::ToRateMoney(int32_t{7}), 7.0);
  EXPECT_EQ(Currency::ToRateMoneyString(0, false), "0.000");
}

TEST_F(CurrencyTest, StoredCountryWinsOverALaterNetworkCountry) {
  SetNetCountry("de");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "EUR");
  // Without this the currency already in memory would answer, and the test would say nothing about
  // the stored code.
  Restart();
  SetNetCountry("US");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "EUR");
  EXPECT_EQ(Currency::GetCountryCode(), "de");
}

// One start state and the choice it leads to.
struct CountryChoiceRow {
  const char* stored;   // nullptr: nothing stored
  const char* network;
  const char* expectedAbbr;
  const char* expectedCountry;  // also what the key holds afterwards
};

TEST_F(CurrencyTest, CountryChoiceTable) {
  // An unknown code such as "ZZ" gives dollars but is still stored as it is. Stored text is
  // neither trimmed nor shortened: "D E", "USA" and "de\n" match no currency and stay in the
  // store. An empty stored code counts as none, so the network country is used, and an empty
  // network country becomes "US".
  const CountryChoiceRow rows[] = {
      {nullptr, "FR", "EUR", "FR"},  {nullptr, "hr", "EUR", "hr"},  {nullptr, "ZZ", "USD", "ZZ"},
      {nullptr, "", "USD", "US"},    {nullptr, "Gb", "GBP", "Gb"},  {"JP", "DE", "JPY", "JP"},
      {"vn", "US", "VND", "vn"},     {"ZZ", "DE", "USD", "ZZ"},     {"D E", "DE", "USD", "D E"},
      {"USA", "DE", "USD", "USA"},   {"de\n", "DE", "USD", "de\n"}, {"", "PH", "PHP", "PH"},
  };
  for (const CountryChoiceRow& row : rows) {
    SCOPED_TRACE(std::string("stored=") + (row.stored ? row.stored : "(none)") + " network=" + row.network);
    PlayerPrefs::DeleteAll();
    Currency::Reset();
    // Written after the store is emptied and before the first request, because that request reads
    // it.
    if (row.stored) PlayerPrefs::SetString(Currency::kCountryCodeKey, row.stored);
    SetNetCountry(row.network);
    EXPECT_EQ(Currency::GetCurrency()->Abbr, row.expectedAbbr);
    EXPECT_EQ(Currency::GetCountryCode(), row.expectedCountry);
    EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), row.expectedCountry);
  }
}

TEST_F(CurrencyTest, UnknownCountryInstallsTheDollarFallback) {
  SetNetCountry("ZZ");
  std::shared_ptr<Currency> c = Currency::GetCurrency();
  EXPECT_NE(dynamic_cast<currency::CurrencyDef*>(c.get()), nullptr);
  EXPECT_EQ(c->Symbol, "$");
  EXPECT_EQ(c->Abbr, "USD");
  // The fallback claims no country, not even the US, although it shows dollars. So it can never be
  // picked by matching a code, only when nothing else fits.
  EXPECT_FALSE(c->MathCountry("US"));
  EXPECT_EQ(c->PayApps.size(), 10u);
}

TEST_F(CurrencyTest, StoredValueOfAnotherTypeIsReplacedByTheNetworkCountry) {
  // A number under the key cannot be read as a country code, so it counts as not stored. The
  // choice then overwrites it and changes the type of the entry to String.
  PlayerPrefs::SetInt(Currency::kCountryCodeKey, 49);
  SetNetCountry("BR");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "BRL");
  EXPECT_EQ(PlayerPrefs::Type(Currency::kCountryCodeKey), engine::PrefType::String);
  EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), "BR");
}

TEST_F(CurrencyTest, WithoutCurrencyUseTheUsIsChosen) {
  Configure::Master::MasterConst::UseCurrency = false;
  SetNetCountry("DE");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "USD");
  // With currencies switched off, the network country DE is not used, and "US" is what gets
  // stored.
  EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), "US");
}

TEST_F(CurrencyTest, WithoutASourceOfItsOwnTheSdkNetworkCountryIsUsed) {
  Currency::netCountryCodeSource = nullptr;
  // The answer depends on the machine that runs the test, so the expected value is read from the
  // same source, with "US" in place of an empty one.
  std::string net = sdk::Sdk::GetNetCountryCode();
  EXPECT_EQ(Currency::GetCountryCode(), net.empty() ? "US" : net);
}

TEST_F(CurrencyTest, NumberTweensShowMoneyInTheCurrency) {
  using Master::tw::NumberMode;
  using Master::tw::TWTextIntFromTo;
  SetNetCountry("DE");
  Currency::InstallFrameworkHooks();
  EXPECT_EQ(TWTextIntFromTo::Format(99900, NumberMode::Currency, "", ""), "7.9920");
  EXPECT_EQ(TWTextIntFromTo::Format(12345600000, NumberMode::Currency, "+", "!"), "+987,648.0000!");
  // The fixture does not clear this hook, so the test has to; otherwise later number tweens in the
  // process would still use it.
  TWTextIntFromTo::currencyMoneyText = nullptr;
}

TEST_F(CurrencyTest, CurrencyIsChosenOnceUntilReplaced) {
  int asked = 0;
  Currency::netCountryCodeSource = [&asked] {
    ++asked;
    return std::string("TH");
  };
  std::shared_ptr<Currency> first = Currency::GetCurrency();
  EXPECT_EQ(Currency::GetCurrency(), first);
  EXPECT_EQ(Currency::GetSymbol(), "฿");
  // The source was asked by the first request alone; the second one and GetSymbol used the
  // currency already chosen.
  EXPECT_EQ(asked, 1);
}

TEST_F(CurrencyTest, TextFormsOfTheCurrency) {
  SetNetCountry("in");
  std::shared_ptr<Currency> c = Currency::GetCurrency();
  EXPECT_EQ(c->ToString(), "Currency:> [印度卢比,Symbol:Rs,CountryCode:in,ExchangeRate:70,KeepPointCount:2]");
  // Only puts the symbol in front of the text it is given; nothing is converted or formatted.
  EXPECT_EQ(c->ToSymbolString("12.5"), "Rs12.5");
  // A null code is ignored and the old one stays.
  c->SetCountryCode(nullptr);
  EXPECT_EQ(c->CountryCode, "in");
  c->SetCountryCode("IN");
  EXPECT_EQ(c->CountryCode, "IN");
}

TEST_F(CurrencyTest, ChoiceIsLoggedOnlyWithTheNeedLogFlag) {
  engine::LogCapture capture;
  SetNetCountry("AU");
  // Chosen with the flag off, so this leaves no line. The single line expected below comes from
  // GenCurrency, and it needs only NeedLog, since IsLog is off throughout.
  Currency::GetCurrency();
  sdk::SdkTest::NeedLog = true;
  Currency::GenCurrency("AU");
  std::vector<std::string> texts;
  for (const auto& line : capture.Lines()) texts.push_back(line.text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Currency:> [澳元,Symbol:A$,CountryCode:AU,ExchangeRate:1.2,KeepPointCount:4]");
}

// ---- the test-mode cycle ----

TEST_F(CurrencyTest, TestButtonIsNotMadeOutsideTestMode) {
  // Both switches are on, so that the line giving the reason for the missing button can be
  // captured.
  Master::Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  engine::LogCapture capture;
  auto layer = ui::Make<ui::GComponent>();
  Currency::topLayer = [&] { return layer.get(); };
  Currency::InitTestModeBtn();
  EXPECT_EQ(Currency::currencyTestBtn(), nullptr);
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_TRUE(capture.Contains("InitTestModeBtn->测试模式没开-不创建按钮"));
  Master::Util::IsTestMode = true;
  // Test mode is on now, so this is the other condition: without currency use there is no button
  // either.
  Configure::Master::MasterConst::UseCurrency = false;
  Currency::InitTestModeBtn();
  EXPECT_EQ(Currency::currencyTestBtn(), nullptr);
}

TEST_F(CurrencyTest, TestButtonIsMadeOnceAndCyclesTheCountry) {
  Master::Util::IsTestMode = true;
  SetNetCountry("MY");
  auto layer = ui::Make<ui::GComponent>();
  layer->SetSize(800, 600);
  Currency::topLayer = [&] { return layer.get(); };
  Currency::InitTestModeBtn();
  ui::GComponent* btn = Currency::currencyTestBtn();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->width(), 150);
  EXPECT_EQ(btn->height(), 50);
  EXPECT_EQ(btn->sortingOrder(), 10000);
  EXPECT_EQ(btn->x(), 2);
  // The place is counted from the height of GRoot and not from the layer's 600. With a button 50
  // high, 55 leaves a gap of 5 at the bottom.
  EXPECT_EQ(btn->y(), ui::GRoot::inst()->height() - 55);
  auto* label = dynamic_cast<ui::GTextField*>(btn->GetChild("title"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "货币=MY");
  EXPECT_EQ(label->align(), ui::AlignType::Right);
  EXPECT_EQ(label->textFormat().size, 30);

  Master::Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  engine::LogCapture capture;
  Currency::InitTestModeBtn();
  EXPECT_TRUE(capture.Contains("InitTestModeBtn->有按钮存在-不再创建"));
  EXPECT_EQ(layer->numChildren(), 1) << "one button at most";
  // Logging was needed only for the check above; it goes off again before the button is used.
  Master::Util::IsLog = false;
  sdk::SdkTest::NeedLog = false;

  btn->onTouchEnd.Call();  // re-selects the current country
  EXPECT_EQ(label->text(), "货币=MY");
  btn->onTouchEnd.Call();
  EXPECT_EQ(label->text(), "货币=PH");
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "PHP");
  EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), "PH");
  btn->Dispose();
  // The class must forget a disposed button. Otherwise the next InitTestModeBtn would take it for
  // an existing one and make none.
  EXPECT_EQ(Currency::currencyTestBtn(), nullptr);
}

TEST_F(CurrencyTest, SwitchCurrencyCyclesThroughTheListAndWraps) {
  SetNetCountry("th");
  Currency::GetCurrency();
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    // The first switch after a currency is chosen stays on its country and takes the spelling of
    // the list, so "th" becomes "TH". Later switches move on by one, and VN, the last entry, is
    // followed by AU.
    Currency::SwitchCurrency();
    seen.push_back(Currency::GetCountryCode());
    EXPECT_EQ(PlayerPrefs::GetString(Currency::kCountryCodeKey), seen.back());
    EXPECT_FALSE(PlayerPrefs::Store().HasUnflushedChanges());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TH", "US", "VN", "AU", "BR"}));
  EXPECT_EQ(Currency::GetCurrency()->Abbr, "BRL");
}

TEST_F(CurrencyTest, SwitchCurrencyFromACountryOutsideTheListStartsAtTheFirst) {
  SetNetCountry("FR");
  Currency::GetCurrency();
  Currency::SwitchCurrency();
  // FR shows euros but is not in the list, so there is no place to go on from and the cycle begins
  // at its first entry.
  EXPECT_EQ(Currency::GetCountryCode(), "AU");
  Currency::SwitchCurrency();
  EXPECT_EQ(Currency::GetCountryCode(), "BR");
}

TEST_F(CurrencyTest, FullCycleVisitsEveryListedCountryOnce) {
  SetNetCountry("AU");
  // Nothing has been chosen before this call. It lands on AU, the network country and also the
  // first in the list.
  Currency::SwitchCurrency();
  std::vector<std::string> seen{Currency::GetCountryCode()};
  // Starts at 1 because the first country is already in seen, so the loop ends on the last entry
  // and the switch after it must wrap around.
  for (size_t i = 1; i < Currency::_list().size(); ++i) {
    Currency::SwitchCurrency();
    seen.push_back(Currency::GetCountryCode());
  }
  EXPECT_EQ(seen, Currency::_list());
  Currency::SwitchCurrency();
  EXPECT_EQ(Currency::GetCountryCode(), "AU");
}

}  // namespace
