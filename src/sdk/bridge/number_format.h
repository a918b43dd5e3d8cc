#pragma once
// Number texts of the invariant culture ("." decimal point, "," group separator, groups of 3),
// following the formatting rules of the .NET Framework runtime the design was written against:
//
// - A double is first reduced to its 15 most significant decimal digits (a float to 7), taken from
//   its exact binary value and rounded half away from zero. Every format then works on that
//   decimal value, so 1.005 counts as 1.005 and prints "1.01" with "F2".
// - Rounding to the digits a format keeps is half away from zero on that decimal value
//   (0.125 -> "0.13", 2.5 -> "3" with "F0", -2.5 -> "-3").
// - A value that rounds to zero prints without a minus sign ("0.00", never "-0.00").
//
// This is the one place that knows these rules: the SDK log utility prints its numbers with
// `General`, and the framework's number texts (Master::Util) use `Fixed` and `Custom`. It lives in
// the lower library (sdk) so both can share it.
#include <cstdint>
#include <string>
#include <string_view>

namespace sdk::bridge {

class NumberFormat {
 public:
  NumberFormat() = delete;

  // The plain text form of a number (.NET ToString() / "G"): up to 15 significant digits for a
  // double and 7 for a float, trailing zeros dropped, scientific form ("1E+15", "1.5E-05") when
  // the decimal exponent is 15 or more (7 for a float) or below -5. NaN, "Infinity", "-Infinity".
  static std::string General(double value);
  static std::string General(float value);

  // "F<decimals>": exactly `decimals` digits after the point, no grouping. decimals >= 0.
  static std::string Fixed(double value, int decimals);

  // Custom numeric formats made of the placeholders '0' and '#', one optional '.', and ','
  // between integer placeholders for grouping ("0.##", "###,###", "0.###", "#,##0.00").
  // Anything else (literals, sections, '%', exponents, scaling commas) throws
  // std::invalid_argument. NaN and infinities print as in `General`.
  static std::string Custom(double value, std::string_view format);
  static std::string Custom(int64_t value, std::string_view format);
};

}  // namespace sdk::bridge
