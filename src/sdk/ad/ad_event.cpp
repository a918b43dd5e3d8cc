/*
 * Collects text properties in a list and turns it into a JSON object. The Put variants for
 * numbers, flags and maps all end in the first Put, so its rules on empty and repeated keys hold
 * for them too.
 */
#include "sdk/ad/ad_event.h"

#include <algorithm>

namespace sdk::ad {

AdEvent& AdEvent::Put(const std::string& key, const TextOrNull& value) {
  if (key.empty()) return *this;
  // A linear search over the list instead of a map keeps the insertion order that ToJson writes
  // out.
  auto it = std::find_if(_dictionary.begin(), _dictionary.end(),
                         [&key](const auto& p) { return p.first == key; });
  if (it != _dictionary.end()) {
    it->second = value.Value();
  } else {
    _dictionary.emplace_back(key, value.Value());
  }
  return *this;
}

AdEvent& AdEvent::Put(const std::string& key, int64_t value) {
  return Put(key, TextOrNull(std::to_string(value)));
}

AdEvent& AdEvent::Put(const std::string& key, bool value) {
  return Put(key, TextOrNull(value ? "True" : "False"));
}

AdEvent& AdEvent::Put(const KeyValues* keyValues) {
  if (!keyValues) return *this;
  for (const auto& [k, v] : *keyValues) Put(k, TextOrNull(v));
  return *this;
}

AdEvent& AdEvent::Put1(const TextOrNull& value) { return Put(std::string(ExtKey1), value); }
AdEvent& AdEvent::Put2(const TextOrNull& value) { return Put(std::string(ExtKey2), value); }

AdEvent& AdEvent::Put12(const TextOrNull& value1, const TextOrNull& value2) {
  // Put would record a null, so the checks here leave the key out and keep a value set earlier.
  if (!value1.IsNull()) Put1(value1);
  if (!value2.IsNull()) Put2(value2);
  return *this;
}

nlohmann::ordered_json AdEvent::ToJson() const {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [k, v] : _dictionary) {
    if (v) {
      doc[k] = *v;
    } else {
      doc[k] = nullptr;
    }
  }
  return doc;
}

std::string Expand::CheckToJson(const AdEvent* adEvent) {
  return adEvent ? adEvent->ToString() : std::string("{}");
}

}  // namespace sdk::ad
