#pragma once
// ShareObject: one process-wide store of named values (the bundle key is kept here under
// "main_tea_key"). Plain static data, main thread only.
#include <any>
#include <map>
#include <string>
#include <string_view>

namespace Master {

class ShareObject {
 public:
  ShareObject() = delete;

  static inline std::map<std::string, std::any, std::less<>> objs;

  // Stores or replaces.
  static void Add(std::string_view key, std::any value) { objs[std::string(key)] = std::move(value); }
  // The stored value, or an empty std::any.
  static std::any Get(std::string_view key) {
    const auto it = objs.find(key);
    return it == objs.end() ? std::any{} : it->second;
  }
  static bool ContainsKey(std::string_view key) { return objs.find(key) != objs.end(); }
  static bool Has(std::string_view key) { return ContainsKey(key); }
  static void Remove(std::string_view key) {
    const auto it = objs.find(key);
    if (it != objs.end()) objs.erase(it);
  }
  static void Clear() { objs.clear(); }
};

}  // namespace Master
