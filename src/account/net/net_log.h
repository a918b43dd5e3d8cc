#pragma once
// Where the envelope code writes its lines. The game points this at its engine log (with
// the framework's debug-log switch); the service at its own log. By default lines go to
// standard error and debug lines are dropped.
#include <functional>
#include <string_view>

namespace Net {

enum class NetLogLevel { Info, Error, Debug };

class NetLog {
 public:
  using Sink = std::function<void(NetLogLevel, std::string_view)>;
  static void SetSink(Sink sink);
  // The debug-log switch: debug lines are only built and written while it is on.
  static void SetDebug(bool on);
  static bool IsDebug();

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Debug(std::string_view text);
};

}  // namespace Net
