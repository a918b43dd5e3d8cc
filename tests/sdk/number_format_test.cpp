/*
 * Checks the text produced by NumberFormat's General, Fixed and Custom against tables of values,
 * following .NET's conventions for digits, exponents and rounding. The functions are called
 * directly with no fixture or shared state, so the cases do not depend on their order. Formats or
 * decimal counts that are not supported are expected to throw std::invalid_argument.
 */
#include "sdk/bridge/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using sdk::bridge::NumberFormat;

struct DoubleCase {
  double value;
  const char* expected;
};

TEST(NumberFormat, GeneralDoubleIsFifteenDigitsWithNetExponentForm) {
  const DoubleCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-1.0, "-1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-0.000015, "-1.5E-05"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {999999999999999.9, "1E+15"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(NumberFormat::General(c.value), c.expected) << c.value;
}

// A float must not be widened and printed with 15 digits, or 0.1f would come out as
// 0.100000001490116. 16777216 has eight digits, so it is rounded to seven and takes the exponent
// form.
TEST(NumberFormat, GeneralFloatIsSevenDigits) {
  EXPECT_EQ(NumberFormat::General(0.1f), "0.1");
  EXPECT_EQ(NumberFormat::General(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(NumberFormat::General(-1.0f), "-1");
  EXPECT_EQ(NumberFormat::General(1234567.0f), "1234567");
  EXPECT_EQ(NumberFormat::General(16777216.0f), "1.677722E+07");
}

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

// Rounding works on the 15-digit decimal text, not on the binary value. 2.675 is stored slightly
// below 2.675, yet counts as 2.67500000000000 and gives 2.68. In the same way 9.995 carries over
// into 10.00.
TEST(NumberFormat, FixedRoundsHalfAwayFromZeroOnTheDecimalValue) {
  const FixedCase cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {3.5, 0, "4"},
      {0.5, 0, "1"},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},  // 1.005 counts as the decimal 1.00500000000000
      {2.675, 2, "2.68"},
      {-0.001, 2, "0.00"},  // rounds to zero: no minus sign
      {-0.006, 2, "-0.01"},
      {3.1415, 2, "3.14"},
      {0.0, 3, "0.000"},
      {9.995, 2, "10.00"},
      {99.9, 0, "100"},
      {1.0, 20, "1.00000000000000000000"},
      {1e20, 2, "100000000000000000000.00"},
      {123456789.123456789, 3, "123456789.123"},
      {0.000123, 5, "0.00012"},
      {2.1, 0, "2"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
  };
  for (const FixedCase& c : cases)
    EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.expected)
        << c.value << " F" << c.decimals;
  EXPECT_THROW(NumberFormat::Fixed(1.0, -1), std::invalid_argument);
}

struct CustomCase {
  double value;
  const char* format;
  const char* expected;
};

// A 0 forces a digit, a # shows one only where it is significant, and a comma between them groups
// by thousands. So 0.0 with "###,###" gives empty text, and -0.001 with "0.##" rounds to zero and
// drops its sign.
TEST(NumberFormat, CustomFormatsTrimAndGroup) {
  const CustomCase cases[] = {
      {1.5, "0.##", "1.5"},
      {1.0, "0.##", "1"},
      {0.004, "0.##", "0"},
      {-0.001, "0.##", "0"},
      {0.005, "0.##", "0.01"},
      {1234.5678, "0.##", "1234.57"},
      {1.2341, "0.###", "1.234"},
      {0.5, "#.##", ".5"},
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567.0, "###,###", "1,234,567"},
      {0.0, "###,###", ""},
      {123.0, "###,###", "123"},
      {-1234.0, "###,###", "-1,234"},
      {5.0, "000", "005"},
      {0.25, "0.0#", "0.25"},
      {0.2, "0.0#", "0.2"},
  };
  for (const CustomCase& c : cases)
    EXPECT_EQ(NumberFormat::Custom(c.value, c.format), c.expected) << c.value << " " << c.format;
}

TEST(NumberFormat, CustomFormatsOfIntegers) {
  EXPECT_EQ(NumberFormat::Custom(int64_t{1234567}, "###,###"), "1,234,567");
  EXPECT_EQ(NumberFormat::Custom(int64_t{-12345}, "###,###"), "-12,345");
  EXPECT_EQ(NumberFormat::Custom(int64_t{100}, "###,###"), "100");
  EXPECT_EQ(NumberFormat::Custom(int64_t{1000}, "###,###"), "1,000");
  EXPECT_EQ(NumberFormat::Custom(int64_t{0}, "0.##"), "0");
  // The magnitude of the smallest int64_t does not fit in int64_t, so plain negation would
  // overflow, and a 15-digit path would lose the last digits.
  EXPECT_EQ(NumberFormat::Custom(std::numeric_limits<int64_t>::min(), "###,###"),
            "-9,223,372,036,854,775,808");
}

TEST(NumberFormat, UnsupportedCustomFormatsThrow) {
  // A comma is rejected at the start, at the end and after the decimal point; "#,##0.00" above
  // shows an accepted place.
  for (const char* format : {"", "0.0%", "abc", "0,", ",0", "0.#,", "."})
    EXPECT_THROW(NumberFormat::Custom(1.0, format), std::invalid_argument) << format;
}

}  // namespace
