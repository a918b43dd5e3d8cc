#pragma once
// A tiny step sequencer for the game's music: tracks of notes on a grid of steps (sixteenth
// notes), each played by an instrument made of a few tones, rendered into one seamless loop.
// Notes that ring past the end of the loop, and the echo's tail, continue at its start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/synth.h"

namespace sfx {

struct Note {
  int step = 0;    // first step
  int length = 1;  // in steps
  int midi = 60;   // pitch, ignored by drum instruments
  float velocity = 1.0f;
};

// An instrument: the tones it layers for each note. A tone's `freq` is a ratio to the note's
// pitch (1 = the note, 2 = an octave up); with `fixedPitch` it is taken as hertz (drums).
// The note's length becomes the envelope's hold, unless `oneShot` keeps the envelope as it is.
struct Instrument {
  std::vector<Tone> layers;
  bool fixedPitch = false;
  bool oneShot = false;
};

struct Track {
  std::string name;
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1.0f;
  // Echo send of this track (0 leaves it dry), in steps and as feedback and mix.
  int echoSteps = 0;
  double echoFeedback = 0.0;
  double echoMix = 0.0;
  double lowPass = 0.0;  // a one-pole low pass over the whole track; 0 leaves it out
};

struct Song {
  double bpm = 120.0;
  int stepsPerBeat = 4;
  int steps = 256;  // the loop's length
  std::vector<Track> tracks;

  double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
  double Seconds() const { return StepSeconds() * steps; }
};

// Melody notation: whitespace-separated tokens, each a pitch with an optional length in steps
// ("C5", "F#4:2", "Bb3:4"), or a rest ("r", "r:4"). Pitches are moved by `transpose`
// semitones. Answers the notes from `firstStep` on, or nullopt with the bad token in `error`.
std::optional<std::vector<Note>> ParseMelody(std::string_view text, int firstStep, int transpose,
                                             std::string& error);

// Drum notation: one character per step; '.' is silence, any other character is a hit when
// `hit` lists it (upper case plays it louder). Answers the steps of the hits of `hit`.
std::vector<Note> ParseDrums(std::string_view grid, char hit, int firstStep = 0);

// Renders the loop: its length is exactly `steps` steps at `sampleRate`, and its last sample
// runs on into its first.
Buffer RenderSong(const Song& song, int sampleRate, uint64_t seed);

}  // namespace sfx
