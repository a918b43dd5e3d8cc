/*
 * Turns amounts and times into display text and parses unit-suffixed numbers, imitating the number
 * and date behaviour of .NET. Amounts counted in ten-thousandths run through ToThousandAtomString
 * and NumberToString to NumberFormat; time stamps go through TimeStampToDate, which checks the
 * range and converts to local time, before FormatLocal prints them. The format cache, the decimal
 * separator and the time-zone start-up are static state set up on first use. A few lookups on
 * arrays, tags and strings stand apart from this.
 */
#include "framework/util.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/log.h"
#include "engine/render_mesh_renderer.h"
#include "engine/world.h"
#include "sdk/bridge/number_format.h"

namespace Master {
namespace {

using sdk::bridge::NumberFormat;

constexpr std::string_view kFormatFailed = "format failed：";  // full-width colon
constexpr std::string_view kFormatError = "Input string was not in a correct format.";
constexpr std::string_view kOverflowError = "Value was either too large or too small for an Int64.";

// C#'s (long) cast of a double: truncation; NaN and values out of range give long.MinValue, as
// the 64-bit .NET runtimes do.
int64_t TruncateToLong(double v) {
  // Written as a negated test so that NaN, which fails both comparisons, lands here. The test
  // precedes the cast because converting an out-of-range double is undefined in C++.
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

bool IsNetWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// long.Parse with the integer style: optional white space, an optional sign, at least one digit,
// optional white space. Returns the error text on failure.
bool ParseLong(std::string_view s, int64_t& out, std::string_view& error) {
  size_t i = 0;
  while (i < s.size() && IsNetWhite(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const size_t digitsStart = i;
  uint64_t mag = 0;
  bool overflow = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const auto d = static_cast<uint64_t>(s[i] - '0');
    // Tests before multiplying, as mag would wrap. After an overflow the loop still runs over the
    // remaining digits, so that trailing junk is reported as a format error rather than as
    // overflow.
    if (mag > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
    if (!overflow) mag = mag * 10 + d;
  }
  const bool anyDigit = i > digitsStart;
  while (i < s.size() && IsNetWhite(s[i])) ++i;
  if (!anyDigit || i != s.size()) {
    error = kFormatError;
    return false;
  }
  // The negative side reaches one further: 9223372036854775808 is accepted with a minus and
  // overflows without.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (overflow || mag > limit) {
    error = kOverflowError;
    return false;
  }
  // Negated as unsigned, because the magnitude 2^63 does not fit in a positive int64_t.
  out = negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
  return true;
}

std::string TwoDigits(int64_t v, bool leadingZero) {
  return (leadingZero ? "0" : "") + std::to_string(v);
}

std::string FormatLocal(int64_t t, bool withTime, char dateSep, char dateTimeSep) {
  const std::tm d = Util::TimeStampToDate(t);
  char buf[64];
  if (withTime) {
    std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d%c%02d:%02d:%02d", d.tm_year + 1900, dateSep,
                  d.tm_mon + 1, dateSep, d.tm_mday, dateTimeSep, d.tm_hour, d.tm_min, d.tm_sec);
  } else {
    std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", d.tm_year + 1900, dateSep, d.tm_mon + 1,
                  dateSep, d.tm_mday);
  }
  return buf;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// ---- numbers ----

const std::string& Util::TrimFormat(int32_t keepCount) {
  auto it = trimFormats.find(keepCount);
  if (it == trimFormats.end()) {
    std::string format = "0";
    format += ".";
    // A keepCount of 3 gives "0.###". A negative count would become a huge size_t; NumberToString
    // rejects it before coming here.
    format.append(static_cast<size_t>(keepCount), '#');
    it = trimFormats.emplace(keepCount, std::move(format)).first;
  }
  return it->second;
}

// Cuts digits off instead of rounding. 1.239 with two places: 123.9 becomes 123, then 1.23, and
// the added 0.001 gives 1.231, printed as 1.23. That tenth of the last place offsets binary error
// that could otherwise show one less, and is too small to round up.
std::string Util::NumberToString(double value, int32_t keepCount, bool isTrimZero) {
  if (keepCount < 0) throw std::invalid_argument("Util::NumberToString: keepCount < 0");
  if (keepCount == 0) return NumberFormat::Fixed(std::trunc(value) + 0.1, 0);
  const std::string& trim = TrimFormat(keepCount);
  double v = 0;
  if (keepCount <= 4) {
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
    const double m = kPowers[keepCount];
    v = std::trunc(value * m) * (1.0 / m) + 1.0 / (10.0 * m);
  } else {
    const double p = std::pow(10.0, keepCount);
    v = std::floor(p * value) / p + (1.0 / p) * 0.1;
  }
  return isTrimZero ? NumberFormat::Custom(v, trim) : NumberFormat::Fixed(v, keepCount);
}

// Finds the formatter's decimal separator by printing a sample and looking for a comma; the flag
// makes this happen once.
char Util::GetDotChar() {
  if (!s_isCheckDotChar) {
    s_isCheckDotChar = true;
    if (NumberFormat::Fixed(3.1415, 2).find(',') != std::string::npos) s_dotChar = ',';
  }
  return s_dotChar;
}

std::string Util::ToThousandsString(int64_t v) {
  // Zero needs its own text because "###,###" prints no digit for it; negative amounts show as 0
  // too.
  if (v < 1) return "0";
  return NumberFormat::Custom(v, "###,###");
}

std::string Util::ToThousandString(double v) {
  return ToThousandAtomString(TruncateToLong(v * 10000), 3);
}

// atomValue counts ten-thousandths. 12345678 splits into 1234 and 5678; with three places the rest
// prints as 0.567, and its part from the dot on is appended: 1,234.567. Values below one whole
// unit skip the split, which would lose their sign and leading zero.
std::string Util::ToThousandAtomString(int64_t atomValue, int32_t keepCount) {
  if (atomValue == 0) return "0";
  if (atomValue >= -9999 && atomValue <= 9999)
    return NumberToString(static_cast<double>(atomValue) * 0.0001, keepCount, true);
  const int64_t whole = atomValue / 10000;
  std::string text = NumberFormat::Custom(whole, "###,###");
  const int64_t rest = atomValue - whole * 10000;
  if (rest != 0) {
    const std::string f = NumberToString(static_cast<double>(rest) * 0.0001, keepCount, true);
    const size_t dot = f.find('.');
    // Copying from the dot keeps a negative rest from repeating its minus. A rest cut to nothing,
    // such as 5 at three places, has no dot and adds nothing.
    if (dot != std::string::npos) text.append(f, dot, std::string::npos);
  }
  return text;
}

std::string Util::ToKMBTUnitString(int64_t v) {
  return ToKMBTUnitString(std::to_string(v));
}

// Picks characters without parsing, so digits are cut, not rounded: 1234 gives 1.23 and 12345
// gives 12.3, both with UnitList[1]. A length divisible by three fills its group, hence the index
// len / 3 - 1: 123456 gives 123, again with UnitList[1].
std::string Util::ToKMBTUnitString(std::string_view numberStr) {
  const size_t len = numberStr.size();
  if (len < 4) return std::string(numberStr);
  if (len / 3 >= 5) return std::string(numberStr.substr(0, len - 12)) + 't';
  const char d = GetDotChar();
  const char c0 = numberStr[0], c1 = numberStr[1], c2 = numberStr[2];
  std::string out;
  switch (len % 3) {
    case 1:
      out = {c0, d, c1, c2, UnitList[len / 3]};
      break;
    case 2:
      out = {c0, c1, d, c2, UnitList[len / 3]};
      break;
    default:
      out = {c0, c1, c2, UnitList[len / 3 - 1]};
      break;
  }
  return out;
}

// The suffix's index in UnitList is the number of times to multiply by 1000: 12 with UnitList[2]
// gives 12000000. The text before the suffix must be a whole number, or FormatFailedError is
// thrown; a string that ends in none of the four suffixes gives 0.
int64_t Util::KMBTStringToLong(std::string_view str) {
  if (str.empty()) return 0;
  for (size_t i = 1; i <= 4; ++i) {
    if (str.back() != UnitList[i]) continue;
    int64_t number = 0;
    std::string_view error;
    if (!ParseLong(str.substr(0, str.size() - 1), number, error)) {
      throw FormatFailedError(std::string(kFormatFailed) + std::string(str) + ", " +
                              std::string(error));
    }
    // C#'s unchecked multiplication wraps around.
    auto result = static_cast<uint64_t>(number);
    for (size_t k = 0; k < i; ++k) result *= 1000;
    return static_cast<int64_t>(result);
  }
  return 0;
}

// value counts ten-thousandths; the integer division drops the last digit, so 12345 becomes 1234
// and prints as 1.234.
std::string Util::ToUsdStrAuto(int64_t value) {
  return NumberFormat::Custom(static_cast<double>(value / 10) * 0.001, "0.###");
}

// ---- time ----

int64_t Util::localTimeStamp() {
  return DateToTimeStamp(std::chrono::system_clock::now());
}

int64_t Util::localTimeStampMill() {
  return DateToTimeStampMill(std::chrono::system_clock::now());
}

int64_t Util::DateToTimeStamp(std::chrono::system_clock::time_point date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

int64_t Util::DateToTimeStampMill(std::chrono::system_clock::time_point date) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

int64_t Util::DateToTimeStamp(const std::tm& localDate) {
  // mktime normalises the struct it is given, so it gets a copy.
  std::tm copy = localDate;
  return static_cast<int64_t>(std::mktime(&copy));
}

int64_t Util::DateToTimeStampMill(const std::tm& localDate) {
  return DateToTimeStamp(localDate) * 1000;
}

std::tm Util::TimeStampToDate(int64_t secondTick) {
  if (!s_isInit1970) {
    s_isInit1970 = true;
    tzset();  // drop the cached time-zone data once, as the design asks
    s_dateTime1970 = std::chrono::sys_seconds{};
  }
  // The range of a .NET DateTime: 0001-01-01 00:00:00 to 9999-12-31 23:59:59 (UTC).
  constexpr int64_t kMin = -62135596800;
  constexpr int64_t kMax = 253402300799;
  const int64_t epoch = s_dateTime1970.time_since_epoch().count();
  if (secondTick < kMin - epoch || secondTick > kMax - epoch)
    throw std::out_of_range("Util::TimeStampToDate: " + std::to_string(secondTick));
  const auto t = static_cast<std::time_t>(epoch + secondTick);
  std::tm out{};
  if (!localtime_r(&t, &out))
    throw std::out_of_range("Util::TimeStampToDate: " + std::to_string(secondTick));
  return out;
}

std::string Util::TimeStampFormat(int64_t t) {
  return FormatLocal(t, true, '-', ' ');
}

std::string Util::TimeStampFormatDate(int64_t t) {
  return FormatLocal(t, false, '-', ' ');
}

std::string Util::TimeLogStr(int64_t timeSecond) {
  if (timeSecond == 0) return "0";
  return FormatLocal(timeSecond, true, '/', '/');
}

std::string Util::FormatSeconds(int64_t seconds, int32_t maxCount) {
  const int64_t s = seconds;
  const int64_t days = s / 86400;
  const int64_t hours = (s % 86400) / 3600;
  const int64_t minutes = (s % 3600) / 60;
  const int64_t secs = s % 60;
  int32_t n = 0;
  std::string out;
  if (maxCount > 0 && s >= 86400) {
    out += std::to_string(days) + std::string(s_timeFormatStrList[0]) + " ";
    n = 1;
  }
  // A unit that is zero still prints when the one above it is not: 86400 gives one day and zero
  // hours, then stops, as minutes and hours are both zero. maxCount limits how many units are
  // printed.
  if (n < maxCount && (hours > 0 || days > 0)) {
    out += std::to_string(hours) + std::string(s_timeFormatStrList[1]) + " ";
    ++n;
  }
  if (n < maxCount && (minutes > 0 || hours > 0)) {
    out += std::to_string(minutes) + std::string(s_timeFormatStrList[2]) + " ";
    ++n;
  }
  if (n < maxCount && (secs > 0 || minutes > 0)) {
    out += std::to_string(secs) + std::string(s_timeFormatStrList[3]);
  } else if (n == 0 && secs == 0) {
    out = "0s";
  }
  return out;
}

// The leading-zero tests use seconds not yet divided: 36000 is ten hours, 600 ten minutes. 93784
// gives "1D 02:03:04".
std::string Util::FormatSecondsWithDay(int64_t seconds) {
  std::string out;
  int64_t rest = seconds;
  if (seconds >= 86400) {
    out += std::to_string(seconds / 86400) + "D ";
    rest = seconds % 86400;
  }
  const int64_t inHour = rest % 3600;
  out += TwoDigits(rest / 3600, rest < 36000) + ":";
  out += TwoDigits(inHour / 60, inHour < 600) + ":";
  out += TwoDigits(rest % 60, rest % 60 < 10);
  return out;
}

void Util::FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr,
                         std::string& secStr) {
  const int64_t minutes = (seconds % 3600) / 60;
  const int64_t secs = seconds % 60;
  hourStr = TwoDigits(seconds / 3600, seconds < 36000);
  minStr = TwoDigits(minutes, minutes < 10);
  secStr = TwoDigits(secs, secs < 10);
}

// Minutes take in the hours: 3725 gives 62 and 05.
void Util::FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr) {
  const int64_t secs = seconds % 60;
  minStr = TwoDigits(seconds / 60, seconds < 600);
  secStr = TwoDigits(secs, secs < 10);
}

// ---- lists and arguments ----

bool Util::HasArrayKey(std::span<const int32_t> arr, int32_t value) {
  // Searches the values, not the indices, one by one.
  return std::find(arr.begin(), arr.end(), value) != arr.end();
}

void Util::HideMeshRenderByTag(std::string_view tag) {
  engine::World* world = engine::World::Current();
  engine::GameObject* found = world ? world->FindWithTag(tag) : nullptr;
  if (!found) {
    engine::Debug::Log("HideMeshRenderByTag, not found tag:" + std::string(tag));
    return;
  }
  // Just the renderer is switched off, not the object. An object without one is left alone, with
  // no log line.
  if (auto* mesh = found->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

bool Util::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below. Letters outside A to Z are not folded, so their bytes
  // must match exactly.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace Master
