/*
 * Pins down the static helpers of Util with literal expected values: log lines, number and clock
 * texts, timestamps, list texts, argument access and hiding a mesh by its tag. Log output passes
 * two static switches, Util::IsLog and SdkTest::NeedLog, and a LogCapture collects what gets
 * through. The fixture turns both switches off again after each test, so a test sets just those it
 * needs. Cases with many inputs stand in tables that a loop runs with a label for each row. Tests
 * that depend on local time change the process time zone through a scoped guard.
 */
#include "framework/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render_mesh_renderer.h"
#include "engine/world.h"
#include "sdk/sdk_test.h"

namespace {

using Master::Util;

// SetUp only silences the echo to stderr and does not touch the log switches. A test may rely on
// both being off at its start because TearDown of the one before has reset them.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Debug::SetEchoToStderr(false); }
  void TearDown() override {
    Util::IsLog = false;
    sdk::SdkTest::NeedLog = false;
    engine::Debug::SetEchoToStderr(true);
  }
};

// Counts how often its text form is built.
struct CountedLogArg {
  // Borrowed from the test, which owns the counter. Since this is a pointer, the const ToString
  // can still count through it.
  int* builds;
  std::string ToString() const {
    ++*builds;
    return "counted";
  }
};

// ---- logging ----

TEST_F(UtilTest, ToLogMessageJoinsWithCommaAndPrintsNullAsNull) {
  // The tag is followed by an arrow and the values are joined with a comma and a space. Without
  // values the arrow still stands, as the next check shows.
  EXPECT_EQ(Util::ToLogMessage("Tag", 1, nullptr, "x"), "Tag->1, null, x");
  EXPECT_EQ(Util::ToLogMessage("Tag"), "Tag->");
  // Booleans print with a capital letter, and an empty optional prints the same word as a null
  // pointer.
  EXPECT_EQ(Util::ToLogMessage("T", true, 2.5, std::optional<int>()), "T->True, 2.5, null");
  // A vector of LogValue is spread out as the argument list itself instead of being printed as one
  // value.
  const std::vector<sdk::bridge::LogValue> values{"a", nullptr, 3};
  EXPECT_EQ(Util::ToLogMessage("T", values), "T->a, null, 3");
}

TEST_F(UtilTest, LogFunctionsDoNothingAndBuildNothingWhileIsLogIsOff) {
  int builds = 0;
  // The SDK switch is on, so if nothing is logged, it can only be IsLog that stopped it.
  sdk::SdkTest::NeedLog = true;
  engine::LogCapture capture;
  Util::LogDebug("T", CountedLogArg{&builds});
  Util::LogWarning("T", CountedLogArg{&builds});
  Util::LogError("T", CountedLogArg{&builds});
  // The switch is tested before any argument is turned into text. A change that builds the message
  // first would still log nothing, but would make this count 3.
  EXPECT_EQ(builds, 0);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(UtilTest, LogLinesGoThroughTheSdkLogWithItsPrefixAndLevels) {
  Util::IsLog = true;
  sdk::SdkTest::NeedLog = true;
  engine::LogCapture capture;
  Util::LogDebug("Tag", 1, nullptr, "x");
  Util::LogWarning("W", "w");
  Util::LogError("E");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].text, "VUvuvur:Tag->1, null, x");
  // LogDebug arrives at level Info; the warning and the error keep their own levels.
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(capture.Lines()[1].text, "VUvuvur:W->w");
  EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[2].text, "VUvuvur:E->");
  EXPECT_EQ(capture.Lines()[2].level, engine::LogLevel::Error);
}

TEST_F(UtilTest, LogLinesAreNotForcedSoTheNeedLogFlagAlsoGates) {
  Util::IsLog = true;
  // NeedLog is left off here. Even an error does not get through with IsLog alone.
  engine::LogCapture capture;
  Util::LogDebug("Tag", 1);
  Util::LogError("Tag", 1);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(UtilTest, PlatformIsNeitherIosNorAndroid) {
  EXPECT_FALSE(Util::IsIOS());
  EXPECT_FALSE(Util::IsAndroid());
}

// ---- number and clock texts: one table ----

struct TextCase {
  // Names the row in a failure message; the call itself is in the function below.
  const char* call;
  // A function rather than a finished string, so that each call runs inside the loop, where its
  // label is at hand.
  std::function<std::string()> text;
  const char* expected;
};

// Turns the parsed number back into text, so that it fits the string table.
std::string Kmbt(const char* s) {
  return std::to_string(Util::KMBTStringToLong(s));
}

// Joins the three output strings with bars, which makes the padding of each visible: 3725 seconds
// give "01|02|05".
std::string Hms(int64_t s) {
  std::string h, m, sec;
  Util::FormatSeconds(s, h, m, sec);
  return h + "|" + m + "|" + sec;
}

// The form without hours; its minutes are not capped at 59, so 6000 seconds give "100|00".
std::string Ms(int64_t s) {
  std::string m, sec;
  Util::FormatSeconds(s, m, sec);
  return m + "|" + sec;
}

// NumberToString cuts surplus digits and never rounds in these rows: 2.99 with no decimals is "2",
// and -1.25 with one is "-1.2", cut towards zero. Its last argument drops trailing zeros, turning
// "1.00" into "1". ToThousandsString answers "0" for a negative number. ToThousandAtomString and
// ToUsdStrAuto first divide by 10000, so 12345 becomes 1.2345 and is cut to "1.234".
TEST_F(UtilTest, NumberAndClockTexts) {
  // ToKMBTUnitString works on the characters of the text, not on the value: "abcd" gives "a.bck".
  // A minus sign therefore takes up a digit's place, so "-1000" is handled like a five-digit
  // number and gives "-1.0k". The largest unit is t, so longer numbers keep four or more digits
  // before it. KMBTStringToLong knows lower-case units only; "7" and "12K" give 0. In the
  // FormatSeconds form with a count, a text that ends before the seconds keeps its trailing space.
  // The form with separate hours does not roll them into days: 90061 seconds are 25 hours.
  const TextCase cases[] = {
      {"NumberToString(1.005, 2, false)", [] { return Util::NumberToString(1.005, 2, false); },
       "1.00"},
      {"NumberToString(1.005, 2, true)", [] { return Util::NumberToString(1.005, 2, true); }, "1"},
      {"NumberToString(2.99, 0, false)", [] { return Util::NumberToString(2.99, 0, false); }, "2"},
      {"NumberToString(1234.5678, 2, true)",
       [] { return Util::NumberToString(1234.5678, 2, true); }, "1234.56"},
      {"NumberToString(1234.5678, 2, false)",
       [] { return Util::NumberToString(1234.5678, 2, false); }, "1234.56"},
      {"NumberToString(1.23, 2, false)", [] { return Util::NumberToString(1.23, 2, false); },
       "1.23"},
      {"NumberToString(0.5, 1, false)", [] { return Util::NumberToString(0.5, 1, false); }, "0.5"},
      {"NumberToString(1.9999, 3, true)", [] { return Util::NumberToString(1.9999, 3, true); },
       "1.999"},
      {"NumberToString(7, 4, false)", [] { return Util::NumberToString(7, 4, false); }, "7.0000"},
      {"NumberToString(1.23456789, 6, true)",
       [] { return Util::NumberToString(1.23456789, 6, true); }, "1.234567"},
      {"NumberToString(1.5, 6, false)", [] { return Util::NumberToString(1.5, 6, false); },
       "1.500000"},
      {"NumberToString(-1.25, 1, false)", [] { return Util::NumberToString(-1.25, 1, false); },
       "-1.2"},
      {"ToThousandsString(1234567)", [] { return Util::ToThousandsString(1234567); }, "1,234,567"},
      {"ToThousandsString(999)", [] { return Util::ToThousandsString(999); }, "999"},
      {"ToThousandsString(1000)", [] { return Util::ToThousandsString(1000); }, "1,000"},
      {"ToThousandsString(0)", [] { return Util::ToThousandsString(0); }, "0"},
      {"ToThousandsString(-5)", [] { return Util::ToThousandsString(-5); }, "0"},
      {"ToThousandAtomString(12345, 3)", [] { return Util::ToThousandAtomString(12345, 3); },
       "1.234"},
      {"ToThousandAtomString(5000, 3)", [] { return Util::ToThousandAtomString(5000, 3); }, "0.5"},
      {"ToThousandAtomString(123450000, 3)",
       [] { return Util::ToThousandAtomString(123450000, 3); }, "12,345"},
      {"ToThousandAtomString(0, 3)", [] { return Util::ToThousandAtomString(0, 3); }, "0"},
      {"ToThousandAtomString(-12345, 3)", [] { return Util::ToThousandAtomString(-12345, 3); },
       "-1.234"},
      {"ToThousandAtomString(12345678901, 2)",
       [] { return Util::ToThousandAtomString(12345678901, 2); }, "1,234,567.89"},
      {"ToThousandString(1.5)", [] { return Util::ToThousandString(1.5); }, "1.5"},
      {"ToThousandString(1234.5)", [] { return Util::ToThousandString(1234.5); }, "1,234.5"},
      {"ToKMBTUnitString(999)", [] { return Util::ToKMBTUnitString(999); }, "999"},
      {"ToKMBTUnitString(1000)", [] { return Util::ToKMBTUnitString(1000); }, "1.00k"},
      {"ToKMBTUnitString(12345)", [] { return Util::ToKMBTUnitString(12345); }, "12.3k"},
      {"ToKMBTUnitString(123456)", [] { return Util::ToKMBTUnitString(123456); }, "123k"},
      {"ToKMBTUnitString(1234567)", [] { return Util::ToKMBTUnitString(1234567); }, "1.23m"},
      {"ToKMBTUnitString(123456789012)", [] { return Util::ToKMBTUnitString(123456789012); },
       "123b"},
      {"ToKMBTUnitString(1234567890123)", [] { return Util::ToKMBTUnitString(1234567890123); },
       "1.23t"},
      {"ToKMBTUnitString(123456789012345)", [] { return Util::ToKMBTUnitString(123456789012345); },
       "123t"},
      {"ToKMBTUnitString(1234567890123456)",
       [] { return Util::ToKMBTUnitString(1234567890123456); }, "1234t"},
      {"ToKMBTUnitString(-1000)", [] { return Util::ToKMBTUnitString(-1000); }, "-1.0k"},
      {"ToKMBTUnitString(\"abcd\")", [] { return Util::ToKMBTUnitString("abcd"); }, "a.bck"},
      {"KMBTStringToLong(12k)", [] { return Kmbt("12k"); }, "12000"},
      {"KMBTStringToLong(3m)", [] { return Kmbt("3m"); }, "3000000"},
      {"KMBTStringToLong(2b)", [] { return Kmbt("2b"); }, "2000000000"},
      {"KMBTStringToLong(1t)", [] { return Kmbt("1t"); }, "1000000000000"},
      {"KMBTStringToLong(-5k)", [] { return Kmbt("-5k"); }, "-5000"},
      {"KMBTStringToLong( 4k)", [] { return Kmbt(" 4k"); }, "4000"},
      {"KMBTStringToLong(7)", [] { return Kmbt("7"); }, "0"},
      {"KMBTStringToLong(12K)", [] { return Kmbt("12K"); }, "0"},
      {"KMBTStringToLong()", [] { return Kmbt(""); }, "0"},
      {"ToUsdStrAuto(12345)", [] { return Util::ToUsdStrAuto(12345); }, "1.234"},
      {"ToUsdStrAuto(10000)", [] { return Util::ToUsdStrAuto(10000); }, "1"},
      {"ToUsdStrAuto(9)", [] { return Util::ToUsdStrAuto(9); }, "0"},
      {"FormatSeconds(90061, 4)", [] { return Util::FormatSeconds(90061, 4); }, "1d 1h 1m 1s"},
      {"FormatSeconds(90061, 2)", [] { return Util::FormatSeconds(90061, 2); }, "1d 1h "},
      {"FormatSeconds(3600, 3)", [] { return Util::FormatSeconds(3600, 3); }, "1h 0m "},
      {"FormatSeconds(59, 2)", [] { return Util::FormatSeconds(59, 2); }, "59s"},
      {"FormatSeconds(0, 2)", [] { return Util::FormatSeconds(0, 2); }, "0s"},
      {"FormatSeconds(86405, 4)", [] { return Util::FormatSeconds(86405, 4); }, "1d 0h 5s"},
      {"FormatSeconds(125, 1)", [] { return Util::FormatSeconds(125, 1); }, "2m "},
      {"FormatSeconds(5, 0)", [] { return Util::FormatSeconds(5, 0); }, ""},
      {"FormatSecondsWithDay(90061)", [] { return Util::FormatSecondsWithDay(90061); },
       "1D 01:01:01"},
      {"FormatSecondsWithDay(5)", [] { return Util::FormatSecondsWithDay(5); }, "00:00:05"},
      {"FormatSecondsWithDay(45296)", [] { return Util::FormatSecondsWithDay(45296); }, "12:34:56"},
      {"FormatSeconds(3725, h, m, s)", [] { return Hms(3725); }, "01|02|05"},
      {"FormatSeconds(90061, h, m, s)", [] { return Hms(90061); }, "25|01|01"},
      {"FormatSeconds(6000, m, s)", [] { return Ms(6000); }, "100|00"},
      {"FormatSeconds(65, m, s)", [] { return Ms(65); }, "01|05"},
      {"TimeLogStr(0)", [] { return Util::TimeLogStr(0); }, "0"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists every row that differs.
  for (const TextCase& c : cases) EXPECT_EQ(c.text(), c.expected) << c.call;
}

TEST_F(UtilTest, NumberToStringCachesTrimFormatsAndRefusesNegativeCounts) {
  Util::NumberToString(1.5, 2, true);
  Util::NumberToString(1.5, 7, true);
  // Trimming formats are kept in a static map keyed by the number of decimals, one "#" for each.
  // The at() call throws if the call above has not filled its entry.
  EXPECT_EQ(Util::trimFormats.at(2), "0.##");
  EXPECT_EQ(Util::trimFormats.at(7), "0.#######");
  // A negative count is refused with an exception instead of adding a format to the map.
  EXPECT_THROW(Util::NumberToString(1.5, -1, true), std::invalid_argument);
}

TEST_F(UtilTest, TheDecimalCharacterIsThePointOfTheInvariantCulture) {
  EXPECT_EQ(Util::GetDotChar(), '.');
  EXPECT_TRUE(Util::s_isCheckDotChar);
  // Slot 0 is only a filler, so the index equals the number of thousands steps: 1 is k, 2 is m, 3
  // is b and 4 is t.
  EXPECT_EQ(Util::UnitList[0], '\0');
  EXPECT_EQ(std::string(Util::UnitList.begin() + 1, Util::UnitList.end()), "kmbt");
}

TEST_F(UtilTest, KMBTStringToLongRejectsANumberPartThatIsNotWhole) {
  struct BadCase {
    const char* input;
    const char* message;
  };
  // Each input ends in a known unit, because text without one gives 0 and does not throw. The last
  // row has a well-formed number that is too large for 64 bits, and so gets a different message.
  const BadCase cases[] = {
      {"1.5k", "format failed：1.5k, Input string was not in a correct format."},
      {"k", "format failed：k, Input string was not in a correct format."},
      {"abm", "format failed：abm, Input string was not in a correct format."},
      {"99999999999999999999t",
       "format failed：99999999999999999999t, Value was either too large or too small for an "
       "Int64."},
  };
  for (const BadCase& c : cases) {
    try {
      Util::KMBTStringToLong(c.input);
      // Without this line a call that returns normally would let the row pass unnoticed.
      ADD_FAILURE() << c.input << " did not throw";
    } catch (const Master::FormatFailedError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      const std::runtime_error& base = e;  // a runtime error
      EXPECT_STREQ(base.what(), c.message);
    }
  }
}

// ---- time ----

class ScopedTimeZone {
 public:
  // Sets the time zone of the whole process until the guard goes out of scope. The old value is
  // copied into a string first, because the pointer from getenv may no longer be valid after
  // setenv.
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) _old = old;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again, so that local time follows the new value at once.
    tzset();
  }
  ~ScopedTimeZone() {
    if (_old)
      setenv("TZ", _old->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all. That differs from TZ set to an empty text, so the destructor
  // removes the variable in the first case and writes it back in the second.
  std::optional<std::string> _old;
};

TEST_F(UtilTest, TimestampsAreUtcEpochSecondsAndMillis) {
  using namespace std::chrono;
  // The extra 250 ms tell the two forms apart: the seconds form drops them and the millisecond
  // form ends in 250.
  const auto t = system_clock::from_time_t(1700000000) + milliseconds(250);
  EXPECT_EQ(Util::DateToTimeStamp(t), 1700000000);
  EXPECT_EQ(Util::DateToTimeStampMill(t), 1700000000250);
  // Times before 1970 are cut towards zero: -1.5 s gives -1, where rounding down would give -2.
  EXPECT_EQ(Util::DateToTimeStamp(system_clock::time_point{} - milliseconds(1500)), -1);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The clock is read twice at different moments, so a second may turn in between; two seconds of
  // slack allow for it.
  EXPECT_LE(std::abs(Util::localTimeStamp() - now), 2);
  EXPECT_LE(std::abs(Util::localTimeStampMill() / 1000 - now), 2);
}

TEST_F(UtilTest, LocalDatesFollowTheTimeZone) {
  {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(Util::TimeStampFormat(1700000000), "2023-11-14 22:13:20");
    EXPECT_EQ(Util::TimeStampFormatDate(1700000000), "2023-11-14");
    EXPECT_EQ(Util::TimeLogStr(1700000000), "2023/11/14/22:13:20");
    EXPECT_EQ(Util::TimeStampFormat(0), "1970-01-01 00:00:00");
    EXPECT_TRUE(Util::s_isInit1970);
    EXPECT_EQ(Util::s_dateTime1970.time_since_epoch().count(), 0);
  }
  {
    // In POSIX zone texts the sign is the reverse of the usual one: "JST-9" is nine hours ahead of
    // UTC. So 22:13:20 becomes 07:13:20 on the next day.
    ScopedTimeZone tokyo("JST-9");
    EXPECT_EQ(Util::TimeStampFormat(1700000000), "2023-11-15 07:13:20");
    const std::tm local = Util::TimeStampToDate(1700000000);
    EXPECT_EQ(local.tm_hour, 7);
    // A std::tm is read as local time, so this has to run in the same zone that produced it; under
    // UTC the result would be nine hours off.
    EXPECT_EQ(Util::DateToTimeStamp(local), 1700000000);
    EXPECT_EQ(Util::DateToTimeStampMill(local), 1700000000000);
  }
}

TEST_F(UtilTest, TimeStampToDateRefusesYearsOutsideOneToNineThousandNineHundredNinetyNine) {
  ScopedTimeZone utc("UTC0");
  // The last second of the year 9999 still converts, and one second more throws. The lower value
  // is likewise one second before the start of year 1.
  EXPECT_EQ(Util::TimeStampFormat(253402300799), "9999-12-31 23:59:59");
  EXPECT_THROW(Util::TimeStampToDate(253402300800), std::out_of_range);
  EXPECT_THROW(Util::TimeStampToDate(-62135596801), std::out_of_range);
}

// ---- lists and arguments ----

TEST_F(UtilTest, ListToStr) {
  const std::vector<int> ints{1, 2, 3};
  // A null pointer with a list type and a bare nullptr are checked separately, because they have
  // different types in overload resolution. Both give "null", whereas an empty list gives "[]".
  const std::vector<int>* none = nullptr;
  EXPECT_EQ(Util::ListToStr(ints), "[1,2,3]");
  EXPECT_EQ(Util::ListToStr(&ints), "[1,2,3]");
  EXPECT_EQ(Util::ListToStr(none), "null");
  EXPECT_EQ(Util::ListToStr(nullptr), "null");
  EXPECT_EQ(Util::ListToStr(std::vector<std::string>{}), "[]");
  // A missing element leaves an empty place between its commas, so the number of places still
  // equals the length of the list.
  EXPECT_EQ(Util::ListToStr(std::vector<std::optional<int>>{1, std::nullopt, 3}), "[1,,3]");
}

TEST_F(UtilTest, List2ToStr) {
  const std::vector<std::vector<int>> rows{{1, 2}, {3, 4}, {5, 6}};
  const std::vector<std::vector<int>>* none = nullptr;
  // The second argument picks one column from every row: column 1 of the three rows gives 2, 4 and
  // 6.
  EXPECT_EQ(Util::List2ToStr(rows, 1), "[2, 4, 6]");
  EXPECT_EQ(Util::List2ToStr(&rows, 0), "[1, 3, 5]");
  EXPECT_EQ(Util::List2ToStr(none, 0), "null");
  EXPECT_EQ(Util::List2ToStr(nullptr, 0), "null");
  const std::vector<std::vector<const char*>> texts{{"a"}, {nullptr}, {"c"}};
  // Unlike in ListToStr, a null cell is left out together with its separator, so the position in
  // the text no longer tells the row.
  EXPECT_EQ(Util::List2ToStr(texts, 0), "[a, c]");
  // A column past the end of a row throws instead of being skipped.
  EXPECT_THROW(Util::List2ToStr(rows, 2), std::out_of_range);
}

TEST_F(UtilTest, HasArrayKeyAndEqualsIgnoreCase) {
  const std::vector<int32_t> arr{4, 8, 15};
  EXPECT_TRUE(Util::HasArrayKey(arr, 8));
  EXPECT_FALSE(Util::HasArrayKey(arr, 9));
  EXPECT_FALSE(Util::HasArrayKey({}, 0));
  EXPECT_TRUE(Util::EqualsIgnoreCase("Hello", "hELLO"));
  EXPECT_TRUE(Util::EqualsIgnoreCase("", ""));
  EXPECT_FALSE(Util::EqualsIgnoreCase("a", "ab"));
  // '[' and '{' differ by 32, just as 'A' and 'a' do. A comparison that ignores that bit for every
  // character would wrongly call these equal, so only letters may be folded.
  EXPECT_FALSE(Util::EqualsIgnoreCase("a[", "A{"));
}

TEST_F(UtilTest, ShuffleKeepsTheElementsAndMovesThem) {
  std::vector<int> empty;
  Util::Shuffle(empty);
  std::vector<int> one{7};
  Util::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  const std::vector<int> sorted{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  bool moved = false;
  // A fair shuffle returns ten elements in their old order about once in 3.6 million tries. Asking
  // for one change in 50 rounds therefore keeps the test from failing by chance.
  for (int i = 0; i < 50; ++i) {
    std::vector<int> v = sorted;
    Util::Shuffle(v);
    if (v != sorted) moved = true;
    // Sorting brings back the original only if no element was lost or doubled.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, sorted);
  }
  EXPECT_TRUE(moved);
}

TEST_F(UtilTest, TryGetArgs) {
  const std::vector<std::any> args{std::any(5), std::any(std::string("s")), std::any()};
  // The type wanted is taken from the default value: -1 asks for an int, 1.5 further down for a
  // double.
  EXPECT_EQ(Util::TryGetArgs(args, 0, -1), 5);
  EXPECT_EQ(Util::TryGetArgs<std::string>(args, 1, ""), "s");
  // The default 9 is for an index outside the list. This index is inside it, so the empty element
  // gives 0.
  EXPECT_EQ(Util::TryGetArgs(args, 2, 9), 0);  // a null element: T{}
  EXPECT_EQ(Util::TryGetArgs<std::string>(args, 2, "d"), "");
  // Asking for std::any hands back the element as it is stored, still wrapped.
  EXPECT_EQ(std::any_cast<int>(Util::TryGetArgs(args, 0, std::any())), 5);
  EXPECT_THROW(Util::TryGetArgs(args, 0, 1.5), std::bad_any_cast);  // an int is not a double
  EXPECT_THROW(Util::TryGetArgs<int>(args, 1, 0), std::bad_any_cast);
}

// One call with an unusable index, and the line it should log. The filled argument list has two
// elements, so index 2 is the first one past its end.
struct ArgsLogCase {
  bool isLog;
  bool emptyArgs;
  int32_t index;
  const char* line;  // nullptr: no line
};

// These lines appear with IsLog alone, while NeedLog is off, and carry no SDK prefix, so they do
// not take the path of LogDebug. An empty list is reported as null before the index matters.
TEST_F(UtilTest, TryGetArgsOutsideTheArgumentsAnswersTheDefaultAndLogsWithIsLogOn) {
  const ArgsLogCase cases[] = {
      {true, false, 2, "GetArgsException on getting index=2 >>>error index!!! args Length=2"},
      {true, false, -1, "GetArgsException on getting index=-1 >>>error index!!! args Length=2"},
      {true, true, 0, "GetArgsException on getting index=0 >>>args is null!!! "},
      {false, false, 2, nullptr},
      {false, true, 0, nullptr},
  };
  const std::vector<std::any> two{std::any(1), std::any(2)};
  for (const ArgsLogCase& c : cases) {
    Util::IsLog = c.isLog;
    // Made anew for each row, so the count of one below covers this row's call only.
    engine::LogCapture capture;
    // A default span is an empty view. The other one borrows from the vector above, which outlives
    // the loop.
    const std::span<const std::any> args =
        c.emptyArgs ? std::span<const std::any>() : std::span<const std::any>(two);
    EXPECT_EQ(Util::TryGetArgs(args, c.index, 42), 42) << c.index;
    if (c.line) {
      ASSERT_EQ(capture.Lines().size(), 1u) << c.line;
      EXPECT_EQ(capture.Lines()[0].text, c.line);
      EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
    } else {
      EXPECT_TRUE(capture.Lines().empty()) << c.index;
    }
  }
}

}  // namespace

TEST(UtilScene, HideMeshRenderByTagTurnsOffTheMeshOrLogsAMissingTag) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("figure");
  o->tag = "Boss";
  auto* mesh = o->AddComponent<engine::MeshRenderer>();
  // An unknown tag is not an error for the caller: it leaves a log line and nothing else. The
  // capture is made before both calls so that it can see that line.
  engine::LogCapture log;
  Master::Util::HideMeshRenderByTag("Boss");
  EXPECT_FALSE(mesh->enabled());
  Master::Util::HideMeshRenderByTag("Nobody");
  EXPECT_TRUE(log.Contains("HideMeshRenderByTag, not found tag:Nobody"));
}
