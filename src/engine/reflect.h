#pragma once
// Type descriptions. A class lists its authored fields, its operations and the named
// notifications it handles once, in a static `Describe` template next to its members:
//
//   template <class B> static void Describe(B& b) {
//     b.Field("speed", &Sun::speed);
//     b.Method("Collect", &Sun::Collect);
//     b.Message("SetRowOder", &Sun::SetRowOder);
//   }
//
// Content loading, the driver's get/set/call and SendMessage all read that one list.
// Values cross as JSON through FieldCodec<T>; decoding is strict and reports what it expected.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

using json = nlohmann::json;

// A value that does not fit its field. The message says what was expected; loaders prefix
// the file and the field path.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string JsonKindName(const json& j);

// Turns the JSON form of an object reference into an object. Content files name objects by
// path inside the tree being loaded and resolve them once the whole tree exists; the driver
// names them by id and resolves at once.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual GameObject* ResolveObject(const json& ref) = 0;
  virtual void Defer(std::function<void()> job) = 0;
};

// Resolves ids from the driver (and from tests) immediately.
class IdResolver final : public RefResolver {
 public:
  GameObject* ResolveObject(const json& ref) override;
  void Defer(std::function<void()> job) override { job(); }
};

template <class T, class Enable = void>
struct FieldCodec;

// ---- scalars -------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static json Encode(bool v) { return v; }
  static void Decode(const json& j, bool& out, RefResolver&) {
    if (!j.is_boolean()) throw FieldError("expected a boolean, got " + JsonKindName(j));
    out = j.get<bool>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static json Encode(T v) { return v; }
  static void Decode(const json& j, T& out, RefResolver&) {
    if (j.is_number_integer()) {
      const auto wide = j.get<int64_t>();
      if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                                 : (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                                    (wide > 0 && static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<T>::max()))))
        throw FieldError("integer out of range: " + j.dump());
      out = static_cast<T>(wide);
      return;
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // The range is checked in double first: converting a double outside it is undefined.
      if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
        throw FieldError("integer out of range: " + j.dump());
      if (d == std::floor(d)) {
        out = static_cast<T>(d);
        return;
      }
      throw FieldError("expected an integer, got " + j.dump());
    }
    throw FieldError("expected an integer, got " + JsonKindName(j));
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static json Encode(T v) { return v; }
  static void Decode(const json& j, T& out, RefResolver&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + JsonKindName(j));
    // A number beyond the type's range would arrive as infinity.
    const T v = j.get<T>();
    if (!std::isfinite(v)) throw FieldError("number out of range: " + j.dump());
    out = v;
  }
};

template <>
struct FieldCodec<std::string> {
  static json Encode(const std::string& v) { return v; }
  static void Decode(const json& j, std::string& out, RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + JsonKindName(j));
    out = j.get<std::string>();
  }
};

template <>
struct FieldCodec<json> {
  static json Encode(const json& v) { return v; }
  static void Decode(const json& j, json& out, RefResolver&) { out = j; }
};

template <>
struct FieldCodec<Vec2> {
  static json Encode(Vec2 v) { return json::array({v.x, v.y}); }
  static void Decode(const json& j, Vec2& out, RefResolver&);
};
template <>
struct FieldCodec<Vec3> {
  static json Encode(Vec3 v) { return json::array({v.x, v.y, v.z}); }
  static void Decode(const json& j, Vec3& out, RefResolver&);
};
// Colors are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
  static json Encode(Color c);
  static void Decode(const json& j, Color& out, RefResolver&);
};

// ---- enums: strict names, declared with BW_ENUM_NAMES ----------------------------------

template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> names

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static json Encode(E v) {
    for (auto& [value, name] : EnumNames<E>::names)
      if (value == v) return std::string(name);
    return static_cast<int64_t>(v);
  }
  static void Decode(const json& j, E& out, RefResolver&) {
    if (j.is_string()) {
      for (auto& [value, name] : EnumNames<E>::names)
        if (name == j.get<std::string>()) {
          out = value;
          return;
        }
      std::string known;
      for (auto& [value, name] : EnumNames<E>::names) known += (known.empty() ? "" : ", ") + std::string(name);
      throw FieldError("unknown value \"" + j.get<std::string>() + "\" (expected one of " + known + ")");
    }
    if (j.is_number_integer()) {
      for (auto& [value, name] : EnumNames<E>::names)
        if (static_cast<int64_t>(value) == j.get<int64_t>()) {
          out = value;
          return;
        }
      throw FieldError("unknown value " + j.dump());
    }
    throw FieldError("expected a name, got " + JsonKindName(j));
  }
};

#define BW_ENUM_NAMES(E, ...)                                                  \
  template <>                                                                  \
  struct engine::EnumNames<E> {                                                \
    static constexpr auto names = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__}); \
  }

// ---- containers -----------------------------------------------------------------------

template <class T>
struct FieldCodec<std::vector<T>> {
  static json Encode(const std::vector<T>& v) {
    json a = json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Encode(e));
    return a;
  }
  static void Decode(const json& j, std::vector<T>& out, RefResolver& r) {
    if (!j.is_array()) throw FieldError("expected an array, got " + JsonKindName(j));
    std::vector<T> tmp(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Decode(j[i], tmp[i], r);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    out = std::move(tmp);
  }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static json Encode(const std::optional<T>& v) { return v ? FieldCodec<T>::Encode(*v) : json(nullptr); }
  static void Decode(const json& j, std::optional<T>& out, RefResolver& r) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    T v{};
    FieldCodec<T>::Decode(j, v, r);
    out = std::move(v);
  }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
  static json Encode(const std::map<std::string, V>& m) {
    json o = json::object();
    for (auto& [k, v] : m) o[k] = FieldCodec<V>::Encode(v);
    return o;
  }
  static void Decode(const json& j, std::map<std::string, V>& out, RefResolver& r) {
    if (!j.is_object()) throw FieldError("expected an object, got " + JsonKindName(j));
    std::map<std::string, V> tmp;
    for (auto& [k, v] : j.items()) {
      try {
        FieldCodec<V>::Decode(v, tmp[k], r);
      } catch (const FieldError& e) {
        throw FieldError(k + ": " + e.what());
      }
    }
    out = std::move(tmp);
  }
};

// ---- object references ----------------------------------------------------------------

namespace detail {
template <class T>
GameObject* OwnerObject(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    return p->gameObject();
  else
    return p;
}
template <class T>
T* PickFrom(GameObject* o) {
  if (!o) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return o;
  else {
    T* t = o->GetComponent<T>();
    if (!t) throw FieldError("object \"" + o->name + "\" has no component " + std::string(T::kTypeName));
    return t;
  }
}
json EncodeObjectId(const GameObject* o);
}  // namespace detail

template <class T>
struct FieldCodec<Handle<T>> {
  static json Encode(const Handle<T>& h) { return detail::EncodeObjectId(detail::OwnerObject(h.Get())); }
  static void Decode(const json& j, Handle<T>& out, RefResolver& r) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    // Paths resolve once the whole tree exists; the slot is filled then.
    r.Defer([&out, j, &r] { out = detail::PickFrom<T>(r.ResolveObject(j)); });
  }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static json Encode(T* p) { return detail::EncodeObjectId(detail::OwnerObject(p)); }
  static void Decode(const json& j, T*& out, RefResolver& r) {
    out = j.is_null() ? nullptr : detail::PickFrom<T>(r.ResolveObject(j));
  }
};

// A template (prefab) named by its content name; instantiated on demand.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};
template <>
struct FieldCodec<TemplateRef> {
  static json Encode(const TemplateRef& t) { return t.empty() ? json(nullptr) : json(t.name); }
  static void Decode(const json& j, TemplateRef& out, RefResolver&) {
    if (j.is_null()) {
      out.name.clear();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a template name, got " + JsonKindName(j));
    out.name = j.get<std::string>();
  }
};

// ---- the description ------------------------------------------------------------------

namespace detail {
// A member pointer (of data or of a function), or nothing for a capture-less getter, kept
// as bytes beside the one function that knows its type. It stands where std::function
// stood: a description holds about a thousand of these, and std::function instantiated a
// handler and a manager class for each of them in every file that builds the description,
// which was a tenth of the whole build. Here one plain function serves every entry of the
// same class and member type.
template <class Sig>
class Thunk;
template <class R, class... A>
class Thunk<R(A...)> {
 public:
  using Call = R (*)(const unsigned char* target, A... args);
  Thunk() = default;
  template <class Target>
  Thunk(Call call, const Target& target) : call_(call) {
    static_assert(std::is_trivially_copyable_v<Target> && sizeof(Target) <= sizeof(target_),
                  "a described entry is a member pointer");
    std::memcpy(target_, &target, sizeof(Target));
  }
  explicit Thunk(Call call) : call_(call) {}
  R operator()(A... args) const { return call_(target_, std::forward<A>(args)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  Call call_ = nullptr;
  unsigned char target_[2 * sizeof(void*)] = {};
};

template <class P>
P TargetAs(const unsigned char* target) {
  P p;
  std::memcpy(&p, target, sizeof(P));
  return p;
}
}  // namespace detail

struct FieldInfo {
  std::string name;
  detail::Thunk<json(const void* self)> get;
  detail::Thunk<void(void* self, const json& value, RefResolver& refs)> set;
};

struct MethodInfo {
  std::string name;
  size_t arity = 0;
  detail::Thunk<json(void* self, const json& args, RefResolver& refs)> call;
};

struct MessageInfo {
  std::string name;
  detail::Thunk<void(Component& self, int32_t arg)> invoke;
};

class TypeInfo {
 public:
  template <class T>
  static TypeInfo Build(std::string_view name, const TypeInfo* base);

  std::string_view name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  bool IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base_)
      if (t->name_ == typeName) return true;
    return false;
  }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
  const MessageInfo* FindMessage(std::string_view message) const;
  const std::vector<MethodInfo>& methods() const { return methods_; }
  bool IsComponent() const { return create_ != nullptr; }
  std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
  void* Self(Component& c) const { return self_(c); }

  // All fields as one JSON object.
  json GetAll(const void* self) const;
  // Sets the fields present in `values`; unknown names are errors naming the field.
  void SetFrom(void* self, const json& values, RefResolver& refs) const;

 private:
  template <class T>
  friend class TypeBuilder;
  std::string name_;
  const TypeInfo* base_ = nullptr;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<MessageInfo> messages_;
  std::unique_ptr<Component> (*create_)() = nullptr;
  void* (*self_)(Component&) = nullptr;
};

namespace detail {
template <class Tuple, size_t... I>
Tuple DecodeArgs(const json& args, RefResolver& r, std::index_sequence<I...>) {
  Tuple t{};
  auto one = [&](auto& slot, size_t i) {
    try {
      FieldCodec<std::decay_t<decltype(slot)>>::Decode(args[i], slot, r);
    } catch (const FieldError& e) {
      throw FieldError("argument " + std::to_string(i) + ": " + e.what());
    }
  };
  (one(std::get<I>(t), I), ...);
  (void)one;  // unused for operations without arguments
  (void)args;
  (void)r;
  return t;
}
void CheckArity(const json& args, size_t arity);

// The functions behind the thunks, one per described class and member type (not per entry).
template <class T, class M>
json GetMember(const unsigned char* target, const void* self) {
  return FieldCodec<M>::Encode(static_cast<const T*>(self)->*TargetAs<M T::*>(target));
}
template <class T, class M>
void SetMember(const unsigned char* target, void* self, const json& value, RefResolver& r) {
  FieldCodec<M>::Decode(value, static_cast<T*>(self)->*TargetAs<M T::*>(target), r);
}
template <class T, class Get>
json GetProperty(const unsigned char*, const void* self) {
  const T& obj = *static_cast<const T*>(self);
  using R = std::decay_t<decltype(Get{}(obj))>;
  return FieldCodec<R>::Encode(Get{}(obj));
}
template <class T, class Fn, class R, class... Args>
json CallMethod(const unsigned char* target, void* self, const json& args, RefResolver& r) {
  CheckArity(args, sizeof...(Args));
  using Tuple = std::tuple<std::decay_t<Args>...>;
  Tuple t = DecodeArgs<Tuple>(args, r, std::index_sequence_for<Args...>{});
  T& obj = *static_cast<T*>(self);
  const Fn fn = TargetAs<Fn>(target);
  if constexpr (std::is_void_v<R>) {
    std::apply([&](auto&... a) { (obj.*fn)(a...); }, t);
    return nullptr;
  } else {
    return FieldCodec<std::decay_t<R>>::Encode(std::apply([&](auto&... a) -> R { return (obj.*fn)(a...); }, t));
  }
}
template <class T>
void InvokeMessage(const unsigned char* target, Component& c, int32_t arg) {
  (static_cast<T&>(c).*TargetAs<void (T::*)(int32_t)>(target))(arg);
}
template <class T>
void InvokeBareMessage(const unsigned char* target, Component& c, int32_t) {
  (static_cast<T&>(c).*TargetAs<void (T::*)()>(target))();
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    M T::*const own = member;  // a base's field, reached from the described class
    info_.fields_.push_back(FieldInfo{std::move(name), {&detail::GetMember<T, M>, own},
                                      {&detail::SetMember<T, M>, own}});
    return *this;
  }

  // A computed field: get-only. The getter captures nothing (it is remade at each read).
  template <class Get>
  TypeBuilder& Property(std::string name, Get) {
    static_assert(std::is_empty_v<Get> && std::is_default_constructible_v<Get>,
                  "a property's getter is a lambda that captures nothing");
    FieldInfo f;
    f.name = std::move(name);
    f.get = decltype(f.get)(&detail::GetProperty<T, Get>);
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  template <class C, class R, class... Args>
  TypeBuilder& Method(std::string name, R (C::*fn)(Args...)) {
    using Fn = R (T::*)(Args...);
    return AddMethod(std::move(name), sizeof...(Args), &detail::CallMethod<T, Fn, R, Args...>, Fn{fn});
  }
  template <class C, class R, class... Args>
  TypeBuilder& Method(std::string name, R (C::*fn)(Args...) const) {
    using Fn = R (T::*)(Args...) const;
    return AddMethod(std::move(name), sizeof...(Args), &detail::CallMethod<T, Fn, R, Args...>, Fn{fn});
  }

  template <class C>
  TypeBuilder& Message(std::string name, void (C::*fn)(int32_t)) {
    const auto own = static_cast<void (T::*)(int32_t)>(fn);
    info_.messages_.push_back(MessageInfo{std::move(name), {&detail::InvokeMessage<T>, own}});
    return *this;
  }
  template <class C>
  TypeBuilder& Message(std::string name, void (C::*fn)()) {
    const auto own = static_cast<void (T::*)()>(fn);
    info_.messages_.push_back(MessageInfo{std::move(name), {&detail::InvokeBareMessage<T>, own}});
    return *this;
  }

 private:
  template <class Fn>
  TypeBuilder& AddMethod(std::string name, size_t arity, decltype(MethodInfo::call)::Call call, Fn fn) {
    info_.methods_.push_back(MethodInfo{std::move(name), arity, {call, fn}});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
TypeInfo TypeInfo::Build(std::string_view name, const TypeInfo* base) {
  TypeInfo info;
  info.name_ = std::string(name);
  info.base_ = base;
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info.self_ = [](Component& c) -> void* { return static_cast<T*>(&c); };
  }
  if constexpr (Describable<T>) {
    TypeBuilder<T> b(info);
    T::Describe(b);
  }
  return info;
}

// Records (table rows, nested values) described the same way decode as JSON objects with
// strict field names.
template <class T>
  requires(Describable<T> && !std::is_base_of_v<Component, T>)
struct FieldCodec<T> {
  static const TypeInfo& Info() {
    static const TypeInfo info = TypeInfo::Build<T>(T::kRecordName, nullptr);
    return info;
  }
  static json Encode(const T& v) { return Info().GetAll(&v); }
  // Decodes in place: references inside the record are filled later, into `out` itself.
  static void Decode(const json& j, T& out, RefResolver& r) {
    out = T{};
    Info().SetFrom(&out, j, r);
  }
};

// The registry of component types that content may name.
class TypeRegistry {
 public:
  template <class T>
  static void Register() {
    Add(T::StaticTypeInfo());
  }
  static void Add(const TypeInfo& info);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// Builds the static description of a component class. Base is the described base class, or
// `::engine::Component` for a direct component.
#define BW_COMPONENT(Class, Base)                                                          \
 public:                                                                                   \
  static constexpr std::string_view kTypeName = #Class;                                    \
  static const ::engine::TypeInfo& StaticTypeInfo() {                                      \
    static const ::engine::TypeInfo info =                                                 \
        ::engine::TypeInfo::Build<Class>(#Class, ::engine::detail::BaseInfo<Base>());      \
    return info;                                                                           \
  }                                                                                        \
  const ::engine::TypeInfo& GetTypeInfo() const override { return StaticTypeInfo(); }      \
  bool HandlesTriggers2D() const override {                                                \
    using Unhandled = void (::engine::Component::*)(::engine::Collider2D&);                \
    return !std::is_same_v<decltype(&Class::OnTriggerEnter2D), Unhandled> ||               \
           !std::is_same_v<decltype(&Class::OnTriggerExit2D), Unhandled>;                  \
  }                                                                                        \
  uint8_t FramePasses() const override {                                                   \
    /* A subclass without its own BW_COMPONENT may override what this class does not. */   \
    if (typeid(*this) != typeid(Class)) return kUpdatePass | kLateUpdatePass;              \
    using Idle = void (::engine::Component::*)();                                          \
    return static_cast<uint8_t>(                                                           \
        (std::is_same_v<decltype(&Class::Update), Idle> ? 0 : kUpdatePass) |               \
        (std::is_same_v<decltype(&Class::LateUpdate), Idle> ? 0 : kLateUpdatePass));       \
  }                                                                                        \
                                                                                           \
 private:

namespace detail {
template <class B>
const TypeInfo* BaseInfo() {
  if constexpr (std::is_same_v<B, Component>)
    return nullptr;
  else
    return &B::StaticTypeInfo();
}
}  // namespace detail

}  // namespace engine
