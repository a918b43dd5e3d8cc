/*
 * Pins down the text and the null state LogValue gives for the C++ types it can be built from. One
 * table of cases runs through a single loop that compares both. Two further tests cover an
 * std::any holding an unknown type and the way ForEachLogValue unpacks vectors.
 */
#include "sdk/bridge/log_value.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sdk::bridge::LogValue;

enum class Color : int32_t { Red = 0, Blue = 7 };

struct WithToString {
  std::string ToString() const { return "custom"; }
};

struct Streamed {};
// Must stay in the same namespace as Streamed, because argument-dependent lookup is how LogValue's
// code finds it.
std::ostream& operator<<(std::ostream& os, const Streamed&) {
  return os << "streamed";
}

// Has neither a ToString nor a stream operator, so its type name is all that can be printed.
struct Unprintable {};

struct TextCase {
  const char* label;
  LogValue value;
  const char* text;
  bool isNull;
};

TEST(LogValue, TextForms) {
  // Null pointers with a type take other conversions than a bare nullptr, so both are tried.
  const char* nullText = nullptr;
  const int* nullInt = nullptr;
  const int seven = 7;
  // Similar inputs can differ: 'x' prints as a character but a signed char of 65 as the number 65.
  // Pointers, optionals and std::any are followed to the value inside, and an empty one counts as
  // null with empty text.
  const TextCase cases[] = {
      {"null", LogValue(), "", true},
      {"nullptr", nullptr, "", true},
      {"null C string", nullText, "", true},
      {"true", true, "True", false},
      {"false", false, "False", false},
      {"char", 'x', "x", false},
      {"char16", u'é', "é", false},
      {"int", 42, "42", false},
      {"negative int64", int64_t{-9000000000}, "-9000000000", false},
      {"uint64", uint64_t{18446744073709551615u}, "18446744073709551615", false},
      {"signed char is a number", static_cast<signed char>(65), "65", false},
      {"double", 2.5, "2.5", false},
      {"double -1", -1.0, "-1", false},
      {"float", 0.1f, "0.1", false},
      {"enum", Color::Blue, "7", false},
      {"literal", "text", "text", false},
      {"std::string", std::string("s"), "s", false},
      {"string_view", std::string_view("sv"), "sv", false},
      {"u8", u8"中文", "中文", false},
      {"empty optional", std::optional<int>(), "", true},
      {"optional", std::optional<int>(3), "3", false},
      {"null pointer", nullInt, "", true},
      {"pointer", &seven, "7", false},
      {"shared_ptr", std::make_shared<std::string>("sp"), "sp", false},
      {"ToString", WithToString{}, "custom", false},
      {"operator<<", Streamed{}, "streamed", false},
      {"empty any", std::any(), "", true},
      {"any int", std::any(5), "5", false},
      {"any string", std::any(std::string("as")), "as", false},
      {"any bool", std::any(true), "True", false},
      {"any nullptr", std::any(nullptr), "", true},
      {"optional null LogValue", std::optional<LogValue>(LogValue()), "", true},
      {"optional LogValue", std::optional<LogValue>(LogValue(4)), "4", false},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text) << c.label;
    EXPECT_EQ(c.value.IsNull(), c.isNull) << c.label;
  }
}

TEST(LogValue, AnyOfAnUnknownTypePrintsTheTypeName) {
  const LogValue v = std::any(Unprintable{});
  // Only part of the text is checked, since the full spelling of a type name depends on the
  // compiler.
  EXPECT_NE(v.ToString().find("Unprintable"), std::string::npos) << v.ToString();
}

TEST(LogValue, VectorsOfLogValuesStandForTheirItems) {
  std::vector<std::string> seen;
  const std::vector<LogValue> list{1, "two", nullptr};
  // The list is unpacked in place, so three arguments give five values. Its nullptr is not skipped
  // but arrives as a null value with empty text.
  sdk::bridge::ForEachLogValue([&](const LogValue& v) { seen.push_back(v.ToString()); }, "a", list,
                               3.5);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "1", "two", "", "3.5"}));
}

}  // namespace
