#pragma once
// Reading authored package entries: typed fields with defaults, each failure an
// engine::ContentError naming the file/item and the field.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace ui {

class Reader {
 public:
  Reader(const nlohmann::json& j, std::string where) : j_(j), where_(std::move(where)) {}

  std::string String(const char* key, const std::string& def) const;
  float Float(const char* key, float def) const;
  int32_t Int(const char* key, int32_t def) const;
  bool Bool(const char* key, bool def) const;
  engine::Vec2 Vec(const char* key) const;
  engine::Color Color(const char* key, engine::Color def) const;
  std::vector<std::string> StringList(const char* key) const;
  // The whole value as [x, y].
  engine::Vec2 AsVec() const;
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;

 private:
  const nlohmann::json& j_;
  std::string where_;
};

}  // namespace ui
