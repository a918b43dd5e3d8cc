/*
 * Composes two songs as data: tracks of notes, each with an instrument, a gain and optional
 * effects. Both songs read the same melody and chord strings, moved by a number of semitones;
 * OverChords spreads a small pattern over the chords and DrumPart repeats a bar of hits. The
 * instrument builders only describe tones, which RenderSong later tunes to the notes, so no sound
 * is made here.
 */
#include "sfx/songs.h"

#include <stdexcept>
#include <string>

namespace sfx {
namespace {

// The tune, the chord table and the drum parts are written for 16 * 16 = 256 steps, so changing
// either number means rewriting them. kChords has two entries per bar, and an entry left out would
// reach ParseChord as a null pointer.
constexpr int kBars = 16;
constexpr int kStepsPerBar = 16;

// The tune, one bar a line: a bouncy verse on C, Am, F, G, then a climbing second half that
// leans on G at the end so the loop falls back into its first bar.
constexpr const char* kMelody =
    "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 "
    "A5:2 G5:2 E5:2 C5:2 E5:4 r:4 "
    "F5:2 A5:2 C6:2 A5:2 G5:2 F5:2 E5:2 F5:2 "
    "G5:6 D5:2 B4:4 r:4 "
    "E5:2 G5:2 C6:4 D6:2 C6:2 B5:2 G5:2 "
    "A5:4 C6:2 A5:2 G5:4 E5:4 "
    "F5:2 E5:2 D5:2 F5:2 B4:2 D5:2 G5:4 "
    "C5:2 E5:2 G5:2 E5:2 C5:6 r:2 "
    "A5:4 A5:2 C6:2 F5:4 A5:4 "
    "G5:2 F5:2 G5:2 B5:2 D6:8 "
    "E5:4 G5:2 B5:2 E6:4 D6:4 "
    "C6:4 B5:2 A5:2 E5:8 "
    "D5:2 F5:2 A5:2 D6:2 C6:2 A5:2 F5:4 "
    "G5:4 B5:2 D6:2 B5:4 G5:4 "
    "A5:2 G5:2 F5:2 E5:2 F5:4 A5:4 "
    "G5:2 A5:2 B5:2 G5:2 F5:2 D5:2 B4:2 D5:2";

// One chord per half bar.
constexpr const char* kChords[kBars * 2] = {
    "C", "C", "Am", "Am", "F",  "F",  "G",  "G",  "C",  "C",  "Am", "Am", "Dm", "G", "C", "C",
    "F", "F", "G",  "G",  "Em", "Em", "Am", "Am", "Dm", "Dm", "G",  "G",  "F",  "F", "G", "G"};

struct Chord {
  int root;  // semitone above C
  bool minor;
};

// Reads a capital A to G with an optional m: "Am" gives root 9, minor. Nothing else is understood:
// a sharp would be dropped and the chord read as plain major.
Chord ParseChord(std::string_view name) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};
  return {kSemitone[name[0] - 'A'], name.size() > 1 && name[1] == 'm'};
}

std::vector<Note> Melody(int transpose) {
  std::string error;
  auto notes = ParseMelody(kMelody, 0, transpose, error);
  // The tune is part of the program: a typo in it is a bug, caught by the tests.
  if (!notes) throw std::logic_error("music: " + error);
  return *notes;
}

// Notes of a pattern over every half bar: `offsets` are (step, chord tone, length), where a
// chord tone counts 0 root, 1 third, 2 fifth, 3 octave, and so on up.
struct Hit {
  int step;
  int tone;
  int length;
};

// Places the pattern on each of the 32 half bars, 8 steps apart. With base 36, no transposition,
// the third entry (Am) and the hit {4, 2, 2}, the step is 2 * 8 + 4 = 20 and the pitch 36 + 9 + 7
// = 52. Chord tone 3 gives 12 * 1 + triad[0], the root an octave up.
std::vector<Note> OverChords(int baseMidi, int transpose, const std::vector<Hit>& pattern,
                             float velocity) {
  std::vector<Note> notes;
  for (int half = 0; half < kBars * 2; ++half) {
    const Chord c = ParseChord(kChords[half]);
    const int triad[3] = {0, c.minor ? 3 : 4, 7};
    for (const Hit& h : pattern) {
      const int midi = baseMidi + c.root + transpose + 12 * (h.tone / 3) + triad[h.tone % 3];
      notes.push_back({half * 8 + h.step, h.length, midi, velocity});
    }
  }
  return notes;
}

// A drum part: the same bar fifteen times and a fill to close the loop.
std::vector<Note> DrumPart(const std::string& bar, const std::string& fill, char hit) {
  // Both strings need 16 characters, as ParseDrums counts steps by character: a short bar would
  // pull the later bars forward.
  std::string grid;
  for (int i = 0; i < kBars - 1; ++i) grid += bar;
  grid += fill;
  return ParseDrums(grid, hit);
}

// Hold stays 0 because RenderSong works it out from each note's length. One-shot instruments skip
// that step and take their envelopes from Pluck.
Envelope Adsr(double attack, double decay, double sustain, double release) {
  Envelope e;
  e.attack = attack;
  e.decay = decay;
  e.sustain = sustain;
  e.hold = 0.0;
  e.release = release;
  return e;
}

// The ratio is stored in `freq` and multiplied by the note's pitch in RenderSong; for the
// fixed-pitch drums the same field already holds hertz.
Tone Layer(Wave wave, double ratio, const Envelope& env, double gain) {
  Tone t;
  t.wave = wave;
  t.freq = ratio;
  t.env = env;
  t.gain = gain;
  return t;
}

Instrument Flute() {
  const Envelope e = Adsr(0.014, 0.08, 0.7, 0.09);
  Tone body = Layer(Wave::Triangle, 1.0, e, 0.75);
  body.vibratoHz = 5.2;
  body.vibratoDepth = 0.004;
  body.vibratoDelay = 0.18;
  Tone air = Layer(Wave::Sine, 2.0, e, 0.15);
  Tone edge = Layer(Wave::Square, 1.0, e, 0.07);
  edge.duty = 0.125;
  edge.lowPass = 2500;
  return {{body, air, edge}, false, false};
}

Instrument Chip() {
  const Envelope e = Adsr(0.005, 0.07, 0.6, 0.07);
  Tone sq = Layer(Wave::Square, 1.0, e, 0.35);
  sq.duty = 0.25;
  sq.lowPass = 3500;
  sq.vibratoHz = 5.8;
  sq.vibratoDepth = 0.003;
  sq.vibratoDelay = 0.15;
  return {{sq, Layer(Wave::Triangle, 1.0, e, 0.45)}, false, false};
}

// One-shot: `length`, in seconds, decides how long a note rings, and the note's own length in
// steps has no effect.
Instrument Marimba(double length) {
  return {{Layer(Wave::Sine, 1.0, Pluck(0.002, length), 0.8),
           Layer(Wave::Sine, 4.0, Pluck(0.001, 0.05), 0.2)},
          false,
          true};
}

Instrument Bass() {
  const Envelope e = Adsr(0.006, 0.1, 0.6, 0.05);
  return {{Layer(Wave::Triangle, 1.0, e, 0.8), Layer(Wave::Sine, 1.0, e, 0.4)}, false, false};
}

Instrument Pad() {
  const Envelope e = Adsr(0.25, 0.3, 0.8, 0.3);
  Tone a = Layer(Wave::Saw, 1.0, e, 0.15);
  a.lowPass = 1100;
  Tone b = a;
  // At C3, 130.8 Hz, the second saw is 0.8 Hz sharp, so the pair swells a little less than once a
  // second.
  b.freq = 1.006;  // a slow beat between the two for width
  return {{a, b}, false, false};
}

Tone Drum(Wave wave, double freq, double freqEnd, const Envelope& env, double gain) {
  Tone t = Layer(wave, freq, env, gain);
  t.freqEnd = freqEnd;
  return t;
}

Instrument Kick() {
  Tone click = Drum(Wave::Noise, 0, 0, Pluck(0.0005, 0.006), 0.2);
  click.highPass = 3000;
  return {{Drum(Wave::Sine, 150, 48, Pluck(0.002, 0.2), 1.0), click}, true, true};
}

Instrument Snare() {
  Tone rattle = Drum(Wave::Noise, 0, 0, Pluck(0.001, 0.12), 0.5);
  rattle.highPass = 1200;
  rattle.lowPass = 7000;
  return {{rattle, Drum(Wave::Sine, 190, 160, Pluck(0.001, 0.06), 0.3)}, true, true};
}

Instrument Hat(double length) {
  Tone tick = Drum(Wave::Noise, 0, 0, Pluck(0.001, length), 0.3);
  tick.highPass = 7000;
  return {{tick}, true, true};
}

// Leaves echo and low pass at 0, which is off; callers set them on the returned track before
// moving it into the song. The name matters too, as RenderSong seeds the track's noise from it.
Track MakeTrack(std::string name, Instrument instrument, std::vector<Note> notes, float gain) {
  Track t;
  t.name = std::move(name);
  t.instrument = std::move(instrument);
  t.notes = std::move(notes);
  t.gain = gain;
  return t;
}

}  // namespace

Song MenuSong() {
  Song song;
  song.bpm = 112;
  song.steps = kBars * kStepsPerBar;
  Track lead = MakeTrack("lead", Flute(), Melody(0), 0.55f);
  // Three steps at 112 bpm are 0.40 s. Counting the delay in steps keeps the echo on the grid when
  // the tempo changes.
  lead.echoSteps = 3;
  lead.echoFeedback = 0.3;
  lead.echoMix = 0.25;
  song.tracks.push_back(std::move(lead));
  Track arp =
      MakeTrack("arp", Marimba(0.35),
                OverChords(60, 0, {{0, 0, 2}, {2, 1, 2}, {4, 2, 2}, {6, 1, 2}}, 1.0f), 0.2f);
  arp.echoSteps = 3;
  arp.echoFeedback = 0.25;
  arp.echoMix = 0.2;
  song.tracks.push_back(std::move(arp));
  song.tracks.push_back(
      MakeTrack("pad", Pad(), OverChords(48, 0, {{0, 0, 8}, {0, 1, 8}, {0, 2, 8}}, 1.0f), 0.14f));
  Track bass =
      MakeTrack("bass", Bass(), OverChords(36, 0, {{0, 0, 3}, {4, 2, 2}, {6, 3, 2}}, 1.0f), 0.5f);
  bass.lowPass = 900;
  song.tracks.push_back(std::move(bass));
  song.tracks.push_back(
      MakeTrack("kick", Kick(), DrumPart("K.......K.k.....", "K.......K.k.....", 'k'), 0.55f));
  song.tracks.push_back(
      MakeTrack("snare", Snare(), DrumPart("....S.......S...", "....S.......S.ss", 's'), 0.28f));
  song.tracks.push_back(
      MakeTrack("hat", Hat(0.035), DrumPart("..h...h...h...h.", "..h...h...h...h.", 'h'), 0.2f));
  return song;
}

Song BattleSong() {
  constexpr int kUp = 2;  // D major: the same tune, brighter
  Song song;
  song.bpm = 138;
  song.steps = kBars * kStepsPerBar;
  Track lead = MakeTrack("lead", Chip(), Melody(kUp), 0.5f);
  lead.echoSteps = 3;
  lead.echoFeedback = 0.25;
  lead.echoMix = 0.2;
  song.tracks.push_back(std::move(lead));
  song.tracks.push_back(MakeTrack(
      "arp", Marimba(0.18),
      OverChords(
          60, kUp,
          {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 2, 1}, {5, 1, 1}, {6, 0, 1}, {7, 1, 1}},
          1.0f),
      0.16f));
  Track bass =
      MakeTrack("bass", Bass(),
                OverChords(36, kUp, {{0, 0, 2}, {2, 3, 2}, {4, 0, 2}, {6, 2, 2}}, 1.0f), 0.5f);
  bass.lowPass = 1000;
  song.tracks.push_back(std::move(bass));
  song.tracks.push_back(
      MakeTrack("kick", Kick(), DrumPart("K.....k.K.k.....", "K.....k.K.k.K.K.", 'k'), 0.6f));
  song.tracks.push_back(
      MakeTrack("snare", Snare(), DrumPart("....S.......S...", "....S...s.S.SsSS", 's'), 0.3f));
  song.tracks.push_back(
      MakeTrack("hat", Hat(0.03), DrumPart("hhHhhhHhhhHhhhHh", "hhHhhhHhhhHhhhHh", 'h'), 0.14f));
  // The open hat rings for 0.14 s, longer than one step of 0.109 s at 138 bpm, so it overlaps the
  // hat that follows. Its fill has no hit, so the last bar goes without it.
  song.tracks.push_back(MakeTrack("open_hat", Hat(0.14),
                                  DrumPart("..............o.", "................", 'o'), 0.12f));
  return song;
}

}  // namespace sfx
