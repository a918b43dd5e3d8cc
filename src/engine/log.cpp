/*
 * Sends each line from Debug::Write to standard error, the open log file, the live LogCaptures and
 * a bounded history. All of them hang off one process-wide state that has no locking. Lines are
 * numbered as they are written, so a reader can note NextLine, let some work run, and then ask
 * Since for what was logged in between.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace engine {
namespace {

// The history is bounded so a long headless run cannot grow without limit; the driver reads
// it incrementally with "since", so old lines are rarely wanted.
constexpr size_t kHistoryLimit = 20000;

struct LogState {
  std::deque<LogLine> history;
  int64_t next = 0;
  std::FILE* file = nullptr;
  bool echo = true;
  // Not owned: each LogCapture adds itself when constructed and removes itself when destroyed.
  std::vector<LogCapture*> captures;
};

LogState& TheLogState() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& s = TheLogState();
  LogLine line{s.next++, level, std::string(text)};
  const std::string_view name = LogLevelName(level);
  if (s.echo) {
    // A string_view need not end in a null character, so the explicit lengths bound what is
    // printed.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    // Flushed per line, so lines already logged are in the file even if the process then crashes.
    std::fflush(s.file);
  }
  // Captures take their copies first, because the next step moves the text out of the line.
  for (LogCapture* c : s.captures) c->lines_.push_back(line);
  s.history.push_back(std::move(line));
  // Dropping a line does not renumber the rest: after 20001 lines from a fresh start, the history
  // begins at n = 1.
  if (s.history.size() > kHistoryLimit) s.history.pop_front();
}

bool Debug::OpenFile(const std::string& path) {
  // The old file is closed first, so a failed open leaves no log file, and logging goes on without
  // one.
  CloseFile();
  TheLogState().file = std::fopen(path.c_str(), "a");
  return TheLogState().file != nullptr;
}

void Debug::CloseFile() {
  if (TheLogState().file) std::fclose(TheLogState().file);
  TheLogState().file = nullptr;
}

void Debug::SetEchoToStderr(bool on) { TheLogState().echo = on; }

std::vector<LogLine> Debug::Since(int64_t since) {
  std::vector<LogLine> out;
  for (const LogLine& l : TheLogState().history)
    if (l.n >= since) out.push_back(l);
  return out;
}

int64_t Debug::NextLine() { return TheLogState().next; }

void Debug::Reset() {
  // The file, the echo switch and the captures stay as they are, but numbers taken from NextLine
  // before this no longer apply.
  TheLogState().history.clear();
  TheLogState().next = 0;
}

LogCapture::LogCapture() { TheLogState().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& c = TheLogState().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  // Looks within one line at a time, so a fragment split across two logged lines is not found.
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
