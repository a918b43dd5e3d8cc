/*
 * Turns JSON values into typed fields for package loading. An absent key, or a value that is no
 * object, gives the caller's default, while a present value of the wrong kind ends in Fail, which
 * throws. A Reader holds a reference to its JSON, so the JSON must outlive it.
 */
#include "ui/ui_reader.h"

#include "engine/content.h"
#include "engine/reflect.h"

namespace ui {

void Reader::Fail(const std::string& field, const std::string& message) const {
  // where_ is "file: item"; ContentError prints both with the field.
  const auto colon = where_.find(": ");
  // Splits at the first ": ". With where_ "a.json: bg" and field "size", the error gets file
  // "a.json" and field "bg.size".
  const std::string file = colon == std::string::npos ? where_ : where_.substr(0, colon);
  const std::string item =
      colon == std::string::npos ? std::string() : where_.substr(colon + 2) + ".";
  throw engine::ContentError(file, item + field, message);
}

std::string Reader::String(const char* key, const std::string& def) const {
  if (!j_.is_object() || !j_.contains(key)) return def;
  const auto& v = j_[key];
  if (!v.is_string()) Fail(key, "expected a string, got " + engine::JsonKindName(v));
  return v.get<std::string>();
}

float Reader::Float(const char* key, float def) const {
  if (!j_.is_object() || !j_.contains(key)) return def;
  const auto& v = j_[key];
  // Integers pass as well; an explicit null is present and so fails.
  if (!v.is_number()) Fail(key, "expected a number, got " + engine::JsonKindName(v));
  return v.get<float>();
}

int32_t Reader::Int(const char* key, int32_t def) const {
  if (!j_.is_object() || !j_.contains(key)) return def;
  const auto& v = j_[key];
  // Stricter than Float: 3 passes, 3.0 is stored as floating point and fails.
  if (!v.is_number_integer()) Fail(key, "expected an integer, got " + engine::JsonKindName(v));
  return v.get<int32_t>();
}

bool Reader::Bool(const char* key, bool def) const {
  if (!j_.is_object() || !j_.contains(key)) return def;
  const auto& v = j_[key];
  if (!v.is_boolean()) Fail(key, "expected a boolean, got " + engine::JsonKindName(v));
  return v.get<bool>();
}

engine::Vec2 Reader::Vec(const char* key) const {
  // There is no default here: the caller must know that the key exists, since const operator[]
  // does not handle a missing one.
  const auto& v = j_[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(key, "expected [x, y], got " + engine::JsonKindName(v));
  return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vec2 Reader::AsVec() const {
  if (!j_.is_array() || j_.size() != 2 || !j_[0].is_number() || !j_[1].is_number())
    Fail("", "expected [x, y], got " + engine::JsonKindName(j_));
  return {j_[0].get<float>(), j_[1].get<float>()};
}

engine::Color Reader::Color(const char* key, engine::Color def) const {
  if (!j_.is_object() || !j_.contains(key)) return def;
  engine::Color c;
  engine::IdResolver none;
  try {
    engine::FieldCodec<engine::Color>::Decode(j_[key], c, none);
  } catch (const engine::FieldError& e) {
    // Rethrown through Fail so that the error gains the file and item, which the codec does not
    // know.
    Fail(key, e.what());
  }
  return c;
}

std::vector<std::string> Reader::StringList(const char* key) const {
  std::vector<std::string> out;
  if (!j_.is_object() || !j_.contains(key)) return out;
  const auto& v = j_[key];
  if (!v.is_array()) Fail(key, "expected a list of strings, got " + engine::JsonKindName(v));
  for (const auto& e : v) {
    // One bad element rejects the whole list; no partial result is returned.
    if (!e.is_string()) Fail(key, "expected a list of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

}  // namespace ui
