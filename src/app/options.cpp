/*
 * Turns the command-line words into an Options value in one pass from left to right. The first bad
 * word ends the pass with a message in the error string, and rules that involve two options are
 * checked only after the loop, so their order on the command line does not matter.
 */
#include "app/options.h"

#include <charconv>

namespace app {
namespace {
// Accepts the text only if the whole of it is one number that fits T: an empty string, a leading
// space or plus sign, "12x" and, for uint32_t, "-1" or "4294967296" all fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string UsageText() {
  return "usage: bramblewatch [options]\n"
         "  --drive            answer JSON requests on standard input (headless unless --window)\n"
         "  --window           with --drive: show the window as well\n"
         "  --autoplay LEVEL   let the bot play level LEVEL (1-based) headless and print the result\n"
         "  --idle             with --autoplay: the bot only waits\n"
         "  --seed N           seed of the game's random generator\n"
         "  --data-dir DIR     where the preference store and the log live\n"
         "  --scene NAME       start in the named scene\n"
         "  --fullscreen       start in fullscreen\n"
         "  --help             this text\n";
}

// Never clears the error string, so pass it in empty and test it afterwards; on an error the
// returned options are only partly filled. A repeated option keeps its last value.
Options ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the index on so the loop does not read the value as an option. The next word is taken
    // whatever it looks like: "--scene --drive" names a scene "--drive".
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--drive") {
      o.drive = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--idle") {
      o.idle = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      uint32_t seed = 0;
      if (!v) return o;
      if (!ParseNumber(*v, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        return o;
      }
      o.seed = seed;
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return o;
      // An empty folder name would quietly mean the default store, the player's own.
      if (v->empty()) {
        error = "--data-dir needs a folder name, not \"\"";
        return o;
      }
      o.dataDir = *v;
    } else if (a == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return o;
      o.scene = *v;
    } else if (a == "--autoplay") {
      const std::string* v = value("--autoplay");
      int32_t level = 0;
      if (!v) return o;
      if (!ParseNumber(*v, level) || level < 1) {
        error = "--autoplay needs a level number from 1, not \"" + *v + "\"";
        return o;
      }
      o.autoplayLevel = level;
    } else {
      error = "unknown option \"" + a + "\"";
      return o;
    }
  }
  // If both pairing rules are broken, the second message replaces the first.
  if (o.idle && !o.autoplayLevel) error = "--idle only goes with --autoplay";
  if (o.window && !o.drive) error = "--window only goes with --drive (the game opens its window anyway)";
  return o;
}

}  // namespace app
