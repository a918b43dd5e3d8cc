#pragma once
// The engine log: one process-wide line log with three levels, written to standard error
// and (once opened) a log file, and kept in a numbered in-memory history that tests and
// the driver read back. Main thread only, like the rest of the engine.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  int64_t n = 0;  // 0-based line number since process start (or the last Reset)
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appending) the log file; lines logged before stay only in the history.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Standard-error echo; tests and the driver's quiet mode turn it off.
  static void SetEchoToStderr(bool on);

  // History: lines with n >= since, and the number the next line will get.
  static std::vector<LogLine> Since(int64_t since);
  static int64_t NextLine();
  // Drops the history and restarts numbering (tests).
  static void Reset();
};

// Captures every line logged during its lifetime (tests). Nested captures all see the lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Debug;
  std::vector<LogLine> lines_;
};

}  // namespace engine
