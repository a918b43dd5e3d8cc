/*
 * Stateless price and count text helpers; amount and symbol agree only when both calls get the
 * same isRUS.
 */
#include "payment/currency/usd_price.h"

#include <cmath>

namespace currency {

double UsdPrice::ToCurrencyWithUSD(double usd, bool isRUS) {
  // For 1.99: about 19900, plus 0.001, times 0.01 is 199.00001, floored to 199.
  if (isRUS) return std::floor((usd * 10000 + 0.001) * 0.01);
  return usd;
}

std::string_view UsdPrice::CurrencySymbol(bool isRUS) { return isRUS ? "₽" : "$"; }

std::string UsdPrice::CountToStr(int32_t count) {
  // Only -1 means unlimited; -2 would print as "-2".
  if (count == -1) return "∞";
  return std::to_string(count);
}

}  // namespace currency
