#pragma once
// SdkAction: the eleven callback types through which the native side (or a proxy) calls the
// game, one per bridge operation, with that operation's arguments.
//
// A callback is a shared handle to one function: copies of a callback compare equal, two
// callbacks made from separate functions never do. That identity is what removeAction matches
// ("the first equal entry"), so keep the callback you added to remove it later.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace sdk::bridge {

// Tag tells apart two callback types of the same signature (GetFloatAction, GetDoubleAction).
template <class Sig, class Tag = void>
class Callback;

template <class R, class... Args, class Tag>
class Callback<R(Args...), Tag> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): null like the design's
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
           std::is_invocable_r_v<R, F&, Args...>)
      Callback(F f)  // NOLINT(google-explicit-constructor): lambdas convert
      : fn_(std::make_shared<std::function<R(Args...)>>(std::move(f))) {}

  explicit operator bool() const { return fn_ != nullptr; }
  R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }
  bool operator==(const Callback& other) const { return fn_ == other.fn_; }

 private:
  std::shared_ptr<const std::function<R(Args...)>> fn_;
};

// The object argument of Set and the result of GetObject: empty for null, else an int32_t,
// int64_t, float, double, bool, std::string, or a platform object (a Java handle on Android).
using SdkObject = std::any;

struct SdkAction {
  SdkAction() = delete;

  using OnAction = Callback<void(const std::string& key, int32_t intValue,
                                 const std::string& strValue)>;
  using DoAction = Callback<void(const std::string& key, int32_t intValue, bool boolValue,
                                 const std::string& strValue)>;
  using IsAction = Callback<std::optional<bool>(const std::string& key, int32_t intValue,
                                                const std::string& strValue)>;
  using JumpAction = Callback<std::optional<bool>(const std::string& key,
                                                  const std::string& strValue, int32_t intValue)>;
  using SetAction = Callback<void(const std::string& key, int32_t intValue, bool boolValue,
                                  const std::string& strValue, const SdkObject& anyObject)>;
  using GetIntAction = Callback<std::optional<int32_t>(const std::string& key, int32_t intValue,
                                                       const std::string& strValue)>;
  // nullopt stands for null: no value.
  using GetStringAction = Callback<std::optional<std::string>(
      const std::string& key, int32_t intValue, const std::string& strValue)>;
  using GetLongAction = Callback<std::optional<int64_t>(const std::string& key, int32_t intValue,
                                                        const std::string& strValue)>;
  using GetFloatAction = Callback<std::optional<float>(const std::string& key, int32_t intValue,
                                                       const std::string& strValue)>;
  // Single precision, as the native side answers it; the receiver widens it to double.
  struct DoubleTag {};
  using GetDoubleAction = Callback<std::optional<float>(const std::string& key, int32_t intValue,
                                                        const std::string& strValue),
                                   DoubleTag>;
  // An empty SdkObject is null.
  using GetObjectAction = Callback<SdkObject(const std::string& key, int32_t intValue,
                                             const std::string& strValue)>;
};

// The iOS hooks every bridge of this build accepts and ignores.
using IosPredicate = std::function<bool()>;
using IosIntCallback = std::function<void(int32_t)>;
using IosCallback = std::function<void()>;
using IosStringCallback = std::function<void(const std::string&)>;

}  // namespace sdk::bridge
