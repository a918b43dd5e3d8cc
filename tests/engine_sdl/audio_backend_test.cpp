/*
 * Drives the SDL audio backend through real WAV files on SDL's dummy driver, so no sound hardware
 * is needed. The suite renders three clips once into a temporary folder, and the fixture points
 * the engine's sounds folder at it around each test. Tests then open a backend, play clips by name
 * and follow the returned voice numbers. Only one mixer can be open at a time, so a test's backend
 * has to be destroyed before another can be created.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/sounds_dir.h"
#include "sfx/clips.h"
#include "sfx/wav.h"

namespace {

// A sounds folder with a few of the synthesised clips, and the backend on the dummy driver.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps two test runs at the same moment from sharing a folder, which the first
    // to finish would delete under the other.
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("bw_audio_test_" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir_);
    for (const char* name : {"button", "gate", "thunder"}) {
      std::string error;
      const auto buffer = sfx::RenderClip(name, 44100, sfx::kDefaultSeed, error);
      ASSERT_TRUE(buffer) << error;
      ASSERT_TRUE(sfx::WriteWav(*dir_ / (std::string(name) + ".wav"), *buffer, error)) << error;
    }
  }

  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete dir_;
  }

  void SetUp() override {
    // Has to run before Open(), because SDL chooses its audio driver when audio is initialised.
    engine::ConfigureHeadless();
    engine::SetSoundsDir(*dir_);
  }

  // The sounds folder is process-wide state; an empty path puts the default back so the temporary
  // one doesn't outlive the test.
  void TearDown() override { engine::SetSoundsDir({}); }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed open
  // therefore still returns null, and callers must check the pointer before using it.
  std::unique_ptr<engine::SdlAudioBackend> Open(engine::AudioOptions options = {}) {
    std::string error;
    auto backend = engine::SdlAudioBackend::Create(options, error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }

  static inline std::filesystem::path* dir_ = nullptr;
};

}  // namespace

TEST_F(SdlAudioBackendTest, OpensOnTheDummyDriver) {
  auto audio = Open();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->DriverName(), "dummy");
  EXPECT_EQ(audio->Frequency(), 44100);
  EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST_F(SdlAudioBackendTest, PlaysAClipByName) {
  auto audio = Open();
  ASSERT_TRUE(audio);
  const sfx::ClipInfo* thunder = sfx::FindClip("thunder");
  ASSERT_TRUE(thunder);
  const auto seconds = audio->ClipSeconds("thunder");
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, thunder->seconds, 0.01);
  const int voice = audio->Play("thunder", 0.8f, false);
  // Voice numbers of playing clips are positive; 0 means nothing was started.
  EXPECT_GT(voice, 0);
  EXPECT_TRUE(audio->IsPlaying(voice));  // two seconds long: still sounding
  audio->SetVolume(voice, 0.2f);
  audio->Update();
  EXPECT_EQ(audio->ActiveVoices(), 1);
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(SdlAudioBackendTest, AMissingClipIsReportedOnceAndStaysQuiet) {
  auto audio = Open();
  ASSERT_TRUE(audio);
  // The capture must exist before the first Play, since the report comes only once. Two plays and
  // a preload ask for the same clip, yet one line may name it.
  engine::LogCapture log;
  EXPECT_EQ(audio->Play("no_such_clip", 1.0f, false), 0);
  EXPECT_EQ(audio->Play("no_such_clip", 1.0f, true), 0);
  EXPECT_FALSE(audio->Preload("no_such_clip"));
  int reports = 0;
  for (const std::string& line : log.Texts())
    if (line.find("no_such_clip") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  // 0 is what a failed Play returns, so callers can pass it on to IsPlaying and Stop without a
  // check.
  EXPECT_FALSE(audio->IsPlaying(0));
  audio->Stop(0);  // harmless
  // Clip names become file names, so one that would climb out of the sounds folder is refused with
  // its own message.
  EXPECT_EQ(audio->Play("../etc/passwd", 1.0f, false), 0);
  EXPECT_TRUE(log.Contains("bad clip name"));
  EXPECT_EQ(audio->Play("", 1.0f, false), 0);
  // The clips that exist still play.
  EXPECT_GT(audio->Play("button", 1.0f, false), 0);
}

TEST_F(SdlAudioBackendTest, StopsLoopingVoices) {
  auto audio = Open();
  ASSERT_TRUE(audio);
  const int loop = audio->Play("gate", 0.5f, true);
  ASSERT_GT(loop, 0);
  audio->Update();
  EXPECT_TRUE(audio->IsPlaying(loop));
  audio->Stop(loop);
  EXPECT_FALSE(audio->IsPlaying(loop));
  // The stopped voice must be out of the count once Update() has run.
  audio->Update();
  EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST_F(SdlAudioBackendTest, AStaleVoiceNeverTouchesANewerOne) {
  // Two channels with one reserved for loops: both looping plays below must land on that single
  // channel.
  auto audio = Open({44100, 1024, 2, 1});
  ASSERT_TRUE(audio);
  const int first = audio->Play("gate", 1.0f, true);
  audio->Stop(first);
  const int second = audio->Play("gate", 1.0f, true);  // the same reserved channel
  ASSERT_GT(second, 0);
  // The channel is reused but the number is not, so a voice number can't simply be the channel
  // index. That is how a late call with the old number is told apart from one meant for the new
  // sound.
  EXPECT_NE(first, second);
  audio->Stop(first);
  audio->SetVolume(first, 0.0f);
  EXPECT_TRUE(audio->IsPlaying(second));
  EXPECT_FALSE(audio->IsPlaying(first));
}

TEST_F(SdlAudioBackendTest, AFullPoolGivesWayToItsOldestEffect) {
  auto audio = Open({44100, 1024, 3, 1});  // one loop channel, two for effects
  ASSERT_TRUE(audio);
  const int music = audio->Play("gate", 1.0f, true);
  const int a = audio->Play("thunder", 1.0f, false);
  const int b = audio->Play("thunder", 1.0f, false);
  // The first two thunders fill both effect channels, so this third one takes the channel of the
  // oldest, a, while b plays on. The clip lasts two seconds, so a can't have ended by itself this
  // early.
  const int c = audio->Play("thunder", 1.0f, false);
  ASSERT_GT(c, 0);
  EXPECT_FALSE(audio->IsPlaying(a));
  EXPECT_TRUE(audio->IsPlaying(b));
  EXPECT_TRUE(audio->IsPlaying(c));
  EXPECT_TRUE(audio->IsPlaying(music));  // effects never cut the music
}

TEST_F(SdlAudioBackendTest, OnlyOneMixerAtATime) {
  auto audio = Open();
  ASSERT_TRUE(audio);
  std::string error;
  EXPECT_FALSE(engine::SdlAudioBackend::Create({}, error));
  EXPECT_NE(error.find("already open"), std::string::npos);
  // Destroying the first backend is what frees the mixer for the Open() that follows.
  audio.reset();
  EXPECT_TRUE(Open());
}

TEST_F(SdlAudioBackendTest, RefusesBadOptions) {
  std::string error;
  EXPECT_FALSE(engine::SdlAudioBackend::Create({100, 1024, 8, 1}, error));
  EXPECT_NE(error.find("frequency"), std::string::npos);
  // Reserving all four channels for loops would leave none for effects.
  EXPECT_FALSE(engine::SdlAudioBackend::Create({44100, 1024, 4, 4}, error));
  EXPECT_FALSE(engine::SdlAudioBackend::Create({44100, 0, 4, 1}, error));
}

TEST_F(SdlAudioBackendTest, NoDeviceGivesNoBackendAndAReason) {
  // An audio driver that does not exist stands in for a machine without sound.
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string error;
  auto audio = engine::SdlAudioBackend::Create({}, error);
  // Undoes the setenv above, as the Open() at the end needs the dummy driver again.
  engine::ConfigureHeadless();
  EXPECT_FALSE(audio);
  EXPECT_FALSE(error.empty());
  // The app keeps the null backend then; sources play into it as before.
  engine::Audio::SetBackend(std::move(audio));
  // A null pointer was handed over, yet Backend() still refers to a usable object, whose Play
  // gives out positive voice numbers like a real one.
  EXPECT_GT(engine::Audio::Backend().Play("button", 1.0f, false), 0);
  // And the device still opens once the driver is back.
  EXPECT_TRUE(Open());
}

TEST_F(SdlAudioBackendTest, SourcesPlayThroughIt) {
  auto owned = Open();
  ASSERT_TRUE(owned);
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this pointer
  // stays valid until SetBackend(nullptr) destroys the backend.
  engine::SdlAudioBackend* audio = owned.get();
  engine::Audio::SetBackend(std::move(owned));
  const int voice = engine::Audio::Backend().Play("gate", 1.0f, true);
  EXPECT_TRUE(audio->IsPlaying(voice));
  engine::Audio::Backend().Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
  engine::Audio::SetBackend(nullptr);  // closes the device
  EXPECT_TRUE(Open());
}
