#pragma once
// Events coming back from the native side are matched by key ignoring the case of ASCII letters.
#include <algorithm>
#include <string_view>

namespace sdk::bridge {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&lower](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace sdk::bridge
