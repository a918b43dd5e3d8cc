#pragma once
// One message of a log line. The design's log utilities take "a list of values of any type" and
// print each by its text form; LogValue is that value, converted implicitly from:
//
//   null          nullptr, a null C string, an empty std::optional / std::any, a null pointer
//   bool          "True" / "False"
//   char          the character (char16_t / char32_t too, as UTF-8)
//   integers      plain decimal (signed char and unsigned char are numbers)
//   enumerations  their underlying integer value
//   float, double the runtime's plain text form (NumberFormat::General: 15 digits, 7 for float)
//   texts         std::string, std::string_view, C strings, u8 strings, as they are
//   std::optional, raw and smart pointers to a printable type: the value, or null
//   std::any      the held value when it is one of the types above, else its type's name
//   objects       a member `ToString()` returning text, else `operator<<` on a std::ostream
//
// A type with none of these forms does not compile. The null value has no text of its own: the
// SDK log prints it as nothing, the framework's tagged line as "null".
//
// Conversion happens when the LogValue is built, so the log utilities build their values only
// after their on/off gate has passed.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sdk::bridge {

class LogValue;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& v) {
  { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
  os << v;
};

template <class T>
constexpr bool IsCharType =
    std::is_same_v<T, char> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>;

template <class D>
constexpr bool IsText = std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                        std::is_same_v<D, std::u8string> || std::is_same_v<D, std::u8string_view>;

template <class D>
constexpr bool IsCString = std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                           std::is_same_v<D, const char8_t*> || std::is_same_v<D, char8_t*>;

// Whether T (after decay) has a log text form; see the list at the top of this file.
template <class T>
constexpr bool IsLogPrintable() {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, LogValue> || std::is_same_v<D, std::nullptr_t> ||
                std::is_same_v<D, std::any> || std::is_arithmetic_v<D> || std::is_enum_v<D> ||
                IsText<D> || IsCString<D>) {
    return true;
  } else if constexpr (IsOptional<D>::value) {
    return IsLogPrintable<typename D::value_type>();
  } else if constexpr (IsSmartPointer<D>::value) {
    return IsLogPrintable<typename D::element_type>();
  } else if constexpr (std::is_pointer_v<D>) {
    using P = std::remove_cv_t<std::remove_pointer_t<D>>;
    if constexpr (std::is_void_v<P> || std::is_function_v<P> || IsCharType<P>)
      return false;
    else
      return IsLogPrintable<P>();
  } else {
    return HasToString<D> || Streamable<D>;
  }
}

template <class T>
concept LogPrintable = IsLogPrintable<T>();

std::string Utf8Of(char32_t c);
std::string DemangledName(const std::type_info& type);

}  // namespace detail

class LogValue {
 public:
  // The null value.
  LogValue() noexcept = default;

  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, LogValue> && detail::LogPrintable<T>)
      LogValue(const T& v) {  // NOLINT(google-explicit-constructor): messages convert implicitly
    Assign(v);
  }

  // Wraps a value held in a std::any; see the list at the top of this file.
  static LogValue FromAny(const std::any& v);

  bool IsNull() const { return kind_ == Kind::Null; }
  // The text form; the null value gives "".
  std::string ToString() const;

 private:
  template <class T>
  void Assign(const T& v);

  // Plain fields rather than a std::variant: GCC 12 reports a false "maybe uninitialized" for a
  // variant holding a std::string at -O2, which -Werror builds cannot take.
  enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, Double, Text };
  void SetText(std::string text) {
    kind_ = Kind::Text;
    text_ = std::move(text);
  }

  Kind kind_ = Kind::Null;
  int64_t int_ = 0;    // Bool (0 or 1), Int
  uint64_t uint_ = 0;  // UInt
  double number_ = 0;  // Float (exactly the float's value), Double
  std::string text_;   // Text
};

// Calls fn(const LogValue&) for every message in order. A std::vector<LogValue> or
// std::span<const LogValue> message stands for its items (like a ready array handed to a
// C# params list), so a list built at run time can be logged as well.
template <class Fn, class... Ts>
void ForEachLogValue(Fn&& fn, const Ts&... messages);

// ---- implementation ----

template <class T>
void LogValue::Assign(const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    // null
  } else if constexpr (std::is_same_v<D, LogValue>) {
    *this = v;
  } else if constexpr (std::is_same_v<D, std::any>) {
    *this = FromAny(v);
  } else if constexpr (std::is_same_v<D, bool>) {
    kind_ = Kind::Bool;
    int_ = v ? 1 : 0;
  } else if constexpr (std::is_same_v<D, char>) {
    SetText(std::string(1, v));
  } else if constexpr (detail::IsCharType<D>) {
    SetText(detail::Utf8Of(static_cast<char32_t>(v)));
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    kind_ = Kind::Int;
    int_ = static_cast<int64_t>(v);
  } else if constexpr (std::is_integral_v<D>) {
    kind_ = Kind::UInt;
    uint_ = static_cast<uint64_t>(v);
  } else if constexpr (std::is_same_v<D, float>) {
    kind_ = Kind::Float;
    number_ = static_cast<double>(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    kind_ = Kind::Double;
    number_ = static_cast<double>(v);
  } else if constexpr (std::is_enum_v<D>) {
    Assign(static_cast<std::underlying_type_t<D>>(v));
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    SetText(std::string(v));
  } else if constexpr (std::is_same_v<D, std::u8string> || std::is_same_v<D, std::u8string_view>) {
    SetText(std::string(reinterpret_cast<const char*>(v.data()), v.size()));
  } else if constexpr (detail::IsCString<D>) {
    const auto* p = reinterpret_cast<const char*>(static_cast<const std::remove_pointer_t<D>*>(v));
    if (p) SetText(std::string(p));
  } else if constexpr (detail::IsOptional<D>::value) {
    if (v) Assign(*v);
  } else if constexpr (detail::IsSmartPointer<D>::value || std::is_pointer_v<D>) {
    if (v) Assign(*v);
  } else if constexpr (detail::HasToString<D>) {
    SetText(std::string(v.ToString()));
  } else {
    std::ostringstream os;
    os << v;
    SetText(std::move(os).str());
  }
}

namespace detail {

template <class Fn, class T>
void ForOneLogValue(Fn& fn, const T& message) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::vector<LogValue>> ||
                std::is_same_v<D, std::span<const LogValue>> ||
                std::is_same_v<D, std::span<LogValue>>) {
    for (const LogValue& v : message) fn(v);
  } else if constexpr (std::is_same_v<D, LogValue>) {
    fn(message);
  } else {
    static_assert(LogPrintable<T>, "this type has no log text form (see sdk/bridge/log_value.h)");
    fn(LogValue(message));
  }
}

}  // namespace detail

template <class Fn, class... Ts>
void ForEachLogValue(Fn&& fn, const Ts&... messages) {
  (detail::ForOneLogValue(fn, messages), ...);
}

}  // namespace sdk::bridge
