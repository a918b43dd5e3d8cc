#pragma once
// SdkTrack: one analytics event (a source channel, a name and string-valued properties kept in
// insertion order) handed to the native SDK as Do "track". The event text is a JSON object whose
// first member is "eventName", then one string member per property; a property named
// "eventName" replaces the name member. Putting a key that is already there replaces its value
// in place. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/text_or_null.h"

namespace sdk {

class SdkTrack {
 public:
  static constexpr std::string_view EbKey1 = "eb_key1";
  static constexpr std::string_view EbKey2 = "eb_key2";
  static constexpr std::string_view EVENT_NAME = "eventName";

  SdkTrack(int32_t src, std::string name) : _src(src), _name(std::move(name)) {}

  // An empty key is ignored; a null value removes the property.
  SdkTrack& Put(const std::string& key, const TextOrNull& value);
  SdkTrack& Put(const std::string& key, const std::string& value) {
    return Put(key, TextOrNull(value));
  }
  SdkTrack& Put(const std::string& key, const char* value) { return Put(key, TextOrNull(value)); }
  SdkTrack& Put(const std::string& key, std::nullptr_t) { return Put(key, TextOrNull(nullptr)); }
  SdkTrack& Put(const std::string& key, int32_t value) { return Put(key, int64_t{value}); }
  SdkTrack& Put(const std::string& key, int64_t value);
  SdkTrack& Put(const std::string& key, bool value);
  // Every pair in order; a null or empty map is ignored.
  SdkTrack& Put(const KeyValues* keyValues);
  SdkTrack& Put1(const TextOrNull& value);
  SdkTrack& Put2(const TextOrNull& value);
  // "eb_key1" when value1 is not null, "eb_key2" when value2 is not null.
  SdkTrack& Put12(const TextOrNull& value1, const TextOrNull& value2);

  // The event text.
  std::string ToJsonText() const;
  // Sends Do "track" with the source as intValue and the event text.
  void Commit() const;

  int32_t Src() const { return _src; }
  const std::string& Name() const { return _name; }

  // Builders with source 512 or 513: Put12, then Put(keyValues); the Commit forms also send.
  static SdkTrack Track512(const std::string& name, const TextOrNull& value1,
                           const TextOrNull& value2, const KeyValues* keyValues = nullptr);
  static SdkTrack Track512Commit(const std::string& name, const TextOrNull& value1,
                                 const TextOrNull& value2, const KeyValues* keyValues = nullptr);
  static SdkTrack Track513(const std::string& name, const TextOrNull& value1,
                           const TextOrNull& value2, const KeyValues* keyValues = nullptr);
  static SdkTrack Track513Commit(const std::string& name, const TextOrNull& value1,
                                 const TextOrNull& value2, const KeyValues* keyValues = nullptr);

 private:
  int32_t _src;
  std::string _name;
  std::vector<std::pair<std::string, std::string>> _dictionary;
};

}  // namespace sdk
