/*
 * Joins the effect recipes and the songs into one list of named clips and renders any of them to
 * samples. Lookups read a table built once, on first use. Rendering searches the music first and
 * then the effects, and reports failure through the error text and an empty result.
 */
#include "sfx/clips.h"

#include <exception>

#include "sfx/effects.h"
#include "sfx/songs.h"

namespace sfx {
namespace {

constexpr double kMusicPeak = 0.7;  // the music sits under the effects

// Holds a function rather than a finished song, so the notes are composed on demand.
struct MusicEntry {
  const char* name;
  Song (*song)();
};

constexpr MusicEntry kMusic[] = {{"music_menu", MenuSong}, {"music_battle", BattleSong}};

}  // namespace

const std::vector<ClipInfo>& Clips() {
  // Built on the first call and kept, so the pointers FindClip returns stay valid. Each song is
  // composed here just to learn its length.
  static const std::vector<ClipInfo> clips = [] {
    std::vector<ClipInfo> all;
    for (const EffectRecipe& r : EffectRecipes()) all.push_back({r.name, r.seconds, r.peak, false});
    for (const MusicEntry& m : kMusic)
      all.push_back({m.name, m.song().Seconds(), kMusicPeak, true});
    return all;
  }();
  return clips;
}

const ClipInfo* FindClip(std::string_view name) {
  for (const ClipInfo& c : Clips())
    if (c.name == name) return &c;
  return nullptr;
}

bool IsSupportedRate(int sampleRate) {
  return sampleRate == 44100 || sampleRate == 22050;
}

std::optional<Buffer> RenderClip(std::string_view name, int sampleRate, uint64_t seed,
                                 std::string& error) {
  if (!IsSupportedRate(sampleRate)) {
    error = "unsupported sample rate " + std::to_string(sampleRate) + " (44100 or 22050)";
    return std::nullopt;
  }
  // Each clip has its own noise, so adding or changing one leaves the others as they were.
  const uint64_t clipSeed = seed ^ HashName(name);
  // Exceptions from composing or drawing stop here and become error text.
  try {
    for (const MusicEntry& m : kMusic) {
      if (name != m.name) continue;
      Buffer out = RenderSong(m.song(), sampleRate, clipSeed);
      Normalize(out, kMusicPeak);  // a plain gain keeps the loop seamless; no fades here
      return out;
    }
    for (const EffectRecipe& r : EffectRecipes()) {
      if (name != r.name) continue;
      Buffer out(sampleRate, r.seconds);
      Rng rng(clipSeed);
      r.draw(out, rng);
      FadeEdges(out, 0.001, 0.01);
      // Comes after the fades, which could lower the loudest sample; this way the clip still ends
      // at the recipe's peak.
      Normalize(out, r.peak);
      return out;
    }
  } catch (const std::exception& e) {
    error = "cannot render \"" + std::string(name) + "\": " + e.what();
    return std::nullopt;
  }
  error = "no clip named \"" + std::string(name) + "\"";
  return std::nullopt;
}

}  // namespace sfx
