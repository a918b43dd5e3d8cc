/*
 * Checks SAudioManager on a host object against an audio backend that only records what is played,
 * then the hooks that tie this layer to the player. Music, game sounds and UI sounds have separate
 * channels, with stored switches for music and sound. Two kinds of pause are told apart: the
 * running flag holds game sounds back, while Pause also silences music and UI sounds. Tests
 * prepare preferences first, then call Make, and step time by ticking the world.
 */
#include "framework/s_audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/sounds_dir.h"
#include "engine/time.h"
#include "engine/world.h"

namespace Master {
namespace {

// A world with the manager on a host object, a sounds folder with a few clips and the null
// audio backend recording what is played.
class SAudioManagerTest : public ::testing::Test {
 protected:
  // The preferences are cleared before a manager exists, because it reads its switches when
  // created. The audio system owns the backend; the fixture keeps a plain pointer to read its
  // history, valid until another backend is set.
  void SetUp() override {
    engine::Time::Reset();
    engine::PlayerPrefs::DeleteAll();
    dir = std::filesystem::temp_directory_path() / ("bw_audio_manager_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* clip : {"theme", "boss", "hit", "tap"}) std::ofstream(dir / (std::string(clip) + ".wav")) << "RIFF";
    engine::SetSoundsDir(dir);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    audio = backend.get();
    engine::Audio::SetBackend(std::move(backend));
  }
  // The world goes first, so the manager is destroyed while its backend and sounds folder still
  // exist. Replacing the backend then ends the life of the one the fixture points at.
  void TearDown() override {
    world.reset();
    engine::SetSoundsDir({});
    std::filesystem::remove_all(dir);
    engine::PlayerPrefs::DeleteAll();
    engine::Audio::SetBackend(std::make_unique<engine::NullAudioBackend>());
  }
  // Creates the manager on a fresh world and ticks once with no time passing, so the component is
  // set up before the test uses it. It is a separate step rather than part of SetUp so that a test
  // can store switches beforehand.
  SAudioManager* Make() {
    world = std::make_unique<engine::World>();
    host = world->CreateObject("SPlayer");
    auto* m = host->AddComponent<SAudioManager>();
    world->Tick(0);
    return m;
  }
  // Counts the starts of a clip over the whole history, so a number here grows and does not drop
  // when a clip ends or is stopped.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio->history()) n += p.clip == clip;
    return n;
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::World> world;
  engine::GameObject* host = nullptr;
  engine::NullAudioBackend* audio = nullptr;
};

TEST_F(SAudioManagerTest, CreationSetsUpThreeChannelsAndReadsTheSwitches) {
  engine::PlayerPrefs::SetInt(SAudioManager::S_PREF_MUSIC_OPEN, 2);  // not 1: off
  SAudioManager* m = Make();
  EXPECT_EQ(SAudioManager::instance(), m);
  EXPECT_EQ(host->GetComponents<engine::AudioSource>().size(), 3u);
  EXPECT_TRUE(m->musicPlayer()->loop);
  EXPECT_FALSE(m->soundPlayer()->loop);
  EXPECT_FALSE(m->isMusicOpen());
  // No value is stored for the sound switch, and a missing one counts as on.
  EXPECT_TRUE(m->isSoundOpen());
  EXPECT_EQ(m->musicPitchTween().curValue, 1);
}

TEST_F(SAudioManagerTest, MusicHandedOverWhileOffStartsWhenSwitchedOn) {
  SAudioManager* m = Make();
  m->SetIsMusicOpen(false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SAudioManager::S_PREF_MUSIC_OPEN, -1), 0);
  SAudioManager::PlayMusic("theme");
  // The clip is remembered although nothing plays, so switching music on later can start it.
  EXPECT_EQ(Played("theme"), 0);
  EXPECT_EQ(SAudioManager::currentMusicName(), "theme");
  m->SetIsMusicOpen(true);
  EXPECT_EQ(Played("theme"), 1);
  EXPECT_TRUE(m->musicPlayer()->isPlaying());
  m->SetIsMusicOpen(false);
  m->SetIsMusicOpen(true);
  EXPECT_EQ(Played("theme"), 2) << "switching off and on restarts the clip";

  engine::LogCapture log;
  SAudioManager::PlayMusic("no_such_tune");
  EXPECT_TRUE(log.Contains("AudioManager->PlayMusic not found audio:no_such_tune"));
  // A clip that is not found leaves the current music in place.
  EXPECT_EQ(SAudioManager::currentMusicName(), "theme");
}

TEST_F(SAudioManagerTest, SwitchingMusicOnWithNoClipPlaysNothing) {
  engine::PlayerPrefs::SetInt(SAudioManager::S_PREF_MUSIC_OPEN, 0);
  SAudioManager* m = Make();
  m->SetIsMusicOpen(true);
  // The whole history is checked, so not even an empty clip name may have reached the backend.
  EXPECT_TRUE(audio->history().empty());
}

TEST_F(SAudioManagerTest, LimitedSoundsPlayUpToTheLimitAndReleaseOnePerDuration) {
  Make();
  // Three requests against a limit of two: the third is dropped, not queued.
  for (int i = 0; i < 3; ++i) SAudioManager::PlaySoundLimit("hit", 1.0f, 2);
  EXPECT_EQ(Played("hit"), 2);
  EXPECT_FALSE(SAudioManager::AllowPlaySoundLimit("hit"));
  // 59 ticks of 1/60 s stay just short of the one-second duration, so both places are still taken.
  for (int i = 0; i < 59; ++i) world->Tick(1.0f / 60);
  SAudioManager::PlaySoundLimit("hit", 1.0f, 2);
  EXPECT_EQ(Played("hit"), 2) << "not a second yet";
  // This brings the time to 61/60 s. The step is two frames long, so float rounding cannot leave
  // the total just under a second.
  world->Tick(1.0f / 30);
  EXPECT_TRUE(SAudioManager::AllowPlaySoundLimit("hit"));
  SAudioManager::PlaySoundLimit("hit", 1.0f, 2);
  EXPECT_EQ(Played("hit"), 3);
}

TEST_F(SAudioManagerTest, AFirstLimitedPlayAlwaysPlaysEvenWithLimitZero) {
  Make();
  SAudioManager::PlayUISoundLimit("tap", 1.0f, 0);
  // The first request gets through without a look at the limit; the second meets a count of one
  // against a limit of zero.
  SAudioManager::PlayUISoundLimit("tap", 1.0f, 0);
  EXPECT_EQ(Played("tap"), 1);
  // The game-sound table knows nothing of the limit just reached, so the same clip is still
  // allowed there.
  EXPECT_TRUE(SAudioManager::AllowPlaySoundLimit("tap")) << "UI limits are their own table";
  engine::LogCapture log;
  SAudioManager::PlaySoundLimit("nope", 1.0f, 1);
  EXPECT_TRUE(log.Contains("AudioManager->not found audio:nope"));
}

TEST_F(SAudioManagerTest, PitchRampEndsExactlyAndStops) {
  SAudioManager* m = Make();
  SAudioManager::MusicPitchTo(0.5f, 1);
  for (int i = 0; i < 70; ++i) world->Tick(1.0f / 60);
  // The floats are compared exactly, so the ramp must finish by setting its target value and not
  // by stopping close to it.
  EXPECT_EQ(m->musicPitchTween().curValue, 0.5f);
  EXPECT_FALSE(m->musicPitchTween().running);
}

TEST_F(SAudioManagerTest, RunningChangeHoldsGameSoundsOnlyWhileTheSoundSwitchIsOn) {
  SAudioManager* m = Make();
  SAudioManager::OnRunningChange(false);
  EXPECT_TRUE(SAudioManager::listenerPause());
  SAudioManager::PlaySound("hit");
  SAudioManager::PlayUISound("tap");
  EXPECT_EQ(Played("hit"), 0) << "held back";
  EXPECT_EQ(Played("tap"), 1) << "the UI channel ignores the listener pause";
  // A game sound requested during the pause is kept by its channel and starts when the listener
  // resumes, without a second request.
  SAudioManager::OnRunningChange(true);
  EXPECT_EQ(Played("hit"), 1) << "played once the pause clears";

  // With the switch off, requests are dropped rather than held, so the count of "hit" stays at the
  // one play from above.
  m->SetIsSoundOpen(false);
  SAudioManager::OnRunningChange(false);
  EXPECT_FALSE(SAudioManager::listenerPause()) << "with sound off the running flag does nothing";
  SAudioManager::PlaySound("hit");
  SAudioManager::PlayUipackUISound("ui://Common/click");
  EXPECT_EQ(Played("hit"), 1);
}

TEST_F(SAudioManagerTest, PauseStopsMusicAndUiSoundsAndResumeBringsMusicBack) {
  SAudioManager* m = Make();
  SAudioManager::PlayMusic("boss");
  SAudioManager::Pause();
  EXPECT_TRUE(m->isPause());
  EXPECT_FALSE(m->musicPlayer()->isPlaying());
  // The sound is refused outright here, in contrast to the running flag, which lets UI sounds
  // through.
  SAudioManager::PlayUISound("tap");
  EXPECT_EQ(Played("tap"), 0);
  SAudioManager::Resume();
  EXPECT_TRUE(m->musicPlayer()->isPlaying());
  EXPECT_FALSE(SAudioManager::listenerPause());
}

}  // namespace
}  // namespace Master

#include "engine/content.h"
#include "ui/ui_package.h"

namespace Master {
namespace {

TEST_F(SAudioManagerTest, PackageSoundItemsPlayOnTheUiChannel) {
  engine::Content::SetRoot(std::string(BW_TEST_FIXTURES) + "/content");
  ASSERT_NE(ui::UIPackage::AddPackage("Sounds"), nullptr);
  Make();
  SAudioManager::PlayUipackUISound("ui://Sounds/click");
  // The package item is called "click", but the clip it refers to is "tap", which is the name the
  // backend sees.
  EXPECT_EQ(Played("tap"), 1);
  SAudioManager::PlayUipackUISound("ui://Sounds/none");
  SAudioManager::Pause();
  SAudioManager::PlayUipackUISound("ui://Sounds/click");
  // Covers the missing item as well: neither that request nor the one during the pause added a
  // play.
  EXPECT_EQ(Played("tap"), 1) << "nothing while paused";
  SAudioManager::Resume();
  // The fixture does not touch packages or the content root, so this test puts both back itself.
  ui::UIPackage::RemoveAllPackages();
  engine::Content::SetRoot(BW_CONTENT_DIR);
}

}  // namespace
}  // namespace Master

#include "engine/tween_manager.h"
#include "framework/big_tips.h"
#include "framework/framework_seams.h"
#include "framework/language_mgr.h"
#include "framework/s_dialog.h"
#include "framework/s_name_tree.h"
#include "framework/tween_tool.h"
#include "framework/s_player.h"
#include "framework/s_player_seams.h"
#include "framework/s_vibration_manager.h"

namespace Master {
namespace {

TEST_F(SAudioManagerTest, ThePlayersRunningFlagDrivesTheListenerPause) {
  Make();
  // Without this frame the manager would not yet hear the player, and the pause below would pass
  // it by.
  world->Tick(1.0f / 60);  // the first frame registers on the player's listener
  SPlayer::AddPauseGame();
  EXPECT_TRUE(SAudioManager::listenerPause());
  SPlayer::CostPauseGame();
  EXPECT_FALSE(SAudioManager::listenerPause());
  world.reset();  // destroyed: its registration goes with it
  // Pausing again shows that the player no longer calls into the destroyed manager; the matching
  // CostPauseGame keeps the pause count balanced for later tests.
  SPlayer::AddPauseGame();
  SPlayer::CostPauseGame();
}

TEST(FrameworkSeams, FillThePlayersHooksWithThisLayersPieces) {
  engine::Content::SetRoot(BW_CONTENT_DIR);
  LanguageMgr::Reset();
  LanguageMgr::sysLanguageCode = [] { return std::string("en"); };
  // Cleared first, so the assertions below can only be met by what InstallFrameworkSeams sets.
  SPlayerSeams::Clear();
  InstallFrameworkSeams();
  ASSERT_TRUE(SPlayerSeams::setTweenCapacity && SPlayerSeams::updateTweens && SPlayerSeams::addUpkPackage &&
              SPlayerSeams::addHostComponents);
  SPlayerSeams::setTweenCapacity(750, 300);
  EXPECT_EQ(engine::TweenManager::TweenersCapacity(), 750);
  EXPECT_EQ(engine::TweenManager::SequencesCapacity(), 300);
  engine::World world;
  engine::GameObject* host = world.CreateObject("SPlayer");
  SPlayerSeams::addHostComponents(*host);
  ASSERT_NE(host->GetComponent<SAudioManager>(), nullptr);
  ASSERT_NE(host->GetComponent<SVibrationManager>(), nullptr);
  // The hook above has already added both components; a second call must find them and add no
  // duplicate.
  AddAudioAndVibration(*host);
  EXPECT_EQ(host->GetComponents<SAudioManager>().size(), 1u) << "once";
  ASSERT_TRUE(SDialog::AddLanguageObserver && SDialog::AddUpkPackage && SNameTree::stopAllTween && BigTips::GetTextByKey);
  std::string text;
  // The tip text goes through the installed hook to the language table of the real content.
  EXPECT_TRUE(BigTips::GetTextByKey("OK", text));
  // The hooks are process-wide statics. They are emptied again so that later tests start without
  // this layer attached.
  SPlayerSeams::Clear();
  SDialog::AddLanguageObserver = nullptr;
  SDialog::AddUpkPackage = nullptr;
  SNameTree::runTween = SNameTree::runTweenX = nullptr;
  SNameTree::stopAllTween = nullptr;
  BigTips::GetTextByKey = nullptr;
  LanguageMgr::topLayer = nullptr;
  TweenTool::topLayer = nullptr;
  LanguageMgr::sysLanguageCode = nullptr;
  LanguageMgr::Reset();
  engine::TweenManager::Reset();
}

}  // namespace
}  // namespace Master
