/*
 * Checks the two music loops both as rendered samples and as song data. The parameterised tests
 * take a clip name, render it and look for a click at the loop point, a wrong length or a silent
 * stretch. The plain tests read the songs' tracks and notes directly, which shows a composing
 * mistake without any audio work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sfx/clips.h"
#include "sfx/songs.h"

namespace {

// A failed render is recorded and gives an empty buffer, so callers must check the size before
// reading samples.
sfx::Buffer Render(const std::string& name) {
  std::string error;
  auto buffer = sfx::RenderClip(name, 44100, sfx::kDefaultSeed, error);
  EXPECT_TRUE(buffer) << error;
  return buffer ? *buffer : sfx::Buffer{};
}

// The largest step between neighbouring samples, and the typical one.
struct Steps {
  double max = 0;
  double mean = 0;
};

// Looks at neighbours inside the vector only, never at the wrap from last to first. Samples 0,
// 0.5, 0.25 have steps 0.5 and 0.25, so max is 0.5 and mean 0.375; fewer than two samples give
// zeros.
Steps InnerSteps(const std::vector<float>& s) {
  Steps st;
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const double d = std::abs(static_cast<double>(s[i]) - s[i - 1]);
    st.max = std::max(st.max, d);
    sum += d;
  }
  st.mean = s.size() > 1 ? sum / static_cast<double>(s.size() - 1) : 0;
  return st;
}

}  // namespace

class SfxMusic : public ::testing::TestWithParam<std::string> {};

TEST_P(SfxMusic, LoopEndJoinsItsStartWithoutAClick) {
  const sfx::Buffer music = Render(GetParam());
  ASSERT_GT(music.samples.size(), 2u);
  const Steps inner = InnerSteps(music.samples);
  // The step a player makes when it wraps from the last sample to the first, which InnerSteps
  // leaves out.
  const double join = std::abs(static_cast<double>(music.samples.front()) - music.samples.back());
  EXPECT_LT(join, 0.05);
  // Scales the limit to the music: a mean step of 0.005 allows 0.021 here, tighter than the fixed
  // 0.05 above.
  EXPECT_LE(join, 4 * inner.mean + 1e-3) << "typical step " << inner.mean;
  // The few milliseconds either side of the join carry on as one signal: the tail of the
  // loop moves no more than it does anywhere else.
  std::vector<float> seam(music.samples.end() - 441, music.samples.end());
  // Tail first, then head, puts the join in the middle as an ordinary step, with 441 samples or 10
  // ms on each side.
  seam.insert(seam.end(), music.samples.begin(), music.samples.begin() + 441);
  EXPECT_LE(InnerSteps(seam).max, inner.max);
}

TEST_P(SfxMusic, LastsTwentyToFortySecondsOfWholeBars) {
  const sfx::ClipInfo* info = sfx::FindClip(GetParam());
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->loop);
  EXPECT_GE(info->seconds, 20.0);
  EXPECT_LE(info->seconds, 40.0);
  // Any name other than music_menu gets the battle song, so a third loop would need its own case
  // here.
  const sfx::Song song = GetParam() == "music_menu" ? sfx::MenuSong() : sfx::BattleSong();
  EXPECT_EQ(song.steps % 16, 0);
  // The clip table and the song each give a length, and the two must agree.
  EXPECT_NEAR(song.Seconds(), info->seconds, 1e-9);
}

TEST_P(SfxMusic, NoBarFallsSilent) {
  const sfx::Buffer music = Render(GetParam());
  // Sixteen equal slices; the division leaves out at most 15 samples at the very end.
  const size_t bar = music.samples.size() / 16;
  for (size_t b = 0; b < 16; ++b) {
    double sum = 0;
    for (size_t i = b * bar; i < (b + 1) * bar; ++i) sum += music.samples[i] * music.samples[i];
    EXPECT_GT(std::sqrt(sum / static_cast<double>(bar)), 0.05) << "bar " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, SfxMusic, ::testing::Values("music_menu", "music_battle"));

TEST(SfxSongs, HaveMelodyBassChordsAndDrums) {
  for (const sfx::Song& song : {sfx::MenuSong(), sfx::BattleSong()}) {
    std::set<std::string> names;
    for (const sfx::Track& t : song.tracks) {
      names.insert(t.name);
      EXPECT_FALSE(t.notes.empty()) << t.name;
      for (const sfx::Note& n : t.notes) {
        EXPECT_GE(n.step, 0) << t.name;
        EXPECT_LT(n.step, song.steps) << t.name;
      }
    }
    for (const char* part : {"lead", "bass", "arp", "kick", "snare", "hat"})
      EXPECT_TRUE(names.count(part)) << part;
  }
}

TEST(SfxSongs, MelodyFillsTheWholeLoop) {
  const sfx::Song song = sfx::MenuSong();
  const auto lead = std::find_if(song.tracks.begin(), song.tracks.end(),
                                 [](const sfx::Track& t) { return t.name == "lead"; });
  ASSERT_NE(lead, song.tracks.end());
  int last = 0;
  // A note covers step up to step + length, so one at 14 with length 2 ends at 16. Equality with
  // song.steps below means the tune neither stops short nor runs past the loop.
  for (const sfx::Note& n : lead->notes) last = std::max(last, n.step + n.length);
  EXPECT_EQ(last, song.steps);
}

TEST(SfxSongs, TheTwoTakesDiffer) {
  EXPECT_GT(sfx::BattleSong().bpm, sfx::MenuSong().bpm);
  EXPECT_NE(Render("music_menu").samples.size(), Render("music_battle").samples.size());
}
