/*
 * Sends log lines, one at a time under a mutex, to the installed sink, or to standard error while
 * no sink is set. The debug switch is an atomic outside that mutex, so testing it takes no lock.
 */
#include "account/net/net_log.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace Net {
namespace {

std::mutex& NetLogMutex() {
  static std::mutex m;
  return m;
}
NetLog::Sink& NetLogSink() {
  static NetLog::Sink sink;
  return sink;
}
std::atomic<bool> netLogDebug{false};

// The sink runs with this non-recursive mutex held, so it must not log through NetLog or call
// SetSink.
void NetLogWrite(NetLogLevel level, std::string_view text) {
  std::lock_guard lock(NetLogMutex());
  if (NetLogSink()) {
    NetLogSink()(level, text);
  } else {
    std::cerr << text << '\n';
  }
}

}  // namespace

void NetLog::SetSink(Sink sink) {
  std::lock_guard lock(NetLogMutex());
  NetLogSink() = std::move(sink);
}
void NetLog::SetDebug(bool on) { netLogDebug = on; }
bool NetLog::IsDebug() { return netLogDebug; }
void NetLog::Info(std::string_view text) { NetLogWrite(NetLogLevel::Info, text); }
void NetLog::Error(std::string_view text) { NetLogWrite(NetLogLevel::Error, text); }
void NetLog::Debug(std::string_view text) {
  if (netLogDebug) NetLogWrite(NetLogLevel::Debug, text);
}

}  // namespace Net
