#pragma once
// The text table: every entry's text in the device language is copied into the preference
// store under its key when the home screen starts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace battle {

struct Lang {
  static constexpr std::string_view kRecordName = "Lang";
  std::string key;
  std::string enLang;  // English
  std::string vnLang;  // Vietnamese

  template <class B>
  static void Describe(B& b) {
    b.Field("key", &Lang::key);
    b.Field("enLang", &Lang::enLang);
    b.Field("vnLang", &Lang::vnLang);
  }
};

struct MutilLangue {
  static constexpr std::string_view kRecordName = "MutilLangue";
  std::vector<Lang> langs;

  template <class B>
  static void Describe(B& b) {
    b.Field("langs", &MutilLangue::langs);
  }
};

}  // namespace battle
