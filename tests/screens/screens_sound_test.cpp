// The sound manager, the sound-effect mute, and the small screen components: the shaking
// picture, the idle snap, the toggle log and the orientation switcher.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/game_sound.h"
#include "battle/prefs_keys.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"
#include "screens/animation_snap.h"
#include "screens/image_shake.h"
#include "screens/screen_orientation_controller.h"
#include "screens/sound_fx.h"
#include "screens/sound_manager.h"
#include "screens/toggle_controller.h"
#include "screens_test_support.h"

namespace {

using engine::GameObject;
using screens::SoundManager;
using screenstest::Advance;
using screenstest::kDt;

// Checks sound through a NullAudioBackend, whose history of played clips replaces real output, and
// checks timed components by ticking a world at 60 frames a second. In the sound tests the
// settings come from PlayerPrefs, a SoundManager or SoundFX applies them, and the result is read
// from the history or from a source's mute flag. SoundManager::instance is shared state, and
// several tests are about which manager holds it. The tests outside this fixture call FreshProcess
// themselves before they create a world. Those on random waits record frame numbers and turn the
// gaps into whole seconds.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screenstest::FreshProcess();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move, because engine::Audio owns the backend afterwards. The pointer is
    // good only until TearDown replaces the backend.
    audio = backend.get();
    engine::Audio::SetBackend(std::move(backend));
  }
  void TearDown() override {
    // The world is a member and is destroyed after TearDown, so its audio sources go away when
    // this backend is already gone.
    engine::Audio::SetBackend(nullptr);
    engine::PlayerPrefs::DeleteAll();
  }

  SoundManager* MakeManager(const std::string& name = "SoundManager") {
    GameObject* o = world.CreateObject(name);
    o->SetActive(false);  // authored: its sources and clips are set before it wakes
    auto* manager = o->AddComponent<SoundManager>();
    manager->BgMusic = world.CreateObject("Music", o)->AddComponent<engine::AudioSource>();
    manager->SoundGame = world.CreateObject("Sounds", o)->AddComponent<engine::AudioSource>();
    manager->MusicList = {"music_menu", "music_battle"};
    // The position in this list is the number that PlaySound takes: 2 is "waves_start". The
    // battle's MonterDeath has to arrive as 4, so reordering the list breaks that test.
    manager->listSound = {"victory", "defeat", "waves_start", "plant_death", "monster_death"};
    o->SetActive(true);
    return manager;
  }
  // Call only after something has played: back() on an empty history is undefined.
  const engine::NullAudioBackend::Played& Last() { return audio->history().back(); }

  engine::World world;
  engine::NullAudioBackend* audio = nullptr;
};

}  // namespace

TEST_F(SoundTest, PlaySoundPlaysTheNumberedClipOnTheEffectsSource) {
  SoundManager* manager = MakeManager();
  manager->PlaySound(2);
  ASSERT_EQ(audio->history().size(), 1u);
  EXPECT_EQ(Last().clip, "waves_start");
  // Nothing is stored under kSound here, so a missing setting counts as sound on.
  EXPECT_EQ(Last().volume, 1);
  EXPECT_EQ(manager->SoundGame->clip, "waves_start");
}

// Sound off still plays the clip, at volume 0, so the history grows either way. The setting is
// read at each PlaySound, which is why storing 1 takes effect on the next call without telling the
// manager.
TEST_F(SoundTest, PlaySoundWithSoundStoredOffPlaysMuted) {
  SoundManager* manager = MakeManager();
  engine::PlayerPrefs::SetInt(battle::prefs::kSound, 0);
  manager->PlaySound(1);
  EXPECT_EQ(Last().clip, "defeat");
  EXPECT_EQ(Last().volume, 0);
  EXPECT_TRUE(manager->SoundGame->mute);
  engine::PlayerPrefs::SetInt(battle::prefs::kSound, 1);
  manager->PlaySound(0);
  EXPECT_EQ(Last().clip, "victory");
  EXPECT_EQ(Last().volume, 1);
}

TEST_F(SoundTest, UpdateMusicMutesUnlessMusicIsOn) {
  SoundManager* manager = MakeManager();
  struct Case {
    int32_t stored;  // -1: absent
    bool muted;
  };
  // Only a missing key or exactly 1 leaves the music on. The row with 2 would fail if any nonzero
  // value counted as on.
  for (const Case& c : {Case{-1, false}, Case{0, true}, Case{1, false}, Case{2, true}}) {
    if (c.stored < 0)
      engine::PlayerPrefs::DeleteKey(battle::prefs::kMusic);
    else
      engine::PlayerPrefs::SetInt(battle::prefs::kMusic, c.stored);
    manager->UpdateMusic();
    EXPECT_EQ(manager->BgMusic->mute, c.muted) << "MUSIC_ " << c.stored;
  }
}

TEST_F(SoundTest, BattleSoundsGoThroughTheManagerWhileItLives) {
  SoundManager* manager = MakeManager();
  battle::GameSoundPlayer::Play(battle::GameSound::MonterDeath);
  EXPECT_EQ(Last().clip, "monster_death");
  battle::GameSoundPlayer::ButtonPress();
  EXPECT_EQ(audio->history().size(), 1u) << "the button hook plays nothing";
  engine::Destroy(manager->gameObject());
  // Lets the destruction finish, so that the next sound finds no manager and is dropped without an
  // error.
  world.Tick(kDt);
  battle::GameSoundPlayer::Play(battle::GameSound::Victory);
  EXPECT_EQ(audio->history().size(), 1u);
}

TEST_F(SoundTest, TheFirstManagerStaysAndSurvivesSceneLoads) {
  SoundManager* first = MakeManager();
  MakeManager("Second");
  world.Tick(kDt);
  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_EQ(world.Find("Second"), nullptr);
  // The first manager's object is persistent, so the pointer stays valid after the scene is
  // cleared.
  world.ClearScene();
  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_TRUE(first->gameObject()->isPersistent());
}

TEST_F(SoundTest, ALaterScenesManagerHandsOverItsMusicAndGoes) {
  SoundManager* first = MakeManager();
  first->BgMusic->clip = "music_menu";
  first->BgMusic->loop = true;
  first->BgMusic->Play();
  world.Tick(kDt);
  // Starting the menu tune has already added to the history, so the checks below compare against
  // this count and not a fixed number.
  const size_t played = audio->history().size();
  // The battle scene's manager names its own tune first; the same tune again changes nothing.
  world.ClearScene();
  GameObject* o = world.CreateObject("Battle");
  o->SetActive(false);
  // This manager gets a music list but no audio sources, so the tune can only be played by the
  // first manager's source.
  o->AddComponent<SoundManager>()->MusicList = {"music_battle"};
  o->SetActive(true);
  world.Tick(kDt);
  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_EQ(first->BgMusic->clip, "music_battle");
  ASSERT_GT(audio->history().size(), played);
  EXPECT_EQ(Last().clip, "music_battle");
  EXPECT_TRUE(Last().loop);
  const size_t after = audio->history().size();
  // Naming the tune that is already playing must not start it again, so the history does not grow.
  first->SwitchMusic("music_battle");
  EXPECT_EQ(audio->history().size(), after);
}

TEST_F(SoundTest, AnUnknownSoundNumberIsLoggedAndPlaysNothing) {
  SoundManager* manager = MakeManager();
  engine::LogCapture log;
  // The list has five sounds, so 0 to 4 are valid; 9 is past its end and -1 lies before it.
  manager->PlaySound(9);
  manager->PlaySound(-1);
  EXPECT_TRUE(audio->history().empty());
  EXPECT_TRUE(log.Contains("SoundManager: no game sound 9"));
}

TEST_F(SoundTest, SoundFxMutesItsSourceWhenSoundIsOff) {
  for (int32_t stored : {0, 1}) {
    engine::PlayerPrefs::SetInt(battle::prefs::kSound, stored);
    GameObject* o = world.CreateObject("Fx");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->mute = stored == 1;  // the opposite of what it should become
    o->AddComponent<screens::SoundFX>();
    // SoundFX applies the setting in its first frame, so the mute flag is checked only after a
    // tick.
    world.Tick(kDt);
    EXPECT_EQ(source->mute, stored != 1) << "SOUND_ " << stored;
  }
}

TEST(ToggleController, LogsEachToggle) {
  screenstest::FreshProcess();
  engine::World world;
  GameObject* o = world.CreateObject("Toggles");
  auto* controller = o->AddComponent<screens::ToggleController>();
  auto* toggle = o->AddComponent<engine::Toggle>();
  engine::PersistentCall call;
  call.target = o;
  // The call finds its target by these two strings, so they must match the registered component
  // and method names; FreshProcess does the registering.
  call.component = "ToggleController";
  call.method = "OnClickItem";
  // Passes the toggle's new value as the argument, so SetIsOn(false) logs msg=False.
  call.dynamicBool = true;
  toggle->onValueChanged.push_back(call);

  engine::LogCapture log;
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  controller->OnClickGold(true);
  controller->OnClickGold(false);
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"OnClickItem, msg=False", "OnClickItem, msg=True",
                                      "OnClickGold, isOn=True", "OnClickGold, isOn=False"}));
}

namespace {
// Whole seconds between the frames at which something happened: each gap must sit within a
// frame of a whole second (the first one can be a frame late, being set before the first
// update).
std::vector<int> WholeSecondGaps(const std::vector<int>& frames) {
  std::vector<int> gaps;
  for (size_t i = 1; i < frames.size(); ++i) {
    const int d = frames[i] - frames[i - 1];
    // Rounds to the nearest second. A gap of 119 frames gives (119 + 30) / 60 = 2 and is 1 frame
    // off, which passes; 125 also gives 2 but is 5 frames off and fails.
    const int seconds = (d + 30) / 60;
    EXPECT_LE(std::abs(d - seconds * 60), 1) << "gap of " << d << " frames";
    gaps.push_back(seconds);
  }
  return gaps;
}
}  // namespace

TEST(ImageShake, FiresTheShakeTriggerAtOnceThenEveryTwoToSixWholeSeconds) {
  screenstest::FreshProcess();
  engine::World world;
  GameObject* picture = world.CreateObject("Picture");
  auto* animator = screenstest::PanelAnimator(picture);
  picture->AddComponent<screens::ImageShake>();
  std::vector<int> shakes;
  std::string was = "Idle";
  // 400 seconds with waits of 4 on average give about 100 gaps, enough for each of the five
  // lengths to turn up. FreshProcess seeds the random numbers, so a run can be repeated.
  for (int frame = 1; frame <= 60 * 400; ++frame) {
    world.Tick(kDt);
    const std::string now = animator->GetCurrentStateName();
    // Counts only the change into Shake, because the state lasts for several frames and would
    // otherwise be recorded more than once.
    if (now == "Shake" && was != "Shake") shakes.push_back(frame);
    was = now;
  }
  ASSERT_FALSE(shakes.empty());
  EXPECT_EQ(shakes.front(), 1);
  const auto gaps = WholeSecondGaps(shakes);
  const std::set<int> seen(gaps.begin(), gaps.end());
  // Comparing whole sets checks both sides: no other gap occurs, and each length from 2 to 6 does.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6}));
}

TEST(ImageShake, WithoutAnAnimatorItSaysSo) {
  screenstest::FreshProcess();
  engine::World world;
  engine::LogCapture log;
  world.CreateObject("Bare")->AddComponent<screens::ImageShake>();
  world.Tick(kDt);
  EXPECT_TRUE(log.Contains("ImageShake: \"Bare\" has no Animator"));
}

TEST(AnimationSnap, PlaysTheSecondAnimationOnTrackTenEveryTwoToNineWholeSeconds) {
  screenstest::FreshProcess();
  engine::World world;
  GameObject* o = world.CreateObject("Critter");
  auto* figure = o->AddComponent<engine::SkeletonAnimation>();
  figure->figure = "SnapCritter";
  figure->animationName = "idle";
  auto* snap = o->AddComponent<screens::AnimationSnap>();
  snap->state = {"idle", "wave"};
  snap->rig = o;

  engine::LogCapture log;
  std::vector<int> plays;
  // Holding the last entry keeps it alive, so a new entry cannot get the same address and be taken
  // for the old one.
  std::shared_ptr<engine::TrackEntry> last;
  for (int frame = 1; frame <= 60 * 600; ++frame) {
    world.Tick(kDt);
    auto entry = figure->animationState().GetCurrent(10);
    if (entry && entry != last) {
      EXPECT_EQ(entry->animationName(), "wave");
      EXPECT_FALSE(entry->loop);
      plays.push_back(frame);
    }
    last = entry;
  }
  EXPECT_FLOAT_EQ(snap->attackTime, 0.75f);
  ASSERT_GE(plays.size(), 2u);
  // Unlike the shake, the first play waits as well: 2 to 9 seconds, so frame 120 at the earliest
  // and 541 at the latest, with one frame of allowance.
  EXPECT_GE(plays.front(), 2 * 60);
  EXPECT_LE(plays.front(), 9 * 60 + 1);
  const auto gaps = WholeSecondGaps(plays);
  const std::set<int> seen(gaps.begin(), gaps.end());
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  // Each play logs the figure's current (track 0) animation.
  size_t logged = 0;
  for (const auto& line : log.Lines())
    if (line.text == "idle") ++logged;
  EXPECT_EQ(logged, plays.size());
}

TEST(ScreenOrientationController, WithoutAContentScalerItCallsBackOnceAndLogs) {
  screenstest::FreshProcess();
  engine::World world;
  auto* controller = screens::ScreenOrientationController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->gameObject()->name, "ScreenOrientationController");
  EXPECT_TRUE(controller->gameObject()->isPersistent());
  EXPECT_EQ(screens::ScreenOrientationController::Instance(), controller);

  engine::LogCapture log;
  int calls = 0;
  // The callback runs inside the call itself, before any frame, so code waiting for the switch is
  // not left hanging when there is no scaler.
  controller->SwitchOrientation(screens::ScreenOrientation::Portrait, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  Advance(world, 1);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "uiContentScaler == null");

  // A null callback is accepted, and the error is logged again on each call.
  controller->SwitchOrientation(screens::ScreenOrientation::LandscapeLeft, nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(ScreenOrientationController, AWaitEndsWhenTheWidthChangesOrAfterThirtyFrames) {
  screenstest::FreshProcess();
  engine::World world;
  auto* controller = screens::ScreenOrientationController::Instance();
  int calls = 0;
  // Sets the waiting state by hand, because SwitchOrientation returns without waiting when there
  // is no content scaler.
  auto wait = [&] {
    controller->_complete = [&] { ++calls; };
    controller->_width = static_cast<int32_t>(engine::Screen::width());
    controller->_frame = 0;
    controller->_waitComplete = true;
  };

  wait();  // the screen never follows
  // Exactly 30 frames, after which the wait is still open; the limit has to be passed, not just
  // reached.
  Advance(world, 30.0 / 60);
  EXPECT_EQ(calls, 0);
  world.Tick(kDt);  // the 31st frame
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(controller->_waitComplete);
  Advance(world, 1);
  EXPECT_EQ(calls, 1);

  wait();
  world.Tick(kDt);
  EXPECT_EQ(calls, 1);
  // Ends the wait only because 720 differs from the width that wait() recorded.
  engine::Screen::SetSize({720, 1280});
  world.Tick(kDt);
  EXPECT_EQ(calls, 2);
  // The screen size is shared by the whole process, so it is put back for later tests.
  engine::Screen::Reset();
}
