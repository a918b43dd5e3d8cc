#pragma once
// SdkLog: the SDK layer's log utility. A line is LogTag followed by the text form of
// every message in order, with no separator (sdk/bridge/log_value.h; null prints as nothing,
// booleans as "True"/"False", numbers in plain decimal form). A line that is not forced is written
// only while the need-log flag sdk::SdkTest::NeedLog is on; with the flag off and no force nothing
// is built. Lines go to the engine log at information, warning or error level. (The design's iOS
// path, handing the line to the native side as Set "PrintLog", does not exist in this desktop
// build.) Main thread only.
//
// Messages are any number of values with a log text form; a std::vector<LogValue> stands for its
// items. As in the design's overloads, a leading bool is always the force flag:
// Log(true, "x") is a forced line "VUvuvur:x", and a bool to be printed must not come first.
#include <string>
#include <string_view>

#include "engine/log.h"
#include "sdk/bridge/log_value.h"

namespace sdk::bridge {

class SdkLog {
 public:
  SdkLog() = delete;

  static constexpr std::string_view LogTag = "VUvuvur:";

  template <class... Ts>
  static void Log(const Ts&... messages) {
    Write(engine::LogLevel::Info, false, messages...);
  }
  template <class... Ts>
  static void Log(bool isForceLog, const Ts&... messages) {
    Write(engine::LogLevel::Info, isForceLog, messages...);
  }
  template <class... Ts>
  static void LogWarning(const Ts&... messages) {
    Write(engine::LogLevel::Warning, false, messages...);
  }
  template <class... Ts>
  static void LogWarning(bool isForceLog, const Ts&... messages) {
    Write(engine::LogLevel::Warning, isForceLog, messages...);
  }
  template <class... Ts>
  static void LogError(const Ts&... messages) {
    Write(engine::LogLevel::Error, false, messages...);
  }
  template <class... Ts>
  static void LogError(bool isForceLog, const Ts&... messages) {
    Write(engine::LogLevel::Error, isForceLog, messages...);
  }

  // The line: LogTag followed by the text form of every message, no separator.
  template <class... Ts>
  static std::string makeMsg(const Ts&... messages) {
    std::string line(LogTag);
    ForEachLogValue([&line](const LogValue& v) { line += v.ToString(); }, messages...);
    return line;
  }

 private:
  // The gate: a forced line, or the need-log flag on.
  static bool IsOn(bool isForceLog);
  static void WriteLine(engine::LogLevel level, std::string_view line);

  template <class... Ts>
  static void Write(engine::LogLevel level, bool isForceLog, const Ts&... messages) {
    if (!IsOn(isForceLog)) return;
    WriteLine(level, makeMsg(messages...));
  }
};

}  // namespace sdk::bridge
