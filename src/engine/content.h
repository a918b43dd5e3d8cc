#pragma once
// Authored content: JSON files under the content root, found by kind (the top folder:
// "templates", "scenes", "tables", "sprites", "figures", ...) and name: either the file name
// without ".json", wherever it sits below that folder, or a path below it ("plants/sunbell").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A broken content file: says which file and, where known, which field.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, const std::string& message);
  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};

class Content {
 public:
  // The folder holding templates/, scenes/, tables/... Rescans on the next lookup.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The file for a name, or nullopt when there is none.
  static std::optional<std::filesystem::path> Find(std::string_view kind, std::string_view name);
  static bool Exists(std::string_view kind, std::string_view name);
  // Parsed file; throws ContentError for a missing file or bad JSON. Cached until SetRoot.
  static const nlohmann::json& Load(std::string_view kind, std::string_view name);
  // The path shown in errors ("templates/Sun.json").
  static std::string DisplayPath(std::string_view kind, std::string_view name);
  static std::vector<std::string> Names(std::string_view kind);
  // Drops the parse cache (a tool or test rewrote files).
  static void ClearCache();
  // Changes whenever the parse cache is dropped (SetRoot, ClearCache): while it holds, Load
  // gives the same object for a name, so what was read from it may be kept.
  static uint64_t CacheStamp();
  // Changes whenever SetRoot is called (even with the same folder): while it holds, Root()
  // is the same path, so a copy of it need not be compared.
  static uint64_t RootStamp();
};

}  // namespace engine
