#include "sdk/bridge/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace sdk::bridge {
namespace {

// A decimal number as the .NET runtime holds it while formatting:
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^scale, with no trailing zeros in `digits`.
// Zero has no digits and scale 0.
struct Number {
  bool negative = false;
  int scale = 0;
  std::string digits;
};

constexpr int kDoublePrecision = 15;
constexpr int kFloatPrecision = 7;

// The first `count` significant digits of |v| (v finite, not zero), cut, not rounded, and the
// decimal exponent of the first one. The digits come from the exact binary value.
void ExactLeadingDigits(double v, int count, std::string& digits, int& exponent) {
  // A double's exact decimal expansion has at most 767 significant digits, so this precision
  // never rounds. The cheap attempt with fewer digits is exact unless rounding its last digit
  // may have carried into the first `count` digits (then all digits after them read as 0).
  const double mag = std::fabs(v);
  if (mag < 1e18 && mag == std::trunc(mag)) {  // a whole number: its digits are exact as is
    std::string all = std::to_string(static_cast<uint64_t>(mag));
    exponent = static_cast<int>(all.size()) - 1;
    all.resize(static_cast<size_t>(count), '0');
    digits = std::move(all);
    return;
  }
  char buf[1100];
  for (int precision : {count + 15, 800}) {
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                                   std::chars_format::scientific, precision);
    const char* end = res.ptr;
    const char* e = std::find(static_cast<const char*>(buf), end, 'e');
    std::string all;
    all.reserve(static_cast<size_t>(precision) + 1);
    for (const char* p = buf; p != e; ++p)
      if (*p != '.') all.push_back(*p);
    const char* expStart = e + 1;
    if (expStart != end && *expStart == '+') ++expStart;  // from_chars takes no '+'
    std::from_chars(expStart, end, exponent);
    const bool tailAllZero =
        std::all_of(all.begin() + std::min<ptrdiff_t>(count, static_cast<ptrdiff_t>(all.size())),
                    all.end(), [](char c) { return c == '0'; });
    if (precision == 800 || !tailAllZero) {
      all.resize(static_cast<size_t>(count), '0');
      digits = std::move(all);
      return;
    }
  }
}

// .NET's conversion of a binary floating-point value to `precision` significant decimal digits,
// rounded half away from zero.
Number FromDouble(double v, int precision) {
  Number n;
  n.negative = std::signbit(v);
  if (v == 0) return n;
  std::string exact;
  int exponent = 0;
  ExactLeadingDigits(v, precision + 1, exact, exponent);
  n.scale = exponent + 1;
  n.digits = exact.substr(0, static_cast<size_t>(precision));
  if (exact[static_cast<size_t>(precision)] >= '5') {
    int i = precision;
    while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '9') --i;
    if (i == 0) {
      n.digits = "1";
      ++n.scale;
    } else {
      n.digits.resize(static_cast<size_t>(i));
      ++n.digits.back();
    }
  }
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  return n;
}

Number FromInteger(int64_t v) {
  Number n;
  n.negative = v < 0;
  uint64_t mag = n.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if (mag == 0) return n;
  n.digits = std::to_string(mag);
  n.scale = static_cast<int>(n.digits.size());
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  return n;
}

// .NET's RoundNumber: keep the digits before position `pos` (counted from the first digit),
// rounding half away from zero; a result without digits is a positive zero.
void RoundNumber(Number& n, int pos) {
  const int len = static_cast<int>(n.digits.size());
  int i = 0;
  while (i < pos && i < len) ++i;
  if (i == pos && i < len && n.digits[static_cast<size_t>(i)] >= '5') {
    while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++n.digits[static_cast<size_t>(i - 1)];
    } else {
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '0') --i;
  }
  if (i == 0) {
    n.scale = 0;
    n.negative = false;
  }
  n.digits.resize(static_cast<size_t>(i));
}

bool NonFinite(double v, std::string& out) {
  if (std::isnan(v)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out = v < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

std::string FormatGeneral(double v, int precision) {
  std::string out;
  if (NonFinite(v, out)) return out;
  Number n = FromDouble(v, precision);
  RoundNumber(n, precision);
  int digPos = n.scale;
  bool scientific = false;
  if (digPos > precision || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  if (n.negative) out.push_back('-');
  size_t idx = 0;
  const size_t len = n.digits.size();
  if (digPos > 0) {
    do {
      out.push_back(idx < len ? n.digits[idx++] : '0');
    } while (--digPos > 0);
  } else {
    out.push_back('0');
  }
  if (idx < len || digPos < 0) {
    out.push_back('.');
    for (; digPos < 0; ++digPos) out.push_back('0');
    while (idx < len) out.push_back(n.digits[idx++]);
  }
  if (scientific) {
    int e = n.scale - 1;
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    e = std::abs(e);
    if (e < 10) out.push_back('0');
    out += std::to_string(e);
  }
  return out;
}

struct CustomSpec {
  int minInt = 0;  // integer digits always written ('0' placeholders from the first '0' on)
  bool grouping = false;
  int minFrac = 0;  // fraction digits always written (up to the last '0' after the point)
  int maxFrac = 0;  // fraction placeholders
};

CustomSpec ParseCustom(std::string_view format) {
  auto bad = [&]() {
    return std::invalid_argument("unsupported custom number format \"" + std::string(format) +
                                 "\"");
  };
  if (format.empty()) throw bad();
  CustomSpec spec;
  const size_t point = format.find('.');
  const std::string_view intPart = format.substr(0, point);
  const std::string_view fracPart =
      point == std::string_view::npos ? std::string_view() : format.substr(point + 1);
  int placeholders = 0;
  int firstZero = -1;
  bool pendingComma = false;
  for (char c : intPart) {
    if (c == '0' || c == '#') {
      if (c == '0' && firstZero < 0) firstZero = placeholders;
      if (pendingComma) spec.grouping = true;
      pendingComma = false;
      ++placeholders;
    } else if (c == ',') {
      if (placeholders == 0) throw bad();
      pendingComma = true;
    } else {
      throw bad();
    }
  }
  if (pendingComma) throw bad();  // a scaling comma (divide by 1000) is not supported
  spec.minInt = firstZero < 0 ? 0 : placeholders - firstZero;
  for (char c : fracPart) {
    if (c == '0') {
      ++spec.maxFrac;
      spec.minFrac = spec.maxFrac;
    } else if (c == '#') {
      ++spec.maxFrac;
    } else {
      throw bad();
    }
  }
  if (placeholders == 0 && spec.maxFrac == 0) throw bad();
  return spec;
}

std::string FormatCustom(Number n, const CustomSpec& spec) {
  RoundNumber(n, n.scale + spec.maxFrac);
  const size_t len = n.digits.size();
  std::string integer;
  if (n.scale > 0) {
    for (int i = 0; i < n.scale; ++i) {
      const auto k = static_cast<size_t>(i);
      integer.push_back(k < len ? n.digits[k] : '0');
    }
  }
  if (static_cast<int>(integer.size()) < spec.minInt)
    integer.insert(0, static_cast<size_t>(spec.minInt) - integer.size(), '0');
  if (spec.grouping && integer.size() > 3) {
    std::string grouped;
    const size_t first = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    grouped.append(integer, 0, first);
    for (size_t i = first; i < integer.size(); i += 3) {
      grouped.push_back(',');
      grouped.append(integer, i, 3);
    }
    integer = std::move(grouped);
  }
  std::string fraction;
  if (n.scale < 0) fraction.append(static_cast<size_t>(-n.scale), '0');
  const size_t fracStart = n.scale > 0 ? static_cast<size_t>(n.scale) : 0;
  if (fracStart < len) fraction.append(n.digits, fracStart, std::string::npos);
  if (static_cast<int>(fraction.size()) > spec.maxFrac)
    fraction.resize(static_cast<size_t>(spec.maxFrac));
  if (static_cast<int>(fraction.size()) < spec.minFrac)
    fraction.append(static_cast<size_t>(spec.minFrac) - fraction.size(), '0');
  while (static_cast<int>(fraction.size()) > spec.minFrac && fraction.back() == '0')
    fraction.pop_back();

  std::string out;
  if (n.negative) out.push_back('-');
  out += integer;
  if (!fraction.empty()) {
    out.push_back('.');
    out += fraction;
  }
  return out;
}

}  // namespace

std::string NumberFormat::General(double value) {
  return FormatGeneral(value, kDoublePrecision);
}

std::string NumberFormat::General(float value) {
  return FormatGeneral(static_cast<double>(value), kFloatPrecision);
}

std::string NumberFormat::Fixed(double value, int decimals) {
  if (decimals < 0) throw std::invalid_argument("NumberFormat::Fixed: negative decimal count");
  std::string out;
  if (NonFinite(value, out)) return out;
  Number n = FromDouble(value, kDoublePrecision);
  RoundNumber(n, n.scale + decimals);
  if (n.negative) out.push_back('-');
  int digPos = n.scale;
  size_t idx = 0;
  const size_t len = n.digits.size();
  if (digPos > 0) {
    do {
      out.push_back(idx < len ? n.digits[idx++] : '0');
    } while (--digPos > 0);
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.push_back('.');
    if (digPos < 0) {
      const int zeros = std::min(-digPos, decimals);
      out.append(static_cast<size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out.push_back(idx < len ? n.digits[idx++] : '0');
  }
  return out;
}

std::string NumberFormat::Custom(double value, std::string_view format) {
  const CustomSpec spec = ParseCustom(format);
  std::string out;
  if (NonFinite(value, out)) return out;
  return FormatCustom(FromDouble(value, kDoublePrecision), spec);
}

std::string NumberFormat::Custom(int64_t value, std::string_view format) {
  return FormatCustom(FromInteger(value), ParseCustom(format));
}

}  // namespace sdk::bridge
