/*
 * Synthesises the game's sound effects from layered tones and noise. Each recipe function mixes
 * its layers into a buffer that the caller has already sized, at start times in seconds, and some
 * then run an echo or a filter over the whole mix. Play adds ready-made instrument voices for the
 * melodic ones. The table at the end ties each function to its name, length and peak level. The
 * caller normalises the result, so gains inside a recipe matter only relative to each other.
 */
#include "sfx/effects.h"

namespace sfx {
namespace {

Envelope Adsr(double attack, double decay, double sustain, double hold, double release) {
  Envelope e;
  e.attack = attack;
  e.decay = decay;
  e.sustain = sustain;
  e.hold = hold;
  e.release = release;
  return e;
}

// Steady notes pass 0 as freqEnd; a sound that slides passes the pitch it ends on.
Tone Osc(Wave wave, double freq, double freqEnd, const Envelope& env, double gain) {
  Tone t;
  t.wave = wave;
  t.freq = freq;
  t.freqEnd = freqEnd;
  t.env = env;
  t.gain = gain;
  return t;
}

// Noise has no pitch, so both frequencies are 0 and its colour comes from the filters. Calls that
// want only a high-pass pass 0 for both low-pass values.
Tone Noise(const Envelope& env, double gain, double lowPass = 0.0, double lowPassEnd = 0.0,
           double highPass = 0.0) {
  Tone t = Osc(Wave::Noise, 0.0, 0.0, env, gain);
  t.lowPass = lowPass;
  t.lowPassEnd = lowPassEnd;
  t.highPass = highPass;
  return t;
}

// The few pitched voices the jingles are played on.
enum class Voice { Bright, Soft, Bell, Brass, Bass };

// Adds one note by MIDI number, starting at the given second. Length is the held part only: the
// attack, decay and release of the voice come on top. A Bright note of 0.07 s takes 0.004 + 0.06 +
// 0.07 + 0.12 = 0.254 s, so notes placed closer than that overlap.
void Play(Buffer& out, Rng& rng, Voice voice, double at, double midi, double length, double gain) {
  const double hz = MidiToHz(midi);
  switch (voice) {
    case Voice::Bright: {
      const Envelope e = Adsr(0.004, 0.06, 0.6, length, 0.12);
      // Square and triangle share one envelope, and their gains of 0.45 and 0.55 add up to the
      // requested gain.
      Tone sq = Osc(Wave::Square, hz, 0, e, 0.45 * gain);
      sq.duty = 0.25;
      sq.lowPass = 5000;
      AddTone(out, at, sq, rng);
      AddTone(out, at, Osc(Wave::Triangle, hz, 0, e, 0.55 * gain), rng);
      break;
    }
    case Voice::Soft: {
      const Envelope e = Adsr(0.012, 0.1, 0.7, length, 0.25);
      Tone tri = Osc(Wave::Triangle, hz, 0, e, 0.75 * gain);
      tri.vibratoHz = 5.0;
      tri.vibratoDepth = 0.004;
      tri.vibratoDelay = 0.15;
      AddTone(out, at, tri, rng);
      // A faint octave above the main note; unlike the triangle it has no vibrato.
      AddTone(out, at, Osc(Wave::Sine, hz * 2, 0, e, 0.15 * gain), rng);
      break;
    }
    case Voice::Bell: {
      // Inharmonic partials that die faster the higher they are.
      AddTone(out, at, Osc(Wave::Sine, hz, 0, Pluck(0.002, length + 0.6), 0.7 * gain), rng);
      // With a length of 0.2 the lowest partial rings for 0.8 s and this one for 0.32 s. The top
      // one has a fixed 0.08 s, whatever the length.
      AddTone(out, at,
              Osc(Wave::Sine, hz * 2.76, 0, Pluck(0.002, (length + 0.6) * 0.4), 0.25 * gain), rng);
      AddTone(out, at, Osc(Wave::Sine, hz * 5.4, 0, Pluck(0.001, 0.08), 0.1 * gain), rng);
      break;
    }
    case Voice::Brass: {
      const Envelope e = Adsr(0.04, 0.12, 0.8, length, 0.18);
      Tone saw = Osc(Wave::Saw, hz, 0, e, 0.55 * gain);
      saw.lowPass = 700;
      saw.lowPassEnd = 2600;  // the horn opens up as it is blown
      saw.vibratoHz = 5.5;
      saw.vibratoDepth = 0.006;
      saw.vibratoDelay = 0.2;
      AddTone(out, at, saw, rng);
      // An octave below the saw, for body, on the same envelope so that the two start and stop
      // together.
      Tone sub = Osc(Wave::Square, hz / 2, 0, e, 0.18 * gain);
      sub.lowPass = 900;
      AddTone(out, at, sub, rng);
      break;
    }
    case Voice::Bass: {
      const Envelope e = Adsr(0.006, 0.12, 0.6, length, 0.1);
      AddTone(out, at, Osc(Wave::Triangle, hz, 0, e, 0.8 * gain), rng);
      AddTone(out, at, Osc(Wave::Sine, hz, 0, e, 0.4 * gain), rng);
      break;
    }
  }
}

void Victory(Buffer& out, Rng& rng) {
  const double run[] = {67, 72, 76, 79};  // G4 C5 E5 G5, up to the chord
  // Starts a note every 0.1 s, so the run ends with the one at 0.3 s, just before the pickup notes
  // at 0.42 and 0.54.
  for (int i = 0; i < 4; ++i) Play(out, rng, Voice::Bright, 0.1 * i, run[i], 0.07, 0.8);
  Play(out, rng, Voice::Bright, 0.42, 76, 0.08, 0.7);
  Play(out, rng, Voice::Bright, 0.54, 79, 0.08, 0.7);
  // The landing: melody, chord, bass, first bell and a bright noise splash all start at 0.66 s.
  // Move one and the others must follow.
  Play(out, rng, Voice::Bright, 0.66, 84, 0.9, 0.9);
  for (double note : {72.0, 76.0, 79.0}) Play(out, rng, Voice::Soft, 0.66, note, 0.9, 0.3);
  Play(out, rng, Voice::Bass, 0.66, 48, 0.9, 0.6);
  Play(out, rng, Voice::Bell, 0.66, 96, 0.2, 0.35);
  Play(out, rng, Voice::Bell, 0.78, 100, 0.2, 0.25);
  AddTone(out, 0.66, Noise(Pluck(0.002, 0.3), 0.12, 0, 0, 7000), rng);
  // Works on what is already in the buffer, so it stays last; a layer added after it would have no
  // echo.
  Echo(out, 0.16, 0.3, 0.25);
}

void Defeat(Buffer& out, Rng& rng) {
  // A slow, sagging fall: G, F sharp, F, then a long wobbling E that droops.
  Play(out, rng, Voice::Brass, 0.0, 67, 0.3, 0.8);
  // Notes start every 0.42 s but last 0.04 + 0.12 + 0.3 + 0.18 = 0.64 s, so each one runs 0.22 s
  // into the next.
  Play(out, rng, Voice::Brass, 0.42, 66, 0.3, 0.8);
  Play(out, rng, Voice::Brass, 0.84, 65, 0.3, 0.8);
  // MIDI numbers may be fractional: 64 to 63.3 sags by 0.7 of a semitone. Its 1.5 s from 1.26 s
  // end at 2.76 s, just inside the 2.8 s clip.
  Tone last = Osc(Wave::Saw, MidiToHz(64), MidiToHz(63.3), Adsr(0.05, 0.15, 0.8, 0.9, 0.4), 0.5);
  last.lowPass = 1800;
  last.lowPassEnd = 500;
  last.vibratoHz = 4.5;
  last.vibratoDepth = 0.02;
  last.vibratoDelay = 0.25;
  AddTone(out, 1.26, last, rng);
  Play(out, rng, Voice::Bass, 1.26, 40, 1.0, 0.6);
  Play(out, rng, Voice::Soft, 1.26, 59, 1.0, 0.25);
  Echo(out, 0.2, 0.2, 0.15);
}

void WavesStart(Buffer& out, Rng& rng) {
  // Drum roll of three taps into a big hit, then the horn call.
  for (int i = 0; i < 3; ++i) {
    // The taps fall at 0, 0.14 and 0.28 s with gains 0.55, 0.65 and 0.75. The big hit at 0.42 s is
    // the next step of the same beat, at gain 1.0.
    AddTone(out, 0.14 * i, Osc(Wave::Sine, 200, 80, Pluck(0.002, 0.22), 0.55 + 0.1 * i), rng);
    AddTone(out, 0.14 * i, Noise(Pluck(0.001, 0.06), 0.2, 3000), rng);
  }
  AddTone(out, 0.42, Osc(Wave::Sine, 150, 45, Pluck(0.002, 0.45), 1.0), rng);
  AddTone(out, 0.42, Noise(Pluck(0.001, 0.25), 0.4, 2500, 300), rng);
  Play(out, rng, Voice::Brass, 0.42, 55, 0.3, 0.9);
  Play(out, rng, Voice::Brass, 0.8, 60, 0.6, 1.0);
  // A fifth above the main horn note and at less than half its gain, so it thickens the call
  // without leading it.
  Play(out, rng, Voice::Brass, 0.8, 67, 0.6, 0.45);
  Play(out, rng, Voice::Bass, 0.8, 36, 0.6, 0.5);
  AddTone(out, 0.8, Osc(Wave::Sine, 130, 50, Pluck(0.002, 0.4), 0.7), rng);
}

void PlantDeath(Buffer& out, Rng& rng) {
  const double crunch[] = {0.5, 0.4, 0.28};
  for (int i = 0; i < 3; ++i) {
    Tone c = Noise(Pluck(0.002, 0.08), crunch[i], 2500);
    // Goes 3200, 2600, 2000 while the gain falls too, so each crunch differs from the one before.
    c.noiseHold = 3200 - 600 * i;
    AddTone(out, 0.07 * i, c, rng);
  }
  // The falling pitch starts at 0.04 s, under the crunches, and slides in a straight line instead
  // of on the tone's default curve.
  Tone wilt = Osc(Wave::Triangle, 520, 170, Adsr(0.02, 0.15, 0.6, 0.2, 0.25), 0.5);
  wilt.sweep = Curve::Linear;
  wilt.vibratoHz = 7;
  wilt.vibratoDepth = 0.03;
  AddTone(out, 0.04, wilt, rng);
  AddTone(out, 0.0, Noise(Adsr(0.03, 0.3, 0.0, 0, 0), 0.15, 1200, 400), rng);
  // Dulls the finished mix, crunches included, so it has to follow the last AddTone.
  LowPass(out, 3500);
}

void MonsterDeath(Buffer& out, Rng& rng) {
  // A very short upward chirp makes the pop; the noise 0.02 s later is the puff, darkening as its
  // low-pass falls from 1800 to 250 Hz.
  AddTone(out, 0.0, Osc(Wave::Sine, 220, 900, Pluck(0.002, 0.07), 0.8), rng);
  AddTone(out, 0.02, Noise(Adsr(0.01, 0.35, 0.0, 0, 0), 0.7, 1800, 250), rng);
  AddTone(out, 0.06, Osc(Wave::Sine, 1320, 0, Pluck(0.002, 0.12), 0.2), rng);
  AddTone(out, 0.1, Osc(Wave::Sine, 1760, 0, Pluck(0.002, 0.1), 0.12), rng);
}

void Button(Buffer& out, Rng& rng) {
  // Three layers start together: a falling tick, a hiss above 4000 Hz and a lower body. The
  // longest lasts about 0.051 s, which leaves room for the closing fade in a clip of only 0.08 s.
  AddTone(out, 0.0, Osc(Wave::Sine, 1800, 1200, Pluck(0.001, 0.03), 0.6), rng);
  AddTone(out, 0.0, Noise(Pluck(0.0005, 0.012), 0.4, 0, 0, 4000), rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 600, 500, Pluck(0.001, 0.05), 0.35), rng);
}

void CardPick(Buffer& out, Rng& rng) {
  AddTone(out, 0.0, Osc(Wave::Triangle, 880, 0, Pluck(0.002, 0.07), 0.6), rng);
  // 1320 Hz is 3/2 of 880, a fifth up, and it enters while the first note is still sounding.
  AddTone(out, 0.05, Osc(Wave::Triangle, 1320, 0, Pluck(0.002, 0.12), 0.6), rng);
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.025), 0.25, 0, 0, 6000), rng);
}

void PlantPlace(Buffer& out, Rng& rng) {
  AddTone(out, 0.0, Osc(Wave::Sine, 140, 45, Pluck(0.002, 0.22), 0.9), rng);
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.08), 0.5, 400), rng);
  // Leaves settling: band-limited noise, fluttering.
  Tone rustle = Noise(Adsr(0.02, 0.3, 0.0, 0, 0), 0.4, 7000, 0, 2500);
  rustle.tremoloHz = 28;
  rustle.tremoloDepth = 0.7;
  AddTone(out, 0.03, rustle, rng);
  // The same tone is used again with only gain and flutter changed, so the second rustle keeps the
  // first one's filters and envelope but is quieter and slower. It ends at 0.14 + 0.32 = 0.46 s,
  // inside the 0.5 s clip.
  rustle.gain = 0.22;
  rustle.tremoloHz = 21;
  AddTone(out, 0.14, rustle, rng);
}

void SunCollect(Buffer& out, Rng& rng) {
  const double notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
  for (int i = 0; i < 4; ++i) Play(out, rng, Voice::Bell, 0.06 * i, notes[i], 0.05, 0.55);
  for (int i = 0; i < 8; ++i) {
    // Sparkles are spread 0.06 s apart and then nudged at random. For i = 0, a draw of 0.5 gives
    // 0.095 s here and 4500 Hz on the next line. The order of the two draws matters: swapping them
    // changes the clip for the same seed.
    const double at = 0.08 + 0.06 * i + 0.03 * rng.Uniform();
    const double f = 3000 + 3000 * rng.Uniform();
    AddTone(out, at, Osc(Wave::Sine, f, 0, Pluck(0.001, 0.05), 0.1), rng);
  }
  Echo(out, 0.09, 0.35, 0.4);
}

void GoldCollect(Buffer& out, Rng& rng) {
  // This note lasts 0.002 + 0.02 + 0.05 + 0.01 = 0.082 s and the second starts at 0.075 s, so
  // there is no gap between them.
  Tone first = Osc(Wave::Square, MidiToHz(83), 0, Adsr(0.002, 0.02, 0.8, 0.05, 0.01), 0.45);
  first.lowPass = 6000;
  AddTone(out, 0.0, first, rng);
  Tone second = Osc(Wave::Square, MidiToHz(88), 0, Adsr(0.002, 0.05, 0.6, 0.05, 0.25), 0.45);
  second.lowPass = 6000;
  AddTone(out, 0.075, second, rng);
  // Twelve semitones above the second note, so this sine adds a ring an octave higher.
  AddTone(out, 0.075, Osc(Wave::Sine, MidiToHz(100), 0, Pluck(0.002, 0.3), 0.15), rng);
}

void ShotBasic(Buffer& out, Rng& rng) {
  // The drop from 900 to 250 Hz makes the shot; the noise tick and the low sine below only sharpen
  // and weight its start.
  Tone pew = Osc(Wave::Square, 900, 250, Pluck(0.002, 0.14), 0.55);
  pew.duty = 0.3;
  pew.lowPass = 3000;
  AddTone(out, 0.0, pew, rng);
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.02), 0.3, 0, 0, 1000), rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 300, 120, Pluck(0.002, 0.06), 0.4), rng);
}

void ShotIce(Buffer& out, Rng& rng) {
  AddTone(out, 0.0, Osc(Wave::Triangle, 2400, 1200, Pluck(0.002, 0.25), 0.5), rng);
  // Slides much less than the triangle and flickers 40 times a second, so a glassy shimmer
  // outlasts the main fall.
  Tone glint = Osc(Wave::Sine, 3200, 2800, Pluck(0.002, 0.3), 0.3);
  glint.tremoloHz = 40;
  glint.tremoloDepth = 0.6;
  AddTone(out, 0.0, glint, rng);
  AddTone(out, 0.0, Noise(Adsr(0.02, 0.2, 0.0, 0, 0), 0.25, 0, 0, 6000), rng);
  Echo(out, 0.05, 0.3, 0.3);
}

void ShotCannon(Buffer& out, Rng& rng) {
  AddTone(out, 0.0, Osc(Wave::Sine, 110, 35, Pluck(0.003, 0.5), 1.0), rng);
  // The low-pass closes from 900 to 120 Hz, so the blast turns into a rumble under the falling
  // sine.
  AddTone(out, 0.0, Noise(Pluck(0.002, 0.6), 0.8, 900, 120), rng);
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.015), 0.4, 0, 0, 2000), rng);
}

void ShotBlade(Buffer& out, Rng& rng) {
  // A slow 0.08 s attack makes a whoosh instead of a hit. Noise and whistle share this envelope,
  // so they swell and fade as one.
  const Envelope e = Adsr(0.08, 0.18, 0.0, 0, 0);
  AddTone(out, 0.0, Noise(e, 0.9, 1200, 6000, 800), rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 900, 1600, e, 0.1), rng);
}

void ShotPoison(Buffer& out, Rng& rng) {
  // Uneven gaps keep the bubbles from sounding like a rhythm.
  const double at[] = {0.0, 0.07, 0.13, 0.22, 0.3};
  for (double t : at) {
    // Each bubble gets its own pitch and rises to 2.4 times it: a draw of 0.5 gives 340 Hz, ending
    // at 816 Hz.
    const double f = 280 + 120 * rng.Uniform();
    AddTone(out, t, Osc(Wave::Sine, f, f * 2.4, Pluck(0.003, 0.05), 0.5), rng);
  }
  Tone lob = Osc(Wave::Triangle, 250, 500, Adsr(0.02, 0.2, 0.0, 0, 0), 0.3);
  lob.sweep = Curve::Linear;
  AddTone(out, 0.0, lob, rng);
  // Filters bubbles and lob together, so it comes after both.
  LowPass(out, 2500);
}

void Burst(Buffer& out, Rng& rng) {
  // Three layers from time 0: a closing noise blast, a falling thump and a very short high click
  // that marks the start.
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.25), 0.8, 3000, 300), rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 160, 50, Pluck(0.002, 0.2), 0.8), rng);
  AddTone(out, 0.0, Noise(Pluck(0.0005, 0.01), 0.4, 0, 0, 3000), rng);
}

void Bite(Buffer& out, Rng& rng) {
  for (int i = 0; i < 2; ++i) {
    const double at = 0.14 * i;
    // The second bite is lower than the first: 180 to 90 Hz, then 155 to 75 Hz.
    Tone jaw = Osc(Wave::Square, 180 - 25 * i, 90 - 15 * i, Pluck(0.002, 0.06), 0.6);
    jaw.lowPass = 1200;
    AddTone(out, at, jaw, rng);
    Tone crunch = Noise(Pluck(0.001, 0.05), 0.5, 3000);
    crunch.noiseHold = 2000;
    AddTone(out, at, crunch, rng);
  }
}

void ShieldUp(Buffer& out, Rng& rng) {
  const Envelope e = Adsr(0.05, 0.3, 0.4, 0.1, 0.2);
  // Two saws 1% apart beat against each other. At the start they are 220 and 222.2 Hz, about 2
  // beats a second; by the end 660 and 666.6 Hz, nearly 7. Equal pitches would lose this movement.
  for (double detune : {1.0, 1.01}) {
    Tone saw = Osc(Wave::Saw, 220 * detune, 660 * detune, e, 0.4);
    saw.lowPass = 900;
    saw.lowPassEnd = 3500;
    AddTone(out, 0.0, saw, rng);
  }
  Tone shimmer = Osc(Wave::Sine, 880, 1760, e, 0.15);
  shimmer.tremoloHz = 12;
  shimmer.tremoloDepth = 0.8;
  AddTone(out, 0.0, shimmer, rng);
}

void Revive(Buffer& out, Rng& rng) {
  const double notes[] = {72, 76, 79, 84, 88};
  // Five notes, 0.08 s apart; the bell at 0.4 s falls on what would be the sixth step and tops off
  // the climb.
  for (int i = 0; i < 5; ++i) Play(out, rng, Voice::Soft, 0.08 * i, notes[i], 0.1, 0.6);
  Play(out, rng, Voice::Bell, 0.4, 96, 0.2, 0.4);
  // Air that swells for 0.3 s and fades for 0.3 s, so it is loudest while the notes are still
  // climbing.
  AddTone(out, 0.0, Noise(Adsr(0.3, 0.3, 0.0, 0, 0), 0.1, 0, 0, 8000), rng);
  Echo(out, 0.12, 0.3, 0.3);
}

void Buff(Buffer& out, Rng& rng) {
  Play(out, rng, Voice::Bright, 0.0, 81, 0.05, 0.6);
  Play(out, rng, Voice::Bright, 0.07, 88, 0.15, 0.6);
  // A quiet glide from 600 to 1800 Hz under the two notes, which carries the upward movement
  // across the step between them.
  AddTone(out, 0.0, Osc(Wave::Triangle, 600, 1800, Adsr(0.01, 0.25, 0.0, 0, 0), 0.2), rng);
  Play(out, rng, Voice::Bell, 0.1, 100, 0.05, 0.25);
}

void Bomb(Buffer& out, Rng& rng) {
  AddTone(out, 0.0, Noise(Adsr(0.002, 1.2, 0.0, 0, 0), 1.0, 2500, 80), rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 80, 30, Pluck(0.003, 0.8), 1.0), rng);
  for (int i = 0; i < 10; ++i) {
    // Debris after the blast: each pop has a random loudness and time. Draws of 0.5 give a gain of
    // 0.125 at 0.3 s. The gain is drawn before the time, and that order is part of what makes a
    // seed repeat the same clip.
    Tone pop = Noise(Pluck(0.001, 0.02), 0.25 * rng.Uniform(), 0, 0, 1500);
    AddTone(out, 0.05 + 0.5 * rng.Uniform(), pop, rng);
  }
}

void Thunder(Buffer& out, Rng& rng) {
  // Two cracks 0.05 s apart, the second weaker, make the strike sound torn rather than like one
  // clap.
  AddTone(out, 0.0, Noise(Pluck(0.001, 0.12), 1.0, 0, 0, 1500), rng);
  AddTone(out, 0.05, Noise(Pluck(0.001, 0.1), 0.7, 0, 0, 1200), rng);
  // Low-passed at 250 Hz and pulsing 6 times a second, it rolls on until 0.03 + 1.75 = 1.78 s of
  // the 2 s clip.
  Tone rumble = Noise(Adsr(0.05, 1.7, 0.0, 0, 0), 0.9, 250);
  rumble.tremoloHz = 6;
  rumble.tremoloDepth = 0.5;
  AddTone(out, 0.03, rumble, rng);
  AddTone(out, 0.03, Osc(Wave::Sine, 55, 40, Adsr(0.05, 1.2, 0.0, 0, 0), 0.5), rng);
}

void Gate(Buffer& out, Rng& rng) {
  const Envelope e = Adsr(0.1, 0.2, 0.7, 0.4, 0.3);
  Tone a = Osc(Wave::Sine, 330, 550, e, 0.5);
  a.vibratoHz = 9;
  a.vibratoDepth = 0.06;
  AddTone(out, 0.0, a, rng);
  // Both ends are 3/2 of the first tone's (330 to 495, 550 to 825), so the two stay a fifth apart
  // through the glide. Their vibrato rates differ, 9 and 7 Hz, so the wobbles drift in and out of
  // step.
  Tone b = Osc(Wave::Triangle, 495, 825, e, 0.3);
  b.vibratoHz = 7;
  b.vibratoDepth = 0.05;
  AddTone(out, 0.0, b, rng);
  Tone hum = Noise(e, 0.1, 2000);
  hum.tremoloHz = 9;
  hum.tremoloDepth = 0.8;
  AddTone(out, 0.0, hum, rng);
}

void Fireball(Buffer& out, Rng& rng) {
  // The low-pass opens from 600 to 3000 Hz, the reverse of Bomb's, so the flame rushes up instead
  // of dying down.
  AddTone(out, 0.0, Noise(Adsr(0.15, 0.5, 0.0, 0, 0), 0.7, 600, 3000), rng);
  // Held noise with a deep, fast tremolo breaks up into crackles over the smooth roar.
  Tone crackle = Noise(Adsr(0.05, 0.55, 0.0, 0, 0), 0.3, 5000);
  crackle.noiseHold = 1500;
  crackle.tremoloHz = 35;
  crackle.tremoloDepth = 0.9;
  AddTone(out, 0.0, crackle, rng);
  AddTone(out, 0.0, Osc(Wave::Sine, 70, 110, Adsr(0.1, 0.5, 0.0, 0, 0), 0.4), rng);
}

}  // namespace

// Each row is name, length in seconds, peak level and drawing function. The length sizes the
// buffer before the function runs, so a recipe made longer needs a larger value here. Clips lists
// the effects in this order. Names must be unique, also against the music: RenderClip takes the
// first match and looks at the music first. The table is static, so references to it stay valid.
const std::vector<EffectRecipe>& EffectRecipes() {
  static const std::vector<EffectRecipe> recipes = {
      {"victory", 2.4, 0.8, Victory},
      {"defeat", 2.8, 0.8, Defeat},
      {"waves_start", 1.8, 0.85, WavesStart},
      {"plant_death", 0.7, 0.7, PlantDeath},
      {"monster_death", 0.5, 0.7, MonsterDeath},
      {"button", 0.08, 0.55, Button},
      {"card_pick", 0.2, 0.6, CardPick},
      {"plant_place", 0.5, 0.7, PlantPlace},
      {"sun_collect", 1.0, 0.65, SunCollect},
      {"gold_collect", 0.45, 0.6, GoldCollect},
      {"shot_basic", 0.18, 0.55, ShotBasic},
      {"shot_ice", 0.4, 0.55, ShotIce},
      {"shot_cannon", 0.8, 0.8, ShotCannon},
      {"shot_blade", 0.3, 0.6, ShotBlade},
      {"shot_poison", 0.5, 0.6, ShotPoison},
      {"burst", 0.35, 0.75, Burst},
      {"bite", 0.35, 0.65, Bite},
      {"shield_up", 0.7, 0.6, ShieldUp},
      {"revive", 1.0, 0.7, Revive},
      {"buff", 0.6, 0.6, Buff},
      {"bomb", 1.5, 0.9, Bomb},
      {"thunder", 2.0, 0.9, Thunder},
      {"gate", 1.0, 0.6, Gate},
      {"fireball", 0.8, 0.75, Fireball},
  };
  return recipes;
}

}  // namespace sfx
