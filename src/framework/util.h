#pragma once
// Util: the framework's static toolbox — the debug-log switch and the tagged log line,
// number texts, timestamps and clock texts, list and argument helpers. Main thread only; the caches
// below are plain static data without locks.
//
// Number texts use the invariant culture ("." decimal point, "," grouping) with the .NET rounding
// rules described in sdk/bridge/number_format.h (15 significant digits, half away from zero).
// Timestamps are seconds or milliseconds since 1970-01-01 00:00:00 UTC. A date-time is either an
// instant (std::chrono::system_clock::time_point, UTC by nature) or a local broken-down time
// (std::tm, as the C library's localtime_r / mktime use it).
//
// Not here yet: CurrencyToRateMoneyString
// (comes with the currency layer).
#include <algorithm>
#include <any>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <map>
#include <random>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/log.h"
#include "sdk/bridge/log_value.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/framework_log_switch.h"

namespace Master {

// The error of KMBTStringToLong: "format failed：" + input + ", " + the parse error's text.
class FormatFailedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Util {
 public:
  Util() = delete;

  // ---- state ----

  // Debug-log switch. Set at start-up by the SDK facade to TestMode || NeedLog; the flag itself
  // lives in the SDK library (sdk/framework_log_switch.h) so the facade can set it.
  static inline bool& IsLog = sdk::FrameworkLogSwitch::isOn;
  // Framework test-mode flag, read by the currency test button.
  static inline bool IsTestMode = false;
  // Trimming number formats by decimal count ("0.##" for 2), built on first use.
  static inline std::map<int32_t, std::string> trimFormats;
  static inline bool s_isCheckDotChar = false;
  // Decimal character of the number culture (the invariant culture: '.').
  static inline char s_dotChar = '.';
  // Unit letters by power of 1000; index 0 holds no unit.
  static constexpr std::array<char, 5> UnitList{'\0', 'k', 'm', 'b', 't'};
  static inline bool s_isInit1970 = false;
  // 1970-01-01 00:00:00 UTC, set by the first TimeStampToDate.
  static inline std::chrono::sys_seconds s_dateTime1970{};
  // Unit suffixes of FormatSeconds(seconds, maxCount).
  static constexpr std::array<std::string_view, 4> s_timeFormatStrList{"d", "h", "m", "s"};

  // ---- logging ----

  // tag + "->" + the values' text forms joined by ", ", a null value as "null"
  // (no values: tag + "->"). A std::vector<LogValue> value stands for its items.
  template <class... Ts>
  static std::string ToLogMessage(std::string_view tag, const Ts&... values);

  // While IsLog is on, the tagged line goes to the SDK log utility (sdk::bridge::SdkLog, not
  // forced, so its need-log gate applies too, and it adds its prefix "VUvuvur:"). While IsLog is
  // off they do nothing and build nothing.
  template <class... Ts>
  static void LogDebug(std::string_view tag, const Ts&... values) {
    if (!IsLog) return;
    sdk::bridge::SdkLog::Log(ToLogMessage(tag, values...));
  }
  template <class... Ts>
  static void LogWarning(std::string_view tag, const Ts&... values) {
    if (!IsLog) return;
    sdk::bridge::SdkLog::LogWarning(ToLogMessage(tag, values...));
  }
  template <class... Ts>
  static void LogError(std::string_view tag, const Ts&... values) {
    if (!IsLog) return;
    sdk::bridge::SdkLog::LogError(ToLogMessage(tag, values...));
  }

  // ---- platform (this desktop build is neither) ----

  static bool IsIOS() { return false; }
  static bool IsAndroid() { return false; }

  // ---- numbers ----

  // value cut (not rounded) to keepCount decimals; with isTrimZero trailing zeros and a bare
  // point are dropped. keepCount >= 0 (std::invalid_argument otherwise).
  static std::string NumberToString(double value, int32_t keepCount, bool isTrimZero);
  // The decimal character, determined once from the number culture.
  static char GetDotChar();
  // "0" below 1, else grouped by thousands ("1,234,567").
  static std::string ToThousandsString(int64_t v);
  // ToThousandAtomString of v * 10000 (truncated), with 3 decimals.
  static std::string ToThousandString(double v);
  // A value in atoms (10000 atoms are one unit) as grouped units with up to keepCount decimals.
  static std::string ToThousandAtomString(int64_t atomValue, int32_t keepCount);
  // Shortened with a unit letter: 1000 -> "1.00k", 12345 -> "12.3k", 1234567 -> "1.23m".
  static std::string ToKMBTUnitString(int64_t v);
  static std::string ToKMBTUnitString(std::string_view numberStr);
  // "12k" -> 12000; "" and texts without a unit letter -> 0. A number part that is not a whole
  // 64-bit number throws FormatFailedError.
  static int64_t KMBTStringToLong(std::string_view str);
  // value / 10 (integer division) * 0.001 with up to 3 decimals.
  static std::string ToUsdStrAuto(int64_t value);

  // ---- time ----

  static int64_t localTimeStamp();
  static int64_t localTimeStampMill();
  static int64_t DateToTimeStamp(std::chrono::system_clock::time_point date);
  static int64_t DateToTimeStampMill(std::chrono::system_clock::time_point date);
  // A local date-time; tm_isdst as mktime reads it (-1: the C library decides).
  static int64_t DateToTimeStamp(const std::tm& localDate);
  static int64_t DateToTimeStampMill(const std::tm& localDate);
  // The local date-time of a timestamp. Throws std::out_of_range outside years 1 to 9999 (UTC).
  static std::tm TimeStampToDate(int64_t secondTick);
  // "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" and ("0" for 0) "yyyy/MM/dd/HH:mm:ss", local time.
  static std::string TimeStampFormat(int64_t t);
  static std::string TimeStampFormatDate(int64_t t);
  static std::string TimeLogStr(int64_t timeSecond);
  // Up to maxCount parts of "1d 1h 1m 1s" (each part but seconds followed by a blank); "0s".
  static std::string FormatSeconds(int64_t seconds, int32_t maxCount);
  // "1D 01:01:01", "00:00:05".
  static std::string FormatSecondsWithDay(int64_t seconds);
  // Hours (days not split off), minutes and seconds, two digits at least.
  static void FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr,
                            std::string& secStr);
  // Minutes (hours not split off) and seconds, two digits at least.
  static void FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr);

  // ---- lists and arguments ----

  // "[" + the values' text forms joined by "," + "]"; "null" for a null list.
  template <class Range>
  static std::string ListToStr(const Range& values);
  template <class Range>
  static std::string ListToStr(const Range* values) {
    return values ? ListToStr(*values) : std::string("null");
  }
  static std::string ListToStr(std::nullptr_t) { return "null"; }

  // "[" + the element at index of each row joined by ", " + "]"; a null element (and its
  // separator) is left out; "null" for a null table. An index outside a row throws
  // std::out_of_range.
  template <class Rows>
  static std::string List2ToStr(const Rows& rows, int32_t index);
  template <class Rows>
  static std::string List2ToStr(const Rows* rows, int32_t index) {
    return rows ? List2ToStr(*rows, index) : std::string("null");
  }
  static std::string List2ToStr(std::nullptr_t, int32_t) { return "null"; }

  static bool HasArrayKey(std::span<const int32_t> arr, int32_t value);

  // Fisher-Yates with one fresh random generator: for n from the size down to 2, swap the
  // element at a uniform k in [0, n) with the one at n - 1.
  template <class List>
  static void Shuffle(List& list);

  // The argument at index as a T. args is the design's object array: an empty std::any is a null
  // element, and a null or empty array is an empty span.
  // - empty args: with IsLog on, logs "GetArgsException on getting index=<i> >>>args is null!!! ";
  //   returns defaultValue;
  // - 0 <= index < size: a null element (empty, or holding nullptr) gives T{}, the C++ stand-in
  //   for null; an element holding exactly a T gives it (T = std::any gives the element itself);
  //   any other element throws std::bad_any_cast (the type error);
  // - any other index: with IsLog on, logs
  //   "GetArgsException on getting index=<i> >>>error index!!! args Length=<n>"; returns
  //   defaultValue.
  // Log lines go straight to the engine log at information level.
  template <class T>
  static T TryGetArgs(std::span<const std::any> args, int32_t index, T defaultValue);

  // Ordinal comparison ignoring the case of ASCII letters (other bytes compare exactly).
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
  // Turns off the mesh renderer of the first active scene object with the tag; logs when no
  // object has it.
  static void HideMeshRenderByTag(std::string_view tag);

 private:
  static const std::string& TrimFormat(int32_t keepCount);
};

// ---- implementation of the templates ----

template <class... Ts>
std::string Util::ToLogMessage(std::string_view tag, const Ts&... values) {
  std::string line(tag);
  line += "->";
  bool first = true;
  sdk::bridge::ForEachLogValue(
      [&](const sdk::bridge::LogValue& v) {
        if (!first) line += ", ";
        first = false;
        line += v.IsNull() ? std::string("null") : v.ToString();
      },
      values...);
  return line;
}

template <class Range>
std::string Util::ListToStr(const Range& values) {
  std::string out = "[";
  bool first = true;
  for (const auto& v : values) {
    if (!first) out += ",";
    first = false;
    out += sdk::bridge::LogValue(v).ToString();
  }
  out += "]";
  return out;
}

template <class Rows>
std::string Util::List2ToStr(const Rows& rows, int32_t index) {
  std::string out = "[";
  bool first = true;
  for (const auto& row : rows) {
    if (index < 0 || static_cast<size_t>(index) >= std::ranges::size(row))
      throw std::out_of_range("List2ToStr: index " + std::to_string(index) + " outside a row");
    const sdk::bridge::LogValue v(*(std::ranges::begin(row) + index));
    if (v.IsNull()) continue;
    if (!first) out += ", ";
    first = false;
    out += v.ToString();
  }
  out += "]";
  return out;
}

template <class List>
void Util::Shuffle(List& list) {
  std::mt19937 random(std::random_device{}());
  auto first = std::ranges::begin(list);
  for (auto n = static_cast<int64_t>(std::ranges::size(list)); n > 1; --n) {
    std::uniform_int_distribution<int64_t> pick(0, n - 1);
    std::ranges::iter_swap(first + pick(random), first + (n - 1));
  }
}

template <class T>
T Util::TryGetArgs(std::span<const std::any> args, int32_t index, T defaultValue) {
  if (args.empty()) {
    if (IsLog) {
      engine::Debug::Log("GetArgsException on getting index=" + std::to_string(index) +
                         " >>>args is null!!! ");
    }
    return defaultValue;
  }
  if (index >= 0 && static_cast<size_t>(index) < args.size()) {
    const std::any& arg = args[static_cast<size_t>(index)];
    if constexpr (std::is_same_v<T, std::any>) {
      return arg;
    } else {
      if (!arg.has_value() || arg.type() == typeid(std::nullptr_t)) return T{};
      return std::any_cast<T>(arg);
    }
  }
  if (IsLog) {
    engine::Debug::Log("GetArgsException on getting index=" + std::to_string(index) +
                       " >>>error index!!! " + "args Length=" + std::to_string(args.size()));
  }
  return defaultValue;
}

}  // namespace Master
