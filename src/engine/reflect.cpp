/*
 * Turns JSON into typed values and back, and uses those conversions to read and write the
 * described fields of an object. SetFrom looks up each key with FindField and calls that field's
 * setter, which runs a FieldCodec decoder such as the vector and colour ones here. Any mismatch is
 * thrown as a FieldError, and each enclosing level adds its own prefix to the message. The type
 * registry is a process-wide map of pointers, so a description has to be added before Find can
 * return it.
 */
#include "engine/reflect.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string JsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    // Binary and discarded values end up here.
    default:
      return "an unsupported value";
  }
}

namespace {
// Indexing a const json array is unchecked, so callers test the size first. Integers pass as well
// as floats.
float Number(const json& j, size_t i) {
  if (!j[i].is_number()) throw FieldError("element " + std::to_string(i) + " is not a number");
  return j[i].get<float>();
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Vec2>::Decode(const json& j, Vec2& out, RefResolver&) {
  if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y], got " + j.dump());
  out = {Number(j, 0), Number(j, 1)};
}

// A pair is accepted and leaves z at 0. A bad element throws before the assignment, so out keeps
// its old value.
void FieldCodec<Vec3>::Decode(const json& j, Vec3& out, RefResolver&) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3))
    throw FieldError("expected [x, y, z], got " + j.dump());
  out = {Number(j, 0), Number(j, 1), j.size() == 3 ? Number(j, 2) : 0.0f};
}

json FieldCodec<Color>::Encode(Color c) {
  // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, written
  // as 80.
  auto byte = [](float v) { return static_cast<int>(Clamp01(v) * 255.0f + 0.5f); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return std::string(buf);
}

void FieldCodec<Color>::Decode(const json& j, Color& out, RefResolver&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so the six-digit form is opaque.
      float v[4] = {1, 1, 1, 1};
      bool ok = true;
      // Both accepted lengths are odd, so i + 2 stays inside the string: with 7 characters i takes
      // 0, 2 and 4, and the last read is s[6].
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) ok = false;
        v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {v[0], v[1], v[2], v[3]};
        return;
      }
    }
    throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    out = {Number(j, 0), Number(j, 1), Number(j, 2), j.size() == 4 ? Number(j, 3) : 1.0f};
    return;
  }
  throw FieldError("expected a colour, got " + JsonKindName(j));
}

GameObject* IdResolver::ResolveObject(const json& ref) {
  if (!ref.is_number_integer()) throw FieldError("expected an object id, got " + JsonKindName(ref));
  Object* o = HandleTable::FindBySerial(ref.get<int64_t>());
  // The cast gives null both for an unknown id and for an object of another kind, so one check
  // covers both.
  auto* go = dynamic_cast<GameObject*>(o);
  if (!go) throw FieldError("no object with id " + ref.dump());
  return go;
}

namespace detail {
json EncodeObjectId(const GameObject* o) { return o ? json(o->GetInstanceID()) : json(nullptr); }

void CheckArity(const json& args, size_t arity) {
  if (!args.is_array()) throw FieldError("arguments must be an array, got " + JsonKindName(args));
  // DecodeArgs indexes the array without checking, so CallMethod calls this first.
  if (args.size() != arity)
    throw FieldError("expected " + std::to_string(arity) + " argument(s), got " + std::to_string(args.size()));
}
}  // namespace detail

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // Later declarations win, so a derived class can redeclare a base field.
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

// Searches only this type's own list and does not follow base_.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (auto it = methods_.rbegin(); it != methods_.rend(); ++it)
    if (it->name == method) return &*it;
  return nullptr;
}

const MessageInfo* TypeInfo::FindMessage(std::string_view message) const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->name == message) return &*it;
  return nullptr;
}

// Includes get-only properties, which SetFrom rejects. For a repeated name the later entry
// overwrites the earlier, in agreement with FindField.
json TypeInfo::GetAll(const void* self) const {
  json out = json::object();
  for (const FieldInfo& f : fields_) out[f.name] = f.get(self);
  return out;
}

// Fields are written one at a time, so those set before a throw keep their new values.
void TypeInfo::SetFrom(void* self, const json& values, RefResolver& refs) const {
  if (!values.is_object()) throw FieldError("expected an object, got " + JsonKindName(values));
  for (auto& [key, value] : values.items()) {
    const FieldInfo* f = FindField(key);
    if (!f) throw FieldError(key + ": " + name_ + " has no field \"" + key + "\"");
    if (!f->set) throw FieldError(key + ": field \"" + key + "\" of " + name_ + " is read-only");
    // Prefixes build a path, for example "waves: [2]: delay: expected a number, got a string".
    try {
      f->set(self, value, refs);
    } catch (const FieldError& e) {
      throw FieldError(key + ": " + e.what());
    }
  }
}

namespace {
// Built on first use, so Add also works during static initialisation. The transparent comparator
// lets Find search by string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

// Keeps only the address, so info must outlive every lookup. Adding a name again replaces its
// entry.
void TypeRegistry::Add(const TypeInfo& info) { Registry()[std::string(info.name())] = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

}  // namespace engine
