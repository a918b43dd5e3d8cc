/*
 * Checks the dollar-to-rouble price conversion, the currency sign and the text of a reward count,
 * each as a pure function that needs no world or service.
 */
#include "payment/currency/usd_price.h"

#include <gtest/gtest.h>

namespace {

using currency::UsdPrice;

TEST(UsdPriceTest, RoublePricesOfTheGoods) {
  struct Row {
    double usd;
    double roubles;
  };
  // The result is a hundred times the price with the fraction dropped: 0.015 gives 1 and 1.999
  // gives 199. In doubles 19.99 * 100 lands just below 1999, so a plain cast would lose a rouble.
  const Row rows[] = {{1.99, 199},     {4.99, 499},      {9.99, 999},     {14.99, 1499},
                      {19.99, 1999},   {29.99, 2999},    {49.99, 4999},   {99.99, 9999},
                      {199.99, 19999}, {299.99, 29999},  {499.99, 49999}, {0, 0},
                      {0.01, 1},       {0.015, 1},       {1.999, 199},    {2, 200}};
  for (const Row& row : rows) {
    EXPECT_EQ(UsdPrice::ToCurrencyWithUSD(row.usd, true), row.roubles) << row.usd;
    EXPECT_EQ(UsdPrice::ToCurrencyWithUSD(row.usd, false), row.usd) << row.usd;
  }
}

TEST(UsdPriceTest, SymbolFollowsRoublePricing) {
  EXPECT_EQ(UsdPrice::CurrencySymbol(true), "₽");
  EXPECT_EQ(UsdPrice::CurrencySymbol(false), "$");
}

TEST(UsdPriceTest, CountToStr) {
  struct Row {
    int32_t count;
    const char* text;
  };
  const Row rows[] = {{-1, "∞"}, {250, "250"}, {0, "0"}, {-2, "-2"}, {2147483647, "2147483647"}};
  for (const Row& row : rows) EXPECT_EQ(UsdPrice::CountToStr(row.count), row.text) << row.count;
}

}  // namespace
