/*
 * Generates and processes mono sound in memory. RenderTone is the core: for each sample it works
 * out the pitch, reads the oscillator or draws noise, filters the value and shapes it with the
 * envelope, and MixInto adds the result to a buffer. The filters, echo, normalising and fades then
 * change a whole buffer in place, so the order of calls is audible. Apart from the buffers, the
 * only state that outlives a call is the generator's: noise depends on how many draws came before.
 */
#include "sfx/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction for the saw and square edges (removes most aliasing).
double PolyBlep(double t, double dt) {
  // `t` is the phase and `dt` the phase step per sample; only samples within one step of the wrap
  // are changed. With dt 0.01 a saw at phase 0 is -1 and the correction is -1, so their
  // difference, 0, is the middle of the jump.
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The share of the gap to its input that a one-pole filter closes per sample: 1000 Hz at 44100
// gives about 0.13. The clamp keeps the cutoff above 0 and below half the rate.
double Coefficient(double cutoff, int sampleRate) {
  const double fc = std::clamp(cutoff, 1.0, 0.49 * sampleRate);
  return 1.0 - std::exp(-kTwoPi * fc / sampleRate);
}

// An end of 0 means no sweep. The exponential curve covers equal ratios in equal times: from 150
// to 48 Hz it is at 85 Hz halfway, where the linear one is at 99.
double Sweep(double from, double to, double u, Curve curve) {
  if (to <= 0.0 || to == from) return from;
  if (curve == Curve::Exponential && from > 0.0) return from * std::pow(to / from, u);
  return from + (to - from) * u;
}

// One low-pass pass starting from `state`; answers the state at the end.
double LowPassRun(std::vector<float>& s, double a, double state) {
  for (float& x : s) {
    state += a * (x - state);
    x = static_cast<float>(state);
  }
  return state;
}

double LastState(const std::vector<float>& s, double a) {
  std::vector<float> copy = s;
  return LowPassRun(copy, a, 0.0);
}

}  // namespace

Buffer::Buffer(int rate, double seconds)
    : sampleRate(rate), samples(static_cast<size_t>(std::max(0.0, std::round(seconds * rate)))) {}

double Buffer::Seconds() const {
  return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

size_t Buffer::Index(double seconds) const {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate)));
}

// A state of 0 would stay 0 through the shifts and xors, so a zero seed is replaced.
Rng::Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2 to the 53rd: the result
// can be 0 but never 1.
double Rng::Uniform() {
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() {
  return Uniform() * 2.0 - 1.0;
}

uint64_t HashName(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// Each stage subtracts its time and hands the rest on. The strict comparisons skip a stage of
// length 0, which also prevents a division by zero. With the default values t = 0.03 is halfway
// through the decay: 0.7 + 0.3 * 0.25 = 0.775.
double Envelope::At(double t) const {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < decay) {
    const double u = 1.0 - t / decay;
    return sustain + (1.0 - sustain) * u * u;
  }
  t -= decay;
  if (t < hold) return sustain;
  t -= hold;
  if (t < release) {
    const double u = 1.0 - t / release;
    return sustain * u * u;
  }
  return 0.0;
}

Envelope Pluck(double attack, double length, double sustain) {
  Envelope e;
  e.attack = attack;
  const double rest = std::max(0.001, length - attack);
  if (sustain <= 0.0) {
    e.decay = rest;
    e.sustain = 0.0;
    e.hold = 0.0;
    e.release = 0.0;
  } else {
    e.decay = rest * 0.35;
    e.sustain = sustain;
    e.hold = 0.0;
    e.release = rest * 0.65;
  }
  return e;
}

std::vector<float> RenderTone(const Tone& tone, int sampleRate, Rng& rng) {
  const double length = tone.env.Length();
  const auto n = static_cast<size_t>(std::ceil(length * sampleRate));
  std::vector<float> out(n);
  const double dtSec = 1.0 / sampleRate;
  double phase = 0.0;
  double holdPhase = 1.0;  // start with a fresh noise value
  double held = 0.0;
  double lp = 0.0, hp = 0.0;
  const double hpA = tone.highPass > 0.0 ? Coefficient(tone.highPass, sampleRate) : 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * dtSec;
    const double u = length > 0.0 ? t / length : 0.0;
    double f = Sweep(tone.freq, tone.freqEnd, u, tone.sweep);
    if (tone.vibratoDepth > 0.0) {
      const double fadeIn = std::clamp((t - tone.vibratoDelay) / 0.12, 0.0, 1.0);
      f *= 1.0 + tone.vibratoDepth * fadeIn * std::sin(kTwoPi * tone.vibratoHz * t);
    }
    // Half a cycle per sample is the highest pitch the rate can carry; the limit also keeps
    // PolyBlep's two zones from overlapping.
    const double dt = std::clamp(f * dtSec, 0.0, 0.5);
    double s = 0.0;
    switch (tone.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Square: {
        const double duty = std::clamp(tone.duty, 0.05, 0.95);
        // Phase 0 is the rising edge and `duty` the falling one; shifting the phase by 1 - duty
        // puts the falling edge at PolyBlep's wrap.
        s = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        break;
      }
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        s = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Noise:
        if (tone.noiseHold > 0.0) {
          holdPhase += tone.noiseHold * dtSec;
          if (holdPhase >= 1.0) {
            holdPhase -= std::floor(holdPhase);
            held = rng.Bipolar();
          }
          s = held;
        } else {
          s = rng.Bipolar();
        }
        break;
    }
    // The phase is accumulated rather than computed as f * t, so a sweep or vibrato bends the wave
    // without jumps.
    phase += dt;
    phase -= std::floor(phase);
    if (tone.lowPass > 0.0) {
      const double cutoff = Sweep(tone.lowPass, tone.lowPassEnd, u, Curve::Exponential);
      lp += Coefficient(cutoff, sampleRate) * (s - lp);
      s = lp;
    }
    if (hpA > 0.0) {
      hp += hpA * (s - hp);
      s -= hp;
    }
    double amp = tone.env.At(t) * tone.gain;
    if (tone.tremoloDepth > 0.0)
      amp *= 1.0 - tone.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * tone.tremoloHz * t));
    out[i] = static_cast<float>(s * amp);
  }
  return out;
}

void MixInto(Buffer& dst, size_t offset, const std::vector<float>& src, float gain, bool wrap) {
  const size_t size = dst.samples.size();
  if (size == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    size_t at = offset + i;
    if (at >= size) {
      if (!wrap) break;
      // A modulo rather than one subtraction, so a sound longer than the loop can go round several
      // times.
      at %= size;
    }
    dst.samples[at] += src[i] * gain;
  }
}

void AddTone(Buffer& dst, double at, const Tone& tone, Rng& rng, bool wrap) {
  MixInto(dst, dst.Index(at), RenderTone(tone, dst.sampleRate, rng), 1.0f, wrap);
}

void LowPass(Buffer& buffer, double cutoff, bool circular) {
  const double a = Coefficient(cutoff, buffer.sampleRate);
  const double start = circular ? LastState(buffer.samples, a) : 0.0;
  LowPassRun(buffer.samples, a, start);
}

void HighPass(Buffer& buffer, double cutoff, bool circular) {
  std::vector<float> low = buffer.samples;
  const double a = Coefficient(cutoff, buffer.sampleRate);
  LowPassRun(low, a, circular ? LastState(low, a) : 0.0);
  for (size_t i = 0; i < low.size(); ++i) buffer.samples[i] -= low[i];
}

void Echo(Buffer& buffer, double delay, double feedback, double mix, bool circular) {
  const size_t size = buffer.samples.size();
  const size_t d = buffer.Index(delay);
  if (d == 0 || d >= size) return;
  const std::vector<float>& x = buffer.samples;
  std::vector<float> wet(size, 0.0f);
  // A circular echo settles in a few turns of the loop: each turn the part that wrapped in
  // from the previous one has faded by feedback^(size/d).
  const int passes = circular ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // Reading `wet` one delay back makes the repeats: a single sample of 1 with feedback 0.3 and
    // mix 0.25 comes back at 0.25, then 0.075. The dry input must stay unchanged until the last
    // loop, as each pass reads it again.
    for (size_t n = 0; n < size; ++n) {
      if (n < d && !circular) continue;
      const size_t m = (n + size - d) % size;
      wet[n] = static_cast<float>(x[m] + feedback * wet[m]);
    }
  }
  for (size_t n = 0; n < size; ++n) buffer.samples[n] += static_cast<float>(mix * wet[n]);
}

void Normalize(Buffer& buffer, double peak) {
  const double p = Peak(buffer);
  if (p <= 1e-9) return;
  const auto g = static_cast<float>(peak / p);
  for (float& s : buffer.samples) s *= g;
}

void FadeEdges(Buffer& buffer, double fadeIn, double fadeOut) {
  const size_t size = buffer.samples.size();
  const size_t in = std::min(size, buffer.Index(fadeIn));
  const size_t out = std::min(size, buffer.Index(fadeOut));
  // The outermost sample at each end becomes exactly 0: a fade in over four samples multiplies by
  // 0, 0.25, 0.5 and 0.75. Where the two fades overlap, both factors apply.
  for (size_t i = 0; i < in; ++i)
    buffer.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i)
    buffer.samples[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

double Peak(const Buffer& buffer) {
  double p = 0.0;
  for (float s : buffer.samples) p = std::max(p, static_cast<double>(std::abs(s)));
  return p;
}

double Rms(const Buffer& buffer) {
  if (buffer.samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : buffer.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(buffer.samples.size()));
}

double MidiToHz(double note) {
  // Twelve notes up doubles the frequency: note 81 gives 880 Hz.
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace sfx
