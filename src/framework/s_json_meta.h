#pragma once
// SJsonMeta: configuration tables shipped as text assets, read as JSON into a type that
// nlohmann's from_json can fill. A missing table logs "Not Found Json File:" + name; text
// that is not JSON, or JSON of the wrong shape, logs an error naming the table's file and
// the parser's reason. Either gives nothing. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "framework/load_manager.h"

namespace Master {

class SJsonMeta {
 public:
  SJsonMeta() = delete;

  template <class T>
  static std::optional<T> Load(std::string_view name) {
    std::string origin;
    return LoadOrigin<T>(name, origin);
  }

  // As Load, also handing back the raw text (empty when the table is missing).
  template <class T>
  static std::optional<T> LoadOrigin(std::string_view name, std::string& originText) {
    originText.clear();
    auto text = LoadManager::LoadJsonMetaText(name);
    if (!text) {
      engine::Debug::LogError("Not Found Json File:" + std::string(name));
      return std::nullopt;
    }
    originText = *text;
    return Parse<T>(originText, LoadManager::JsonMetaDisplayPath(name));
  }

  // Parses the given text; errors name `source` (default: the text's own description).
  template <class T>
  static std::optional<T> LoadData(std::string_view jsonText, std::string_view source = "json text") {
    return Parse<T>(jsonText, source);
  }

 private:
  template <class T>
  static std::optional<T> Parse(std::string_view text, std::string_view source) {
    try {
      if constexpr (std::is_same_v<T, nlohmann::ordered_json>)
        return nlohmann::ordered_json::parse(text);  // objects keep their authored order
      else
        return nlohmann::json::parse(text).get<T>();
    } catch (const nlohmann::json::exception& e) {
      engine::Debug::LogError("SJsonMeta: " + std::string(source) + ": " + e.what());
      return std::nullopt;
    }
  }
};

}  // namespace Master
