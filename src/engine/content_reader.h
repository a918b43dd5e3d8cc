/*
 * Checks and converts members of parsed JSON for one file, whose name the reader keeps for its
 * errors. A caller passes down the path of the object it is in, and Key or Index adds one step per
 * level, so a throw from deep inside carries the full path. Object should be called before the
 * member readers: find on a JSON value that is not an object reports the key as absent, so a
 * fallback would come back without an error.
 */
#pragma once
// The strict reading helpers shared by hand-written content readers (figures, animator
// controllers): every problem becomes a ContentError naming the file and the dotted path of
// the field ("animations.walk.bones.arm.rotate[2].time").
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content.h"
#include "engine/reflect.h"

namespace engine {

class ContentReader {
 public:
  explicit ContentReader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& at, const std::string& message) const {
    throw ContentError(file_, at, message);
  }
  // At the top level the path is empty, so "animations" stands alone; below it, "walk" gives
  // "animations.walk".
  static std::string Key(const std::string& at, std::string_view key) {
    return at.empty() ? std::string(key) : at + "." + std::string(key);
  }
  static std::string Index(const std::string& at, size_t i) {
    return at + "[" + std::to_string(i) + "]";
  }
  void Object(const json& j, const std::string& at) const {
    if (!j.is_object()) Fail(at, "expected an object, got " + JsonKindName(j));
  }
  void Array(const json& j, const std::string& at) const {
    if (!j.is_array()) Fail(at, "expected an array, got " + JsonKindName(j));
  }
  // Without this check a misspelt optional key would go unnoticed, because the member readers
  // would take it as absent and return the fallback.
  void OnlyKeys(const json& j, const std::string& at,
                std::initializer_list<std::string_view> allowed) const {
    for (auto& [k, v] : j.items())
      if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
        Fail(Key(at, k), "unknown key \"" + k + "\"");
  }
  float NumberValue(const json& j, const std::string& at) const {
    if (!j.is_number()) Fail(at, "expected a number, got " + JsonKindName(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(at, "expected a finite number");
    return static_cast<float>(v);
  }
  // An optional number member (fallback when absent).
  float Number(const json& obj, const std::string& at, std::string_view key, float fallback) const {
    // Absence alone gives the fallback; a member that is present but null fails the number check.
    auto it = obj.find(key);
    return it == obj.end() ? fallback : NumberValue(*it, Key(at, key));
  }
  bool Bool(const json& obj, const std::string& at, std::string_view key, bool fallback) const {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) Fail(Key(at, key), "expected a boolean, got " + JsonKindName(*it));
    return it->get<bool>();
  }
  std::string String(const json& obj, const std::string& at, std::string_view key,
                     bool required) const {
    // An optional string that is absent and one that is present but empty both come back as "".
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(Key(at, key), "missing");
      return {};
    }
    if (!it->is_string()) Fail(Key(at, key), "expected a string, got " + JsonKindName(*it));
    return it->get<std::string>();
  }
  // The member "name": a non-empty string.
  std::string Name(const json& obj, const std::string& at) const {
    std::string n = String(obj, at, "name", true);
    if (n.empty()) Fail(Key(at, "name"), "must not be empty");
    return n;
  }

 private:
  std::string file_;
};

}  // namespace engine
