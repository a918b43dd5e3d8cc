#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool drive = false;     // --drive: the line protocol on stdin/stdout
  bool window = false;    // --window: with --drive, also open the window
  std::optional<uint32_t> seed;
  std::string dataDir;    // --data-dir DIR
  std::optional<int32_t> autoplayLevel;  // --autoplay LEVEL
  bool idle = false;      // --idle: the bot only waits
  bool fullscreen = false;
  std::string scene;      // --scene NAME: start in this scene instead of the first one
  bool help = false;
};

// Parses argv (without the program name). Returns an error text in `error` when the
// arguments are wrong.
Options ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
