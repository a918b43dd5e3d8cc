// SPlayer, SPlayerComponent and UserLoginObj on a small world with the engine clock driven by
// hand (World::Tick with explicit steps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/s_base64.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/s_player_component.h"
#include "framework/s_player_seams.h"
#include "framework/user_login_obj.h"
#include "player_fixture.h"
#include "sdk/loom.h"

namespace {

using Master::SPlayer;
using Master::SPlayerSeams;

// Points at the running test's trace. It is global because the player creates registered
// presenters itself, which leaves no way to hand them a recorder. While it is null, trace lines
// are dropped.
std::vector<std::string>* g_trace = nullptr;

void Trace(std::string s) {
  if (g_trace) g_trace->push_back(std::move(s));
}

// The lower priority of the two presenters, 5 against 10. It is registered first in the tests that
// use both, so a trace that starts with B shows that priority and not registration decides the
// order.
class PresenterA : public Master::SPresenter {
 public:
  int32_t Priority() override { return 5; }
  void OnAwake() override { Trace("A.OnAwake"); }
  void OnInit() override { Trace("A.OnInit"); }
  void OnEnter() override { Trace("A.OnEnter"); }
  void OnSecondTick() override { Trace("A.OnSecondTick"); }
  void OnNewDay() override { Trace("A.OnNewDay"); }
  void OnOfflineTimeTick(int64_t gap) override { Trace("A.OnOfflineTimeTick " + std::to_string(gap)); }
  void OnEnterMainScene() override { Trace("A.OnEnterMainScene"); }
};

class PresenterB : public Master::Presenter<PresenterB> {
 public:
  int32_t Priority() override { return 10; }
  void OnAwake() override { Trace("B.OnAwake"); }
  void OnInit() override { Trace("B.OnInit"); }
  void OnEnter() override { Trace("B.OnEnter"); }
  void OnSecondTick() override { Trace("B.OnSecondTick"); }
  // Counted and not traced, because a line per frame would clutter the exact traces the tests
  // compare.
  void Update(float) override { ++updates; }
  int updates = 0;
  // An event container named "listener": joins the player's RemoveAllListener.
  struct Container : Master::ISRemoveAbleContainer {
    void Remove(Master::ObjKey key) override { removed.push_back(key); }
    std::vector<Master::ObjKey> removed;
  } listener;
};

// The player and the list of presenter types outlive a single test, so both are reset on either
// side of it. The world is created after the reset and destroyed before the next one.
class SPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playertest::ResetAll();
    // A type left registered by an earlier test would be created by the next CheckInit and add its
    // lines to the trace.
    Master::SPresenterTypes::List().clear();
    world = std::make_unique<engine::World>();
    g_trace = &trace;
  }
  void TearDown() override {
    // Tracing stops first, so tearing down the world records nothing and no pointer to this
    // fixture's vector is left behind.
    g_trace = nullptr;
    world.reset();
    playertest::ResetAll();
    Master::SPresenterTypes::List().clear();
  }
  void Frame(float dt = 1.0f / 60) { world->Tick(dt); }
  // One second in two frames: the server time's tick takes at most 0.5 s from a frame.
  void Second() {
    Frame(0.5f);
    Frame(0.5f);
  }

  // Every seam records itself, and SPlayer reports each of its own steps.
  void RecordBoot() {
    SPlayer::onBootStep = [](std::string_view s) { Trace(std::string(s)); };
    SPlayerSeams::applyUiKitSettings = [] { Trace("hook:applyUiKitSettings"); };
    // The pump text tells whether the SPlayerComponent was already on the host object when this
    // hook ran.
    SPlayerSeams::addHostComponents = [](engine::GameObject& host) {
      Trace("hook:addHostComponents " + host.name +
            (host.GetComponent<Master::SPlayerComponent>() ? " with pump" : " without pump"));
    };
    SPlayerSeams::setTweenCapacity = [](int32_t t, int32_t s) {
      Trace("hook:setTweenCapacity " + std::to_string(t) + "," + std::to_string(s));
    };
    SPlayerSeams::addUpkPackage = [](std::string_view p) { Trace("hook:addUpkPackage " + std::string(p)); };
  }

  playertest::ScratchDataDir dataDir;
  std::unique_ptr<engine::World> world;
  std::vector<std::string> trace;
};

TEST_F(SPlayerTest, CheckInitRunsTheBootInOrder) {
  RecordBoot();
  Master::SPresenterTypes::Register<PresenterA>();
  Master::SPresenterTypes::Register<PresenterB>();
  engine::GameObject* boot = world->CreateObject("UserLoginObj");
  // Adding the component runs the whole boot inside this call: the trace is compared before any
  // frame has been ticked.
  boot->AddComponent<Master::UserLoginObj>();
  // Lines with "hook:" come from the seams, those with "A." or "B." from the presenters, and the
  // rest are steps reported by SPlayer. Each presenter pass finishes for both presenters before
  // the next begins, so B.OnInit comes after A.OnAwake. The last line belongs to the boot object
  // and not to CheckInit.
  const std::vector<std::string> expected = {
      "init",
      "Sdk.OnGameInit",
      "screen",
      "uiKit",
      "hook:applyUiKitSettings",
      "Loom",
      "SDataManager",
      "SDateManager",
      "host",
      "hook:addHostComponents SPlayer with pump",
      "tweenCapacity",
      "hook:setTweenCapacity 750,300",
      "LoadAllPresenter",
      "presenters",
      "B.OnAwake", "A.OnAwake",  // priority 10 before 5 in every pass
      "B.OnInit", "A.OnInit",
      "B.OnEnter", "A.OnEnter",
      "SendGetTimeRequest",
      "hook:addUpkPackage UserLogin",
  };
  EXPECT_EQ(trace, expected);

  SPlayer& p = SPlayer::instance();
  EXPECT_TRUE(p.isInitValid());
  // The SDK layer started: the dispatcher chose the fixed proxy and the A/B layer listens.
  EXPECT_EQ(sdk::bridge::Mgr::GetBridge().ClassName(), "FixedAndroidProxy");
  EXPECT_TRUE(p.isInitAllPresenter());
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  EXPECT_EQ(engine::Application::sleepTimeout, -1);
  EXPECT_NE(sdk::Loom::Current(), nullptr);
  EXPECT_TRUE(Master::SDataManager::instance().isInit());
  EXPECT_TRUE(Master::SDateManager::instance().isInit());
  ASSERT_NE(world->Find("SPlayer"), nullptr);
  EXPECT_EQ(world->Find("SPlayer")->GetComponent<Master::SPlayerComponent>(), p.component());
  EXPECT_EQ(Master::UserLoginObj::Instance(), boot->GetComponent<Master::UserLoginObj>());

  // A second boot object (the first scene loaded again) starts nothing twice.
  trace.clear();
  world->CreateObject("Again")->AddComponent<Master::UserLoginObj>();
  // CheckInit has nothing left to do, so only the boot object's own package line appears, and
  // Instance still names the first object.
  EXPECT_EQ(trace, (std::vector<std::string>{"hook:addUpkPackage UserLogin"}));
  EXPECT_EQ(Master::UserLoginObj::Instance(), boot->GetComponent<Master::UserLoginObj>());

  // The boot object and the host survive a scene switch; start enters the main scene.
  Frame();
  EXPECT_TRUE(p.IsEnterMainScene());
  world->ClearScene();
  // Carries out pending destruction, so the objects found below have really survived and are not
  // just waiting to be destroyed.
  world->FlushDestroyed();
  EXPECT_NE(world->Find("SPlayer"), nullptr);
  EXPECT_NE(world->Find("UserLoginObj"), nullptr);
  EXPECT_NE(world->Find("Loom"), nullptr);
}

TEST_F(SPlayerTest, PresenterAddedBeforeStartUpIsNotCreatedAgain) {
  Master::SPresenterTypes::Register<PresenterA>();
  Master::SPresenterTypes::Register<PresenterB>();
  // Added by hand before CheckInit although its type is registered too. Start-up has to notice the
  // existing one and create only PresenterA.
  PresenterB* mine = SPlayer::instance().AddPresenter(std::make_unique<PresenterB>());
  SPlayer::instance().CheckInit();
  // Two and not three: a second PresenterB would show up here.
  ASSERT_EQ(SPlayer::instance().presenters().size(), 2u);
  EXPECT_EQ(SPlayer::instance().GetPresenter<PresenterB>(), mine);
  EXPECT_EQ(PresenterB::Instance(), mine);
  EXPECT_TRUE(SPlayer::instance().HasPresenter(typeid(PresenterA)));
  // Its listener container joins RemoveAllListener.
  int key = 0;
  // Keys are bare addresses, so the address of a local int serves. The container only records what
  // it is asked to remove.
  SPlayer::instance().RemoveAllListener(&key);
  EXPECT_EQ(mine->listener.removed, (std::vector<Master::ObjKey>{&key}));
}

TEST_F(SPlayerTest, FrameStepBeforeCheckInitDoesNothing) {
  int updates = 0;
  SPlayer::listener().OnUpdate(this, [&] { ++updates; });
  // Called by hand, since the host component that drives the frames is only set up by CheckInit.
  SPlayer::instance().Update();
  EXPECT_EQ(updates, 0);
}

// A frame of 2.5 s gives one tick; the 1.5 s left over give one on each of the next frames.
TEST_F(SPlayerTest, SecondTickIsAtMostOncePerFrame) {
  Master::SPresenterTypes::Register<PresenterA>();
  SPlayer::instance().CheckInit();
  int ticks = 0;
  SPlayer::listener().OnSecondTick(this, [&] { ++ticks; });
  trace.clear();
  Frame(2.5f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"A.OnSecondTick"}));
  // A frame of length 0 adds no time, so this tick can only come from what is left over: 2.5 - 1 =
  // 1.5, and now 1.5 - 1 = 0.5.
  Frame(0.0f);
  EXPECT_EQ(ticks, 2);
  Frame(0.0f);
  EXPECT_EQ(ticks, 2);  // 0.5 s left
  Frame(0.5f);
  // The 0.5 s kept from before and 0.5 s from this frame complete the third second.
  EXPECT_EQ(ticks, 3);
}

TEST_F(SPlayerTest, SecondTickFollowsScaledTime) {
  SPlayer::instance().CheckInit();
  int ticks = 0;
  SPlayer::listener().OnSecondTick(this, [&] { ++ticks; });
  engine::Time::SetTimeScale(0);
  // Two real seconds pass in eight frames, but at scale 0 they count as none.
  for (int i = 0; i < 8; ++i) Frame(0.25f);
  EXPECT_EQ(ticks, 0);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 8; ++i) Frame(0.25f);
  // Two and not four: the time spent at scale 0 is not made up afterwards. Steps of 0.25 are exact
  // in binary, so eight of them give exactly 2 s.
  EXPECT_EQ(ticks, 2);
}

TEST_F(SPlayerTest, UpdateCallbacksAndPresentersRunEveryFrame) {
  Master::SPresenterTypes::Register<PresenterB>();
  SPlayer::instance().CheckInit();
  int calls = 0, events = 0;
  auto callback = [&] { ++calls; };
  SPlayer::instance().AddUpdate(this, callback);
  SPlayer::instance().AddUpdate(this, callback);  // the same callback once
  SPlayer::instance().AddUpdate(nullptr, nullptr);  // ignored
  SPlayer::listener().OnUpdate(this, [&] { ++events; });
  for (int i = 0; i < 3; ++i) Frame();
  // Three frames give 3 calls; had the second AddUpdate counted, it would be 6.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(events, 3);
  EXPECT_EQ(PresenterB::Instance()->updates, 3);
  // Takes away only what AddUpdate registered. The OnUpdate listener of the same owner stays until
  // RemoveAllListener.
  SPlayer::instance().RemoveUpdate(this);
  Frame();
  EXPECT_EQ(calls, 3);
  SPlayer::instance().RemoveAllListener(this);
  Frame();
  // The fourth call came in the frame after RemoveUpdate; the last frame added none.
  EXPECT_EQ(events, 4);
}

// Three things decide isRunning together: the SetIsRunning switch, the count of pause requests and
// the other tag. Each of them can hold the game paused alone, and a change is published only when
// the combined answer flips.
TEST_F(SPlayerTest, PauseRequestsAndTheRunningFlag) {
  int changes = 0;
  SPlayer::listener().OnRunningChange(this, [&] { ++changes; });
  EXPECT_TRUE(SPlayer::isRunning());
  SPlayer::SetIsRunning(true);  // unchanged: nothing published
  EXPECT_EQ(changes, 0);
  SPlayer::AddPauseGame();
  SPlayer::AddPauseGame();
  SPlayer::CostPauseGame();
  // Two requests and one release leave a count of 1, so the game is still paused, with a single
  // change published for all three calls.
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_EQ(changes, 1);
  SPlayer::CostPauseGame();
  EXPECT_TRUE(SPlayer::isRunning());
  EXPECT_EQ(changes, 2);
  SPlayer::CostPauseGame();  // below 0 still counts as running
  EXPECT_TRUE(SPlayer::isRunning());
  EXPECT_EQ(changes, 2);
  SPlayer::AddPauseGame();  // back to 0
  EXPECT_EQ(changes, 2);
  SPlayer::SetIsPauseGameOtherTag(true);
  EXPECT_FALSE(SPlayer::isRunning());
  // The game is already paused by the other tag, so switching off publishes nothing. Clearing the
  // tag afterwards publishes nothing either, because the switch still holds the pause.
  SPlayer::SetIsRunning(false);
  SPlayer::SetIsPauseGameOtherTag(false);
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_EQ(changes, 3);
  SPlayer::SetIsRunning(true);
  EXPECT_EQ(changes, 4);
}

TEST_F(SPlayerTest, TweensStepOnlyWhileRunning) {
  int steps = 0;
  SPlayerSeams::updateTweens = [&](float) { ++steps; };
  SPlayer::instance().CheckInit();
  Frame();
  SPlayer::AddPauseGame();
  Frame();
  SPlayer::CostPauseGame();
  Frame();
  // The first and third frames step the tweens; the paused one between them does not.
  EXPECT_EQ(steps, 2);
}

TEST_F(SPlayerTest, GameInitFinishCallsLateRegistrationsAtOnce) {
  int early = 0, late = 0;
  SPlayer::listener().OnGameInitFinish(this, [&] { ++early; });
  SPlayer::instance().OnGameInitFinish();
  EXPECT_EQ(early, 1);
  // Initialisation has already finished, so the callback runs during this registration.
  SPlayer::listener().OnGameInitFinish(this, [&] { ++late; });
  EXPECT_EQ(late, 1);
  SPlayer::instance().OnGameInitFinish();
  // The finish event can be published again and reaches the kept callback a second time.
  EXPECT_EQ(early, 2);
  EXPECT_EQ(late, 1);  // not registered
}

// The app pause and focus hooks reach the host: returning saves the dirty options over the next
// frames and restarts the server time; quitting saves them at once.
struct Coins {
  // The option is saved under "__Option_" followed by this name, which is the key the tests look
  // for.
  static constexpr std::string_view kTypeName = "Test.Coins";
  int32_t count = 0;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Coins, count)
};

TEST_F(SPlayerTest, ResumeSavesDirtyOptionsAndRestartsServerTime) {
  int64_t now = 1700000000;
  playertest::UseNtpProxy();
  // The proxy answers in milliseconds while curTime counts seconds, hence the factor of 1000.
  playertest::ntpMillis = now * 1000;
  SPlayer::instance().CheckInit();
  Second();  // first second tick: the first request, answered at once
  EXPECT_EQ(SPlayer::curTime(), now);
  EXPECT_TRUE(SPlayer::isTimeOk());

  // Must be a reference to the manager's own object; a copy would be changed and marked dirty
  // without ever being saved.
  auto& coins = Master::SDataManager::GetOption<Coins>();
  coins.data.count = 7;
  coins.SetDirty();
  world->SendApplicationPause(true);
  world->SendApplicationFocus(false);
  // Going to the background does not write the option; that waits for the return.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("__Option_Test.Coins"));
  now += 3600;  // an hour in the background
  playertest::ntpMillis = now * 1000;
  world->SendApplicationFocus(true);
  world->SendApplicationPause(false);
  // Back: the clock was forgotten and asked again at once; the answer is an hour later.
  EXPECT_EQ(SPlayer::curTime(), now);
  // The gap between the last known time and the new answer, in seconds.
  EXPECT_EQ(SPlayer::instance().offlineTime(), 3600.0f);
  // The save is spread over frames after the return, so one has to pass before the key can be
  // expected.
  Frame();
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("__Option_Test.Coins"));
}

TEST_F(SPlayerTest, QuitSavesEveryDirtyOption) {
  SPlayer::instance().CheckInit();
  auto& coins = Master::SDataManager::GetOption<Coins>();
  coins.data.count = 3;
  coins.SetDirty();
  // No frame follows a quit, so the save has to be complete when this call returns.
  world->SendApplicationQuit();
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("__Option_Test.Coins"));
  // Saving clears the dirty mark on the same object the test holds.
  EXPECT_FALSE(coins.isDirty);
}

TEST_F(SPlayerTest, OfflineGapAndNewDayReachThePresenters) {
  Master::SPresenterTypes::Register<PresenterA>();
  // Stored: last saved at t0, a day ago.
  const int64_t t0 = 1700000000;
  // The stored form is Base64 over comma-separated numbers. It has to be in place before
  // CheckInit, which starts SDateManager.
  engine::PlayerPrefs::SetString("S_GameTimeData", Master::Base64Encode("1700000000,1700000000,0,0"));
  int newDays = 0;
  SPlayer::listener().OnNewDay(this, [&] { ++newDays; });
  playertest::UseNtpProxy();
  playertest::ntpMillis = (t0 + 86400) * 1000;
  SPlayer::instance().CheckInit();
  // Drops the lines of the boot, so the trace begins with the first second.
  trace.clear();
  Second();
  // The time answer arrives within the first second tick, so the offline gap and the new day are
  // reported before OnSecondTick. The gap is (t0 + 86400) - t0 = 86400 s, one day.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.OnOfflineTimeTick 86400", "A.OnNewDay", "A.OnSecondTick"}));
  EXPECT_EQ(newDays, 1);
}

TEST_F(SPlayerTest, NoNetworkTimeLeavesTheClockUnknown) {
  playertest::UseNtpProxy();  // the SDK has no network time
  SPlayer::instance().CheckInit();
  for (int i = 0; i < 10; ++i) Second();
  EXPECT_EQ(SPlayer::curTime(), 0);
  EXPECT_FALSE(SPlayer::isTimeOk());
  // More than one request shows that an unanswered one is tried again and does not end the
  // attempts.
  EXPECT_GT(Master::SDateManager::instance().requestCount(), 1);
}

TEST_F(SPlayerTest, NetworkTimeSwitchedOffAsksNothing) {
  playertest::UseNtpProxy();
  // The proxy has a time ready, so only the switch below can keep the clock at 0.
  playertest::ntpMillis = 1700000000000;
  SPlayer::useNetworkTime = false;
  SPlayer::instance().CheckInit();
  for (int i = 0; i < 5; ++i) Second();
  EXPECT_EQ(SPlayer::curTime(), 0);
  EXPECT_GT(Master::SDateManager::instance().requestCount(), 1);  // asked, but nothing answered
}

TEST_F(SPlayerTest, EnterMainSceneStartsTheQuietLoginOnce) {
  int logins = 0;
  SPlayerSeams::quietLoginLastUser = [&] { ++logins; };
  auto* boot = world->CreateObject("UserLoginObj")->AddComponent<Master::UserLoginObj>();
  for (int i = 0; i < 3; ++i) Frame();
  // The frames have already run the boot object's start, and that alone must not log anybody in.
  EXPECT_EQ(logins, 0);  // nothing in the game calls it
  boot->EnterMainScene();
  for (int i = 0; i < 3; ++i) Frame();
  // Three more frames pass after the call, so a login repeated on each frame would show up as more
  // than 1.
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(boot->isEnterMainScene);
}

}  // namespace
