/*
 * Tests the sound synthesiser from note text to WAV bytes. Clips are rendered, encoded and decoded
 * again in memory, so length and loudness are measured on the 16-bit samples a file would hold.
 * Further tests feed the WAV code damaged headers and out-of-range samples, and the sequencer good
 * and bad notation. Failures are expected as an empty result plus an error text that names the
 * cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "sfx/clips.h"
#include "sfx/sequencer.h"
#include "sfx/wav.h"

namespace {

struct Levels {
  double peak = 0;
  double rms = 0;
};

// Dividing by 32767 matches the encoder, which writes 1.0 as 32767. Samples 32767 and 0 give a
// peak of 1 and an RMS of about 0.707; no samples give zero for both.
Levels Measure(const std::vector<int16_t>& samples) {
  Levels l;
  double sum = 0;
  for (int16_t s : samples) {
    const double v = s / 32767.0;
    l.peak = std::max(l.peak, std::abs(v));
    sum += v * v;
  }
  l.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
  return l;
}

// On failure it records the error and returns an empty WavData, so the caller's checks run on
// without a crash.
sfx::WavData RenderAndDecode(const std::string& name, int rate) {
  std::string error;
  const auto buffer = sfx::RenderClip(name, rate, sfx::kDefaultSeed, error);
  EXPECT_TRUE(buffer) << error;
  if (!buffer) return {};
  auto wav = sfx::DecodeWav(sfx::EncodeWav(*buffer), error);
  EXPECT_TRUE(wav) << name << ": " << error;
  return wav ? *wav : sfx::WavData{};
}

}  // namespace

TEST(SfxClips, ListsEveryClipTheGamePlays) {
  const std::set<std::string> expected = {
      "victory",     "defeat",      "waves_start", "plant_death",  "monster_death", "button",
      "card_pick",   "plant_place", "sun_collect", "gold_collect", "shot_basic",    "shot_ice",
      "shot_cannon", "shot_blade",  "shot_poison", "burst",        "bite",          "shield_up",
      "revive",      "buff",        "bomb",        "thunder",      "gate",          "fireball",
      "music_menu",  "music_battle"};
  std::set<std::string> listed;
  for (const sfx::ClipInfo& c : sfx::Clips()) {
    // The set alone would hide a repeated name; insert reports it through second.
    EXPECT_TRUE(listed.insert(c.name).second) << "listed twice: " << c.name;
    EXPECT_EQ(c.loop, c.name.starts_with("music_")) << c.name;
  }
  EXPECT_EQ(listed, expected);
}

TEST(SfxClips, EveryClipIsAValidWavOfItsLengthAndAudible) {
  for (const sfx::ClipInfo& c : sfx::Clips()) {
    SCOPED_TRACE(c.name);
    const sfx::WavData wav = RenderAndDecode(c.name, 44100);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.samples.size(), static_cast<size_t>(std::lround(c.seconds * 44100)));
    EXPECT_GT(c.seconds, 0.05);
    const Levels l = Measure(wav.samples);
    EXPECT_NEAR(l.peak, c.peak, 0.01);
    EXPECT_GE(l.peak, 0.5);
    EXPECT_LE(l.peak, 0.95);  // headroom: several clips sound at once
    EXPECT_GT(l.rms, 0.02);   // more than a lone spike
    // A pure sine has an RMS of about 0.707 of its peak and a square wave 1.0, so this limit
    // passes the first and catches sound squashed flat against its peak.
    EXPECT_LT(l.rms, l.peak * 0.75);
    if (!c.loop && !wav.samples.empty()) {
      // Effects start and stop at silence, so they never click in or out.
      EXPECT_LE(std::abs(wav.samples.front()), 33);
      EXPECT_LE(std::abs(wav.samples.back()), 33);
    }
  }
}

TEST(SfxClips, RenderingIsDeterministicPerSeed) {
  std::string error;
  const auto a = sfx::RenderClip("bomb", 44100, sfx::kDefaultSeed, error);
  const auto b = sfx::RenderClip("bomb", 44100, sfx::kDefaultSeed, error);
  const auto other = sfx::RenderClip("bomb", 44100, sfx::kDefaultSeed + 1, error);
  ASSERT_TRUE(a && b && other) << error;
  EXPECT_EQ(a->samples, b->samples);
  // Holds only while the bomb clip draws on the seed; a clip without random parts would come out
  // equal.
  EXPECT_NE(a->samples, other->samples);
}

TEST(SfxClips, RendersAtTheLowerRate) {
  const sfx::ClipInfo* info = sfx::FindClip("sun_collect");
  ASSERT_TRUE(info);
  const sfx::WavData wav = RenderAndDecode("sun_collect", 22050);
  EXPECT_EQ(wav.sampleRate, 22050);
  // Rounds as the renderer must: 0.25 s at 22050 Hz is 5512.5 samples, which lround takes to 5513.
  EXPECT_EQ(wav.samples.size(), static_cast<size_t>(std::lround(info->seconds * 22050)));
  EXPECT_GT(Measure(wav.samples).rms, 0.02);
}

TEST(SfxClips, RefusesUnknownNamesAndRates) {
  std::string error;
  EXPECT_FALSE(sfx::RenderClip("no_such_clip", 44100, 1, error));
  EXPECT_NE(error.find("no_such_clip"), std::string::npos);
  error.clear();
  EXPECT_FALSE(sfx::RenderClip("button", 48000, 1, error));
  EXPECT_NE(error.find("48000"), std::string::npos);
  EXPECT_EQ(sfx::FindClip(""), nullptr);
}

TEST(SfxWav, EncodesA44ByteHeaderAndClampsSamples) {
  sfx::Buffer b(22050, 0.0);
  // Five samples of two bytes follow the 44-byte header. 1.5 and -2.0 are clamped to full scale,
  // which is -32767 on the negative side and not -32768; 0.5 becomes 16383.5 and rounds to 16384;
  // NaN turns into 0.
  b.samples = {0.0f, 1.5f, -2.0f, 0.5f, NAN};
  const auto bytes = sfx::EncodeWav(b);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  std::string error;
  const auto wav = sfx::DecodeWav(bytes, error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->samples, (std::vector<int16_t>{0, 32767, -32767, 16384, 0}));
}

TEST(SfxWav, DecodeNamesWhatIsWrong) {
  sfx::Buffer b(44100, 0.01);
  const auto good = sfx::EncodeWav(b);
  std::string error;
  auto truncated = good;
  // Cuts the data off inside the 44-byte header.
  truncated.resize(30);
  EXPECT_FALSE(sfx::DecodeWav(truncated, error));
  EXPECT_FALSE(error.empty());
  auto notWave = good;
  // Byte 8 starts the WAVE tag that follows the RIFF tag and size.
  notWave[8] = 'X';
  EXPECT_FALSE(sfx::DecodeWav(notWave, error));
  EXPECT_NE(error.find("RIFF"), std::string::npos);
  auto stereo = good;
  // Bytes 22 and 23 hold the channel count, low byte first, so this makes it 2.
  stereo[22] = 2;
  EXPECT_FALSE(sfx::DecodeWav(stereo, error));
  EXPECT_NE(error.find("mono"), std::string::npos);
  EXPECT_FALSE(sfx::DecodeWav({}, error));
}

TEST(SfxWav, WriteReportsAnUnwritableFolder) {
  std::string error;
  EXPECT_FALSE(sfx::WriteWav("/nonexistent-dir/x.wav", sfx::Buffer(44100, 0.01), error));
  EXPECT_NE(error.find("/nonexistent-dir"), std::string::npos);
}

TEST(SfxWav, WriteLeavesOnlyTheFinishedFile) {
  const auto dir = std::filesystem::temp_directory_path() / "bw_sfx_write_test";
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(sfx::WriteWav(dir / "a.wav", sfx::Buffer(44100, 0.01), error)) << error;
  // 0.01 s at 44100 Hz is 441 samples of two bytes, so 926 bytes with the header.
  EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), 44u + 2u * 441u);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.wav.part"));
  std::filesystem::remove_all(dir);
}

TEST(SfxSequencer, ParsesMelodyNotation) {
  std::string error;
  // Starts at step 8 and moves every note up two semitones. C4 takes step 8, D#4 steps 9 and 10,
  // the rest 11 to 13, Bb3 step 14 and a5 step 15. A rest moves time on without adding a note, so
  // five tokens give four notes.
  const auto notes = sfx::ParseMelody("C4 D#4:2 r:3 Bb3  a5", 8, 2, error);
  ASSERT_TRUE(notes) << error;
  ASSERT_EQ(notes->size(), 4u);
  EXPECT_EQ((*notes)[0].step, 8);
  EXPECT_EQ((*notes)[0].midi, 62);  // C4 is 60, moved up two
  EXPECT_EQ((*notes)[1].step, 9);
  EXPECT_EQ((*notes)[1].length, 2);
  EXPECT_EQ((*notes)[1].midi, 65);
  EXPECT_EQ((*notes)[2].step, 14);  // after the rest
  EXPECT_EQ((*notes)[2].midi, 60);
  EXPECT_EQ((*notes)[3].midi, 83);
}

TEST(SfxSequencer, RefusesBadTokens) {
  // In turn: an unknown letter, no octave, a zero length, a length that isn't a number, an octave
  // out of range, a rest with its length missing and a length far too long.
  for (const char* bad : {"H4", "C", "C4:0", "C4:x", "C44", "r:", "C4:99999"}) {
    std::string error;
    EXPECT_FALSE(sfx::ParseMelody(bad, 0, 0, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(SfxSequencer, ParsesDrumGrids) {
  // The grid starts at step 16, and each character but a space is one step. The letter matches in
  // either case: K is a full hit, k a softer one. The last K is the seventh character without the
  // space, hence 16 + 6 = 22.
  const auto hits = sfx::ParseDrums("K.k. ..K.", 'k', 16);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].step, 16);
  EXPECT_FLOAT_EQ(hits[0].velocity, 1.0f);
  EXPECT_EQ(hits[1].step, 18);
  EXPECT_LT(hits[1].velocity, 1.0f);
  EXPECT_EQ(hits[2].step, 22);  // spaces only separate bars
}
