// bw_sfx: writes the game's clips as <name>.wav into a folder, and an index.txt listing them
// (the build's stamp that the folder is complete).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "sfx/clips.h"
#include "sfx/wav.h"

namespace {

constexpr const char* kUsage =
    "usage: bw_sfx --out DIR [--rate 44100|22050] [--seed N] [--only NAME[,NAME...]] "
    "[--verbose]\n"
    "       bw_sfx --list\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "bw_sfx: %s\n", message.c_str());
  return 2;
}

// Accepts the text only when all of it is a number that fits T: for "22050x" from_chars succeeds
// but stops at the x, so the pointer check refuses it. With an unsigned T, as for the seed, a
// minus sign is refused too.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Cuts at the commas. "a,b" gives two names and a trailing comma adds none, but "a,,b" gives an
// empty name in the middle, which main then looks up like the others.
std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    names.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  int rate = 44100;
  uint64_t seed = sfx::kDefaultSeed;
  std::vector<std::string> only;
  bool list = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but stands last fails its test below and ends in the final
    // else, so argv is never read past its end.
    const bool hasValue = i + 1 < argc;
    if (arg == "--list") {
      list = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--rate" && hasValue) {
      // `++i` has already moved on to the value, so argv[i] in the message is the rejected text,
      // not the option.
      if (!ParseNumber(argv[++i], rate) || !sfx::IsSupportedRate(rate))
        return Fail(std::string("--rate wants 44100 or 22050, not \"") + argv[i] + "\"");
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], seed))
        return Fail(std::string("--seed wants a whole number, not \"") + argv[i] + "\"");
    } else if (arg == "--only" && hasValue) {
      only = SplitNames(argv[++i]);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown or incomplete option \"" + std::string(arg) + "\"");
    }
  }
  // Handled before the folder check, so --list works without --out.
  if (list) {
    for (const sfx::ClipInfo& c : sfx::Clips())
      std::printf("%s %.3f%s\n", c.name.c_str(), c.seconds, c.loop ? " loop" : "");
    return 0;
  }
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return Fail("no output folder (--out DIR)");
  }
  // The requested names are checked before the folder is created, so a misspelt one leaves the
  // disk untouched.
  for (const std::string& name : only)
    if (!sfx::FindClip(name)) return Fail("no clip named \"" + name + "\" (see --list)");
  // A set, so a name given twice is written once; an empty set selects all clips.
  const std::set<std::string> wanted(only.begin(), only.end());

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return Fail("cannot create " + out.string() + ": " + ec.message());

  std::string index;
  int written = 0;
  for (const sfx::ClipInfo& c : sfx::Clips()) {
    if (!wanted.empty() && !wanted.count(c.name)) continue;
    std::string error;
    const auto buffer = sfx::RenderClip(c.name, rate, seed, error);
    if (!buffer) return Fail(error);
    const std::filesystem::path file = out / (c.name + ".wav");
    if (!sfx::WriteWav(file, *buffer, error)) return Fail(error);
    if (verbose)
      std::printf("%-14s %6.2f s  peak %.2f  rms %.3f\n", c.name.c_str(), buffer->Seconds(),
                  sfx::Peak(*buffer), sfx::Rms(*buffer));
    // Grows only after the clip's file was written, so the index lists exactly the clips of this
    // run.
    index += c.name + (c.loop ? " loop\n" : "\n");
    ++written;
  }
  // The index goes last: its presence says every clip before it was written.
  std::ofstream stamp(out / "index.txt", std::ios::trunc);
  stamp << index;
  // The stream buffers its text, so a write error may show only at the flush.
  if (!stamp.flush()) return Fail("cannot write " + (out / "index.txt").string());
  std::printf("bw_sfx: wrote %d clips to %s\n", written, out.string().c_str());
  return 0;
}
