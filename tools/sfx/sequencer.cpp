/*
 * Turns text notation into timed notes and renders a song of such notes into one looping buffer.
 * ParseMelody and ParseDrums walk their text with a running step counter and answer notes at
 * absolute steps, without touching audio. RenderSong converts steps to sample positions, renders
 * the notes into a buffer per track, filters and echoes that track as a whole, then adds it to the
 * master.
 */
#include "sfx/sequencer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sfx {
namespace {

// "C#5" -> 73; nullopt when the token is not a pitch.
std::optional<int> ParsePitch(std::string_view p) {
  if (p.empty()) return std::nullopt;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t at = 1;
  if (at < p.size() && (p[at] == '#' || p[at] == 'b')) {
    // A flat on C or a sharp on B crosses the octave: "Cb4" gives -1 + 60 = 59, the same pitch as
    // "B3".
    semitone += p[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at + 1 != p.size() || !std::isdigit(static_cast<unsigned char>(p[at]))) return std::nullopt;
  const int octave = p[at] - '0';
  return (octave + 1) * 12 + semitone;
}

}  // namespace

std::optional<std::vector<Note>> ParseMelody(std::string_view text, int firstStep, int transpose,
                                             std::string& error) {
  std::vector<Note> notes;
  int step = firstStep;
  size_t at = 0;
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    const size_t colon = token.find(':');
    const std::string_view pitch = token.substr(0, colon);
    int length = 1;
    if (colon != std::string_view::npos) {
      const std::string_view digits = token.substr(colon + 1);
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
      // The digits must be used up entirely, so "C5:" and "C5:2x" are errors.
      if (ec != std::errc() || ptr != digits.data() + digits.size() || length < 1 ||
          length > 4096) {
        error = "bad note length in \"" + std::string(token) + "\"";
        return std::nullopt;
      }
    }
    if (pitch == "r") {
      step += length;
      continue;
    }
    const std::optional<int> midi = ParsePitch(pitch);
    if (!midi) {
      error = "not a note: \"" + std::string(token) + "\"";
      return std::nullopt;
    }
    notes.push_back({step, length, *midi + transpose, 1.0f});
    step += length;
  }
  return notes;
}

std::vector<Note> ParseDrums(std::string_view grid, char hit, int firstStep) {
  std::vector<Note> notes;
  int step = firstStep;
  const int lower = std::tolower(static_cast<unsigned char>(hit));
  for (char c : grid) {
    const auto u = static_cast<unsigned char>(c);
    // Whitespace is layout only and takes up no step, while any other character advances one, hit
    // or not: "k. K" with hit 'k' gives steps 0 and 2, at velocities 0.6 and 1.
    if (std::isspace(u)) continue;
    if (std::tolower(u) == lower) notes.push_back({step, 1, 0, std::isupper(u) ? 1.0f : 0.6f});
    ++step;
  }
  return notes;
}

Buffer RenderSong(const Song& song, int sampleRate, uint64_t seed) {
  const double stepSec = song.StepSeconds();
  Buffer master;
  master.sampleRate = sampleRate;
  master.samples.assign(static_cast<size_t>(std::lround(song.Seconds() * sampleRate)), 0.0f);
  for (const Track& track : song.tracks) {
    Buffer out = master;
    std::fill(out.samples.begin(), out.samples.end(), 0.0f);
    // Seeding by name gives a track noise that does not depend on the order of the tracks or on
    // the others' notes. Renaming a track that uses noise changes its sound.
    Rng rng(seed ^ HashName(track.name));
    // Each start below is rounded from its own product, so rounding errors do not add up: at 112
    // bpm and 44100 Hz step 1 falls at 5906.25 and becomes 5906, yet step 4 is 23625, not 4 *
    // 5906.
    for (const Note& note : track.notes) {
      const double hz = MidiToHz(note.midi);
      // Sample-exact step positions keep every bar the same length.
      const auto start = static_cast<size_t>(std::lround(note.step * stepSec * sampleRate)) %
                         std::max<size_t>(1, out.samples.size());
      // Taken by value: pitch, hold and gain are set for this note and must not leak into the
      // instrument's layer.
      for (Tone tone : track.instrument.layers) {
        if (!track.instrument.fixedPitch) {
          tone.freq *= hz;
          if (tone.freqEnd > 0.0) tone.freqEnd *= hz;
        }
        if (!track.instrument.oneShot) {
          // Notes are held a little short of their length, so repeated notes articulate.
          const double held = note.length * stepSec * 0.85;
          // At 112 bpm a two-step note is held for 0.228 s; an attack and decay of 0.094 s leave a
          // hold of 0.134 s, and the release follows. A note too short for its attack and decay
          // gets no hold.
          tone.env.hold = std::max(0.0, held - tone.env.attack - tone.env.decay);
        }
        tone.gain *= note.velocity;
        MixInto(out, start, RenderTone(tone, sampleRate, rng), 1.0f, true);
      }
    }
    if (track.lowPass > 0.0) LowPass(out, track.lowPass, true);
    if (track.echoSteps > 0)
      Echo(out, track.echoSteps * stepSec, track.echoFeedback, track.echoMix, true);
    for (size_t i = 0; i < out.samples.size(); ++i)
      master.samples[i] += out.samples[i] * track.gain;
  }
  return master;
}

}  // namespace sfx
