/*
 * Turns values of many types into log text. FromAny tries a fixed list of types on a std::any and
 * passes a match to the LogValue constructor, which picks the kind; ToString later renders that
 * kind. The two detail helpers encode single characters and name types that have no text form.
 */
#include "sdk/bridge/log_value.h"

#include <cxxabi.h>

#include <cstdlib>

#include "sdk/bridge/number_format.h"

namespace sdk::bridge {
namespace detail {

// The range decides the length, and each continuation byte carries six bits, high bits first. For
// example, 0x20AC is below 0x10000 and becomes 0xE2 0x82 0xAC.
std::string Utf8Of(char32_t c) {
  std::string out;
  const auto u = static_cast<uint32_t>(c);
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((u >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
  return out;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the returned buffer with malloc, so the text is copied out before the
  // free below. On failure the pointer is null, which free accepts, and the raw name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && name) ? name : type.name();
  std::free(name);
  return out;
}

}  // namespace detail

namespace {

template <class T>
bool TryAny(const std::any& v, LogValue& out) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches the
  // exact held type without conversion, so a held int is not found as long and every type needs
  // its own entry in FromAny.
  if (const T* p = std::any_cast<T>(&v)) {
    out = LogValue(*p);
    return true;
  }
  return false;
}

}  // namespace

LogValue LogValue::FromAny(const std::any& v) {
  LogValue out;
  if (!v.has_value()) return out;
  if (const LogValue* p = std::any_cast<LogValue>(&v)) return *p;
  // A held null C string counts as a match and leaves the result null, so it does not fall through
  // to the type name.
  if (TryAny<std::nullptr_t>(v, out) || TryAny<bool>(v, out) || TryAny<char>(v, out) ||
      TryAny<signed char>(v, out) || TryAny<unsigned char>(v, out) || TryAny<short>(v, out) ||
      TryAny<unsigned short>(v, out) || TryAny<int>(v, out) || TryAny<unsigned>(v, out) ||
      TryAny<long>(v, out) || TryAny<unsigned long>(v, out) || TryAny<long long>(v, out) ||
      TryAny<unsigned long long>(v, out) || TryAny<float>(v, out) || TryAny<double>(v, out) ||
      TryAny<long double>(v, out) || TryAny<char16_t>(v, out) || TryAny<char32_t>(v, out) ||
      TryAny<std::string>(v, out) || TryAny<std::string_view>(v, out) ||
      TryAny<const char*>(v, out) || TryAny<char*>(v, out)) {
    return out;
  }
  // Like an object without its own text form: its type's name.
  out.SetText(detail::DemangledName(v.type()));
  return out;
}

std::string LogValue::ToString() const {
  switch (kind_) {
    case Kind::Null:
      return {};
    case Kind::Bool:
      return int_ ? "True" : "False";
    case Kind::Int:
      return std::to_string(int_);
    case Kind::UInt:
      return std::to_string(uint_);
    case Kind::Float:
      // The number was widened from a float, so casting back is exact and gives the shorter float
      // form; formatted as a double, 0.1f would show its widening error.
      return NumberFormat::General(static_cast<float>(number_));
    case Kind::Double:
      return NumberFormat::General(number_);
    case Kind::Text:
      return text_;
  }
  return {};
}

}  // namespace sdk::bridge
