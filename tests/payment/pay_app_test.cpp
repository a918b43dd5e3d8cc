/*
 * Pins the catalogue of payment apps and the display orders built from it. The tests resolve names
 * through the lookup, compare the returned app's fields with literal tables, and walk the full
 * list and the named orders pointer by pointer. The shared state is the set of app instances: the
 * lookup, the list and the orders are expected to hand out pointers to the same objects, so
 * identity can be compared as well as text. No call has to come before another, and the tests can
 * run alone or in any sequence.
 */
#include "payment/currency/pay_app.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using currency::PayApp;
using currency::PayAppSort;

TEST(PayAppTest, EveryAppHasItsInputType) {
  struct Row {
    int32_t type;
    std::vector<std::string> names;
  };
  // Grouped by input type, not by declaration order, which the next test covers. A new app needs
  // an entry here, one in the ordered list below, and both totals raised.
  const Row rows[] = {
      {PayApp::TEL, {"DANA", "OVO", "GCASH", "PAYMAYA", "GRABPAY", "COINS", "Easypaisa", "Jazzcash",
                     "YooMoney", "MobileCarriersBalance"}},
      {PayApp::EMAIL, {"PAGBANK"}},
      {PayApp::ACCOUNT, {"Messenger", "CashApp", "Tez", "PayPal", "Coinbase", "BancoInter", "Nubank",
                         "LinePay", "Alipay", "Sberbank", "PromptPay", "TrueMoney", "AirPay", "Paysbuy",
                         "gopay", "XLTunai", "smartfren", "Shopeepay", "AIfamart", "Kredivo", "MBBank",
                         "MoMo", "ATMBCA", "BitCoins", "PagSeguro", "Amazon", "BluePay", "Boleto",
                         "DOKUWallet", "DragonPay", "iPay88", "Paytm", "RecargaPay", "WaliPay", "QIWI",
                         "WebMoney", "PayPay", "RakutenPay"}},
      {PayApp::PIX_ACCOUNT, {"PIX"}},
      {PayApp::TEL_EMAIL, {"Lazada"}},
  };
  size_t total = 0;
  for (const Row& row : rows) {
    for (const std::string& name : row.names) {
      SCOPED_TRACE(name);
      const PayApp* app = PayApp::NameToPayApp(name);
      // A null result must stop the test here, because the next lines read through the pointer.
      ASSERT_NE(app, nullptr);
      EXPECT_EQ(app->Name, name);
      EXPECT_EQ(app->InputType, row.type);
      ++total;
    }
  }
  // 10 + 1 + 38 + 1 + 1 names make 51. This total guards the table and the map size below guards
  // the catalogue, so an app added to the map but not to the table still fails.
  EXPECT_EQ(total, 51u);
  EXPECT_EQ(PayApp::PayAppMap().size(), 51u);
}

// The sequence cuts across the input types: PAGBANK sits between BitCoins and PagSeguro, although
// its type differs from both.
TEST(PayAppTest, AllFollowsTheDeclarationOrder) {
  const std::vector<std::string> expected{
      "DANA",      "OVO",        "GCASH",     "PAYMAYA",    "GRABPAY",    "COINS",     "Easypaisa",
      "Jazzcash",  "YooMoney",   "MobileCarriersBalance",   "Messenger",  "CashApp",   "Tez",
      "PayPal",    "Coinbase",   "BancoInter", "Nubank",    "LinePay",    "Alipay",    "Sberbank",
      "PromptPay", "TrueMoney",  "AirPay",    "Paysbuy",    "gopay",      "XLTunai",   "smartfren",
      "Shopeepay", "AIfamart",   "Kredivo",   "MBBank",     "MoMo",       "ATMBCA",    "BitCoins",
      "PAGBANK",   "PagSeguro",  "PIX",       "Amazon",     "BluePay",    "Boleto",    "DOKUWallet",
      "DragonPay", "iPay88",     "Paytm",     "RecargaPay", "WaliPay",    "QIWI",      "WebMoney",
      "PayPay",    "RakutenPay", "Lazada"};
  std::vector<std::string> names;
  for (const PayApp* app : PayApp::All()) names.push_back(app->Name);
  EXPECT_EQ(names, expected);
}

TEST(PayAppTest, NameLookupIsExact) {
  const PayApp* paypal = PayApp::NameToPayApp("PayPal");
  ASSERT_NE(paypal, nullptr);
  // Compares addresses: the lookup must return the static member itself, not an equal object.
  EXPECT_EQ(paypal, &PayApp::PayPal);
  EXPECT_EQ(paypal->InputType, 3);
  EXPECT_EQ(paypal->logoUrl, "ui://SRedeemUI/logo_PayPal");
  EXPECT_EQ(paypal->iconUrl, "ui://SRedeemUI/icon_PayPal");
  EXPECT_EQ(paypal->ToString(), "PayPal,3");
  // Wrong case, outer or inner spaces and the empty string must all miss, so a caller has to pass
  // the name exactly as declared.
  for (const char* bad : {"paypal", "PAYPAL", "", " PayPal", "PayPal ", "Pay Pal", "Unknown"})
    EXPECT_EQ(PayApp::NameToPayApp(bad), nullptr) << bad;
}

// The urls are a prefix plus the name with no catalogue check: Foo is no app and still gets a logo
// url, and an empty name leaves the bare prefix.
TEST(PayAppTest, PictureUrlsForAnyName) {
  EXPECT_EQ(PayApp::GetLogoUrl("Foo"), "ui://SRedeemUI/logo_Foo");
  EXPECT_EQ(PayApp::GetIconUrl(""), "ui://SRedeemUI/icon_");
  EXPECT_EQ(PayApp::Lazada.ToString(), "Lazada,7");
}

TEST(PayAppSortTest, EveryOrderHasItsTenApps) {
  struct Row {
    const char* name;
    const PayAppSort::Order* order;
    std::vector<std::string> apps;
  };
  const Row rows[] = {
      {"SortA", &PayAppSort::SortA, {"PayPal", "CashApp", "Paytm", "Tez", "Coinbase", "BancoInter", "Nubank", "LinePay", "Alipay", "Sberbank"}},
      {"SortB", &PayAppSort::SortB, {"PromptPay", "PayPal", "TrueMoney", "LinePay", "AirPay", "MBBank", "Alipay", "Paysbuy", "MoMo", "Messenger"}},
      {"SortC", &PayAppSort::SortC, {"PayPal", "gopay", "OVO", "ATMBCA", "XLTunai", "smartfren", "Shopeepay", "AIfamart", "TrueMoney", "Kredivo"}},
      {"SortD", &PayAppSort::SortD, {"Nubank", "Messenger", "BancoInter", "PayPal", "LinePay", "Coinbase", "Alipay", "Sberbank", "Tez", "CashApp"}},
      {"SortE", &PayAppSort::SortE, {"Sberbank", "YooMoney", "QIWI", "WebMoney", "PayPal", "Messenger", "Alipay", "BancoInter", "Coinbase", "LinePay"}},
      {"SortF", &PayAppSort::SortF, {"OVO", "DANA", "Shopeepay", "PayPal", "gopay", "DOKUWallet", "WaliPay", "iPay88", "smartfren", "Alipay"}},
      {"SortG", &PayAppSort::SortG, {"GRABPAY", "GCASH", "PayPal", "Alipay", "PAYMAYA", "DragonPay", "ATMBCA", "XLTunai", "smartfren", "Shopeepay"}},
      {"SortH", &PayAppSort::SortH, {"PayPal", "PayPay", "LinePay", "RakutenPay", "Alipay", "TrueMoney", "Paysbuy", "XLTunai", "BluePay", "ATMBCA"}},
      {"SortI", &PayAppSort::SortI, {"Nubank", "PIX", "Boleto", "PagSeguro", "RecargaPay", "PayPal", "LinePay", "Alipay", "Coinbase", "Tez"}},
  };
  for (const Row& row : rows) {
    // Names the order in any failure message, since the loop body is the same for all rows.
    SCOPED_TRACE(row.name);
    std::vector<std::string> names;
    for (const PayApp* app : *row.order) {
      ASSERT_NE(app, nullptr);
      // Each entry is the shared instance of the map, not a copy.
      EXPECT_EQ(PayApp::NameToPayApp(app->Name), app);
      names.push_back(app->Name);
    }
    // Comparing whole vectors checks length and sequence together, so a missing, extra or swapped
    // app fails.
    EXPECT_EQ(names, row.apps);
  }
}

}  // namespace
