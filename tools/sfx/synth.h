#pragma once
// The synthesiser's building blocks: a mono float buffer, oscillators, envelopes, pitch and
// filter sweeps, one-pole filters and an echo. Samples are floats in -1..1; times are in
// seconds, frequencies in hertz. Everything is deterministic: noise comes from a seeded
// generator of our own, never from the standard library's distributions.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sfx {

// One channel of sound at a fixed sample rate.
struct Buffer {
  int sampleRate = 44100;
  std::vector<float> samples;

  Buffer() = default;
  Buffer(int rate, double seconds);
  double Seconds() const;
  // The sample index of a time (rounded, never negative).
  size_t Index(double seconds) const;
};

// xorshift64*: small, fast and the same on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint64_t Next();
  double Uniform();  // 0..1
  double Bipolar();  // -1..1

 private:
  uint64_t state_;
};

// FNV-1a, to derive a clip's seed from its name.
uint64_t HashName(std::string_view name);

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay to the sustain level, hold, release: the level of a note over time.
// A note's length is attack + decay + hold + release.
struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 0.7;  // level 0..1 after the decay
  double hold = 0.1;     // time at the sustain level
  double release = 0.1;

  double Length() const { return attack + decay + hold + release; }
  // Level at `t` seconds after the note started; 0 before and after.
  double At(double t) const;
};

// A percussive envelope: a short attack, then an exponential-like fall to silence.
Envelope Pluck(double attack, double length, double sustain = 0.0);

// How a sweep moves from its start value to its end value over the note.
enum class Curve { Linear, Exponential };

// One oscillator voice: wave, pitch sweep, vibrato, envelope and its own filters.
struct Tone {
  Wave wave = Wave::Sine;
  double freq = 440.0;   // at the start
  double freqEnd = 0.0;  // 0 keeps `freq`
  Curve sweep = Curve::Exponential;
  double duty = 0.5;  // square waves: share of the period spent high
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // share of the frequency (0.01 = one per cent)
  double vibratoDelay = 0.0;  // seconds before the vibrato fades in
  Envelope env;
  double gain = 1.0;
  // One-pole filters on this voice; 0 leaves them out. The low pass may sweep.
  double lowPass = 0.0;
  double lowPassEnd = 0.0;  // 0 keeps `lowPass`
  double highPass = 0.0;
  // Noise only: a positive frequency holds each random value for one period (a coarse,
  // pitched noise); 0 gives white noise.
  double noiseHold = 0.0;
  // Amplitude tremolo (rustles, warbles): depth 0..1 at `tremoloHz`.
  double tremoloHz = 0.0;
  double tremoloDepth = 0.0;
};

// Renders a tone on its own; its length is the envelope's.
std::vector<float> RenderTone(const Tone& tone, int sampleRate, Rng& rng);

// Adds `src` into `dst` starting at sample `offset`, scaled by `gain`. With `wrap` the part
// past the end continues at the start (seamless loops); otherwise it is cut.
void MixInto(Buffer& dst, size_t offset, const std::vector<float>& src, float gain = 1.0f,
             bool wrap = false);
// Renders and mixes a tone starting at `at` seconds.
void AddTone(Buffer& dst, double at, const Tone& tone, Rng& rng, bool wrap = false);

// One-pole filters over a whole buffer. With `circular` the filter's state at the start is
// the state it reaches at the end, so a loop stays seamless.
void LowPass(Buffer& buffer, double cutoff, bool circular = false);
void HighPass(Buffer& buffer, double cutoff, bool circular = false);
// Feedback echo: each repeat `delay` seconds after the last, `feedback` times as loud,
// mixed in at `mix`. Circular echoes wrap round the loop (their tails fall on the start).
void Echo(Buffer& buffer, double delay, double feedback, double mix, bool circular = false);

// Scales the buffer so its loudest sample is `peak`; a silent buffer stays silent.
void Normalize(Buffer& buffer, double peak);
// Short linear fades at the ends, so a clip starts and stops without a click.
void FadeEdges(Buffer& buffer, double fadeIn, double fadeOut);

// Measures, for tests and the tool's summary.
double Peak(const Buffer& buffer);
double Rms(const Buffer& buffer);

// Equal-tempered pitch: MIDI note 69 is A4 at 440 Hz.
double MidiToHz(double note);

}  // namespace sfx
