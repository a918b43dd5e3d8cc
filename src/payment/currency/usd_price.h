#pragma once
// Prices of the web payment goods: the US-dollar price shown and charged, in whole roubles
// when the payment page works in roubles, and the count text of a goods' reward. The web pay
// manager's ToCurrencyWithUSD, CurrencySymbol and CountToStr answer with these.
#include <cstdint>
#include <string>
#include <string_view>

namespace currency {

class UsdPrice {
 public:
  UsdPrice() = delete;
  // The payment parameters' currency code that selects rouble pricing.
  static constexpr std::string_view kRoubleCurrencyCode = "RUS";

  // isRUS: floor((usd * 10000 + 0.001) * 0.01), whole roubles (1.99 -> 199); the small bias
  // keeps a price like 1.99, a little below itself in binary, from losing a rouble. Else usd.
  static double ToCurrencyWithUSD(double usd, bool isRUS);
  // "₽" for roubles, else "$".
  static std::string_view CurrencySymbol(bool isRUS);
  // "∞" for -1 (unlimited), else the decimal number.
  static std::string CountToStr(int32_t count);
};

}  // namespace currency
