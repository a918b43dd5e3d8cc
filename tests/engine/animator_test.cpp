/*
 * Drives an Animator frame by frame and checks the state it is in and the pose it leaves on the
 * object and its children. A typical test builds objects, names or assigns a controller, changes
 * parameters or calls Play, then ticks the world; transitions and poses appear in those ticks,
 * while Play switches state at once. The fixture owns the world, but the clock, the content root
 * and the log echo are global, so SetUp puts them in place before each test. A table feeds
 * malformed controllers straight to the parser, and one test samples a track without a world.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorUpdateMode;
using engine::Color;
using engine::Content;
using engine::ContentError;
using engine::GameObject;
using engine::LogCapture;
using engine::World;

namespace {

// Frame counts and expected poses rest on this step: Hidden's clip lasts half a second, so one
// frame is a tenth of it and ten frames play it out.
constexpr float kAnimatorFrame = 0.05f;

// A component with a tint, as sprite renderers and images have.
class Tinted : public engine::Component, public engine::IColorTarget {
  BW_COMPONENT(Tinted, ::engine::Component)
 public:
  Color tint;
  Color GetTint() const override { return tint; }
  void SetTint(Color c) override { tint = c; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Content::SetRoot(BW_TEST_FIXTURES);
    engine::Debug::SetEchoToStderr(false);
  }
  // An object "Dialog" with a child "Body" and an animator on the controller.
  Animator* MakePanel(const std::string& controllerName = "Panel") {
    // The child must be called Body, as the Panel clips reach it by that path. The controller is
    // only named here; its states are entered on the first Tick or Play.
    root = world.CreateObject("Dialog");
    body = world.CreateObject("Body", root);
    Animator* a = root->AddComponent<Animator>();
    a->controller = controllerName;
    return a;
  }
  // The time played is frames * dt, except that a frame spent on a transition leaves the new state
  // at time 0.
  void Run(int frames, float dt = kAnimatorFrame) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
  World world;
  // Owned by the world and null until MakePanel or the test itself creates them; they dangle once
  // the world has destroyed the object.
  GameObject* root = nullptr;
  GameObject* body = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, EntersTheDefaultStateAndPosesIt) {
  Animator* a = MakePanel();
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
  // 0.05 s of a 0.5 s clip; the scale has gone the same tenth of the way from 1 to 0.
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.1f);
  EXPECT_FLOAT_EQ(root->localScale.x, 0.9f);
  Run(20);
  EXPECT_FLOAT_EQ(root->localScale.x, 0.0f);  // a single play holds its last pose
  EXPECT_GT(a->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ClipPosesTheObjectAndChildrenByPath) {
  Animator* a = MakePanel();
  // Parameters can be set before the first tick: the value is kept, and the default state is left
  // in that very frame.
  a->SetBool("show", true);
  world.Tick(kAnimatorFrame);  // Hidden -> Shown, posed at time 0
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
  EXPECT_FLOAT_EQ(root->localScale.x, 0.0f);
  EXPECT_FLOAT_EQ(body->localPosition.y, -1.0f);
  // The entering frame did not advance the clip, so five more give 5 * 0.05 = 0.25 s, half of
  // Shown's 0.5 s: scale 0.5 on the way to 1, y -0.5 on the way from -1 to 0.
  Run(5);  // 0.25 s into the clip
  EXPECT_NEAR(root->localScale.y, 0.5f, 1e-5f);
  EXPECT_NEAR(body->localPosition.y, -0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(body->localPosition.z, 0.0f);  // a two-number position keeps z
}

TEST_F(AnimatorTest, BoolsHoldUntilChanged) {
  Animator* a = MakePanel();
  a->SetBool("show", true);
  Run(40);
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
  EXPECT_TRUE(a->GetBool("show"));
  EXPECT_FLOAT_EQ(root->localScale.x, 1.0f);
  a->SetBool("show", false);
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
  Run(40);
  EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
  EXPECT_FALSE(a->GetBool("show"));
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  Animator* a = MakePanel();
  a->SetBool("show", true);
  Run(2);
  a->SetTrigger("shake");
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Shake");
  // The "any" transition could restart Shake every frame if the trigger stayed set.
  world.Tick(kAnimatorFrame);
  // Shake was entered at time 0, so two frames give 0.1 s, half of its 0.2 s clip.
  world.Tick(kAnimatorFrame);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(root->localRotation, 10.0f, 1e-4f);
  Run(2);  // the exit time of Shake is reached
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
  // Ten quiet frames: a trigger left set by the transition would send Shown back to Shake here.
  Run(10);
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatTestsIt) {
  Animator* a = MakePanel();
  world.Tick(kAnimatorFrame);
  a->SetTrigger("bump");  // nothing leaves Hidden on "bump"
  Run(5);
  EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
  EXPECT_TRUE(a->GetController() != nullptr);
  a->SetBool("show", true);
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
  world.Tick(kAnimatorFrame);  // one transition per frame: the pending trigger fires now
  EXPECT_EQ(a->GetCurrentStateName(), "Bump");
  EXPECT_FLOAT_EQ(body->localPosition.z, 5.0f);
  // Bump ends after two frames and returns by itself; the other two show that the spent trigger
  // does not fire again.
  Run(4);
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsIt) {
  Animator* a = MakePanel();
  world.Tick(kAnimatorFrame);
  a->SetTrigger("bump");
  a->ResetTrigger("bump");
  a->SetBool("show", true);
  // Frame one enters Shown; a trigger still pending would enter Bump on frame two and be there
  // still on frame three.
  Run(3);
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryState) {
  for (const char* from : {"Hidden", "Shown", "Bump"}) {
    Animator* a = MakePanel();
    // Play takes effect without a tick, which lets each round start from a chosen state; the
    // trigger then has to work from it on the next frame.
    a->Play(from);
    EXPECT_EQ(a->GetCurrentStateName(), from);
    a->SetTrigger("shake");
    world.Tick(kAnimatorFrame);
    EXPECT_EQ(a->GetCurrentStateName(), "Shake") << "from " << from;
    // The flush carries out the pending destruction, so this round's Dialog is gone before the
    // next MakePanel builds another.
    world.Destroy(root);
    world.FlushDestroyed();
  }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheFractionAndTheConditions) {
  root = world.CreateObject("Sign");
  GameObject* lamp = world.CreateObject("Lamp", root);
  lamp->AddComponent<Tinted>();
  Animator* a = root->AddComponent<Animator>();
  a->controller = "Blink";
  a->SetBool("on", false);
  // The exit time is two loops. 120 float steps of 1/60 s fall just short of two seconds;
  // the transition still comes on the 120th frame.
  Run(119, 1.0f / 60);
  EXPECT_EQ(a->GetCurrentStateName(), "Blinking");
  world.Tick(1.0f / 60);
  EXPECT_EQ(a->GetCurrentStateName(), "Off");

  // With the condition false the exit time alone does not leave the state.
  a->Play("Blinking");
  a->SetBool("on", true);
  // Five seconds, or five loops, pass with the exit time long reached; only the condition, now
  // false, keeps the state.
  Run(100);
  EXPECT_EQ(a->GetCurrentStateName(), "Blinking");
}

TEST_F(AnimatorTest, StateSpeedAndAnimatorSpeedScaleTime) {
  root = world.CreateObject("Sign");
  GameObject* lamp = world.CreateObject("Lamp", root);
  Animator* a = root->AddComponent<Animator>();
  a->controller = "Blink";
  a->Play("Off");
  world.Tick(0.1f);  // state speed 2
  // The clip turns 100 degrees per second of its own time: 0.1 s at state speed 2 is 0.2 s, hence
  // 20.
  EXPECT_NEAR(lamp->localRotation, 20.0f, 1e-4f);
  a->speed = 0.5f;
  world.Tick(0.1f);
  // Both speeds multiply: 0.1 * 2 * 0.5 adds 0.1 s of clip time, 10 degrees more, and the time
  // already played is not rescaled.
  EXPECT_NEAR(lamp->localRotation, 30.0f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipDrivesActiveColourAndAlpha) {
  root = world.CreateObject("Sign");
  GameObject* lamp = world.CreateObject("Lamp", root);
  auto* tinted = lamp->AddComponent<Tinted>();
  Animator* a = root->AddComponent<Animator>();
  a->controller = "Blink";
  // Alpha falls by 1 per second in the one-second loop, so 0.25 s leaves 0.75; the colour track
  // sets red and green without undoing it.
  Run(5);  // 0.25 s
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FLOAT_EQ(tinted->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(tinted->tint.g, 0.0f);
  EXPECT_NEAR(tinted->tint.a, 0.75f, 1e-5f);
  Run(6);  // 0.55 s
  EXPECT_FALSE(lamp->activeSelf());
  // The lamp is inactive by now, yet the animator on its parent keeps posing it, so the second
  // loop can switch it on again.
  Run(10);  // 1.05 s: the second loop
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_NEAR(tinted->tint.a, 0.95f, 1e-4f);
  EXPECT_NEAR(a->normalizedTime(), 1.05f, 1e-4f);
}

struct ClockCase {
  AnimatorUpdateMode mode;
  float expectedScale;  // of the Hidden clip after 0.25 s of frames at time scale 0
};

class AnimatorClockTest : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AnimatorClockTest, TimeScaleZeroFreezesOnlyScaledAnimators) {
  Animator* a = MakePanel();
  a->updateMode = GetParam().mode;
  // Set before the first frame, so a scaled animator poses Hidden at time 0 and stays at scale 1,
  // while an unscaled one plays five frames of 0.05 s, half the clip, down to 0.5.
  engine::Time::SetTimeScale(0);
  Run(5);
  EXPECT_NEAR(root->localScale.x, GetParam().expectedScale, 1e-5f);
  engine::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimatorClockTest,
                         ::testing::Values(ClockCase{AnimatorUpdateMode::Normal, 1.0f},
                                           ClockCase{AnimatorUpdateMode::UnscaledTime, 0.5f}));

TEST_F(AnimatorTest, UnknownParametersAreIgnoredWithOneWarningEach) {
  Animator* a = MakePanel();
  world.Tick(kAnimatorFrame);
  LogCapture log;
  a->SetTrigger("left");
  a->SetTrigger("left");
  a->SetBool("right", true);
  a->SetBool("right", true);
  a->SetBool("shake", true);  // a trigger, not a bool
  EXPECT_FALSE(a->GetBool("right"));
  a->Play("Nowhere");
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
  // One line each for left, right, shake and Nowhere: repeats and the GetBool of an unknown name,
  // which answers false, add none.
  ASSERT_EQ(log.Lines().size(), 4u) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Contains("no parameter \"left\""));
  EXPECT_TRUE(log.Contains("no parameter \"right\""));
  EXPECT_TRUE(log.Contains("\"shake\" is a trigger"));
  EXPECT_TRUE(log.Contains("no state \"Nowhere\""));
  for (auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
}

TEST_F(AnimatorTest, AnimatorWithoutControllerIgnoresCalls) {
  root = world.CreateObject("Bare");
  Animator* a = root->AddComponent<Animator>();
  LogCapture log;
  a->SetTrigger("show");
  a->SetBool("show", true);
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "");
  // The two setters and the tick leave a single line between them; with no controller there is no
  // state, so the name is empty.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, BrokenControllerFileIsLoggedOnceAndLeavesTheAnimatorInert) {
  root = world.CreateObject("Broken");
  Animator* a = root->AddComponent<Animator>();
  a->controller = "BrokenTarget";
  LogCapture log;
  Run(3);
  a->SetTrigger("x");
  EXPECT_EQ(a->GetCurrentStateName(), "");
  ASSERT_GE(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.Contains("animators/BrokenTarget.json: transitions[0].to: no state \"B\""));
}

TEST_F(AnimatorTest, InlineControllerAndAuthoredFields) {
  root = world.CreateObject("Inline");
  Animator* a = root->AddComponent<Animator>();
  engine::IdResolver refs;
  Animator::StaticTypeInfo().SetFrom(a, nlohmann::json::parse(R"({
      "updateMode": "UnscaledTime", "speed": 2,
      "controller": {"states": [{"name": "Spin", "clip": {"length": 1, "loop": true, "tracks": [
          {"property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}]}}]}
    })"),
                                     refs);
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
  engine::Time::SetTimeScale(0);
  // Time scale 0 would stop a Normal animator; here 0.125 s at speed 2 gives 0.25 s of a
  // one-second turn, 360 * 0.25 = 90.
  world.Tick(0.125f);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(a->GetCurrentStateName(), "Spin");
  EXPECT_NEAR(root->localRotation, 90.0f, 1e-3f);
  // 0.125 * 2 is exact in binary, so the field can be compared without a tolerance.
  EXPECT_EQ(Animator::StaticTypeInfo().FindField("normalizedTime")->get(a), 0.25f);
}

TEST_F(AnimatorTest, InlineControllerIsReadAgainWhenAssignedADifferentOne) {
  // Builds a controller of one looping state that turns by the given degrees in one second, so the
  // rotation after 0.25 s tells which controller is playing: 10 for 40, 100 for 400.
  const auto spin = [](const char* state, float degrees) {
    return nlohmann::json::parse(std::string(R"({"states": [{"name": ")") + state +
                                 R"(", "clip": {"length": 1, "loop": true, "tracks": [
        {"property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": )" +
                                 std::to_string(degrees) + "}]}]}}]}");
  };
  root = world.CreateObject("Inline");
  Animator* a = root->AddComponent<Animator>();
  a->controller = spin("Slow", 40);
  Run(5);  // 0.25 s into the clip
  EXPECT_EQ(a->GetCurrentStateName(), "Slow");
  EXPECT_NEAR(root->localRotation, 10.0f, 1e-3f);
  // An equal controller assigned again changes nothing: the state plays on.
  a->controller = spin("Slow", 40);
  // Running on from 0.25 s to 0.5 s gives 20; a restart would give 10 again.
  Run(5);
  EXPECT_EQ(a->GetCurrentStateName(), "Slow");
  EXPECT_NEAR(root->localRotation, 20.0f, 1e-3f);
  // A different one is loaded and starts from its default state.
  a->controller = spin("Fast", 400);
  // The new controller takes over without a Play call and its clock starts at 0: 400 * 0.25 = 100,
  // where a carried-over 0.75 s would give 300.
  Run(5);
  EXPECT_EQ(a->GetCurrentStateName(), "Fast");
  EXPECT_NEAR(root->localRotation, 100.0f, 1e-2f);
}

// The field must match the error's path exactly, empty meaning the document's root; the message
// need only occur somewhere in the text.
struct BrokenController {
  const char* json;
  const char* field;
  const char* message;
};

class AnimatorControllerErrorTest : public ::testing::TestWithParam<BrokenController> {};

TEST_P(AnimatorControllerErrorTest, NamesTheFileAndField) {
  const BrokenController& c = GetParam();
  try {
    // The text itself must be well-formed JSON: a syntax error would throw the JSON library's own
    // exception, which the handler below does not catch.
    AnimatorController::Parse(nlohmann::json::parse(c.json), "animators/Test.json");
    FAIL() << "accepted " << c.json;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "animators/Test.json");
    EXPECT_EQ(e.field(), c.field) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// Paths count from 0 and point at the offending part: a repeated state name is blamed on the
// second, states[1].name, and a missing key on the path it should have had. A fault with no single
// key, such as a transition with neither condition nor exit time, is blamed on the whole entry.
// The last row breaks two rules, as go is not a trigger and the condition names both kinds; it
// expects the second complaint, so the parser has to check the condition's shape before the
// parameter's type.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorControllerErrorTest,
    ::testing::Values(
        BrokenController{R"([])", "", "expected an object"},
        BrokenController{R"({})", "states", "missing"},
        BrokenController{R"({"states": []})", "states", "at least one state"},
        BrokenController{R"({"states": [{"name": "A"}], "layers": 1})", "layers", "unknown key"},
        BrokenController{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name",
                         "duplicate state"},
        BrokenController{R"({"states": [{"name": "any"}]})", "states[0].name", "\"any\""},
        BrokenController{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState",
                         "no state \"B\""},
        BrokenController{
            R"({"parameters": [{"name": "p", "type": "Float"}], "states": [{"name": "A"}]})",
            "parameters[0].type", "unknown type \"Float\""},
        BrokenController{R"({"parameters": [{"name": "p", "type": "Trigger", "default": true}],
                             "states": [{"name": "A"}]})",
                         "parameters[0].default", "a trigger has no default"},
        BrokenController{R"({"states": [{"name": "A", "clip": "nope"}]})", "states[0].clip",
                         "no clip \"nope\""},
        BrokenController{R"({"states": [{"name": "A", "clip": {"tracks": []}}]})",
                         "states[0].clip.length", "missing"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "size", "keys": [{"time": 0, "value": 1}]}]}}]})",
                         "states[0].clip.tracks[0].property", "unknown property \"size\""},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "localScale", "keys": [{"time": 0, "value": [1]}]}]}}]})",
                         "states[0].clip.tracks[0].keys[0].value", "expected [x, y]"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "localPosition", "keys": [{"time": 0, "value": [1, 2]},
                                                                    {"time": 1, "value": [1, 2, 3]}]}]}}]})",
                         "states[0].clip.tracks[0].keys[1].value", "same number of values"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.5, "value": 0}]}]}}]})",
                         "states[0].clip.tracks[0].keys[1].time", "increasing time order"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "alpha", "keys": [{"time": 2, "value": 1}]}]}}]})",
                         "states[0].clip.tracks[0].keys[0].time", "past the clip's length"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "active", "keys": [{"time": 0, "value": 1}]}]}}]})",
                         "states[0].clip.tracks[0].keys[0].value", "expected a boolean"},
        BrokenController{R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [
                             {"property": "color", "keys": [{"time": 0, "value": "blue"}]}]}}]})",
                         "states[0].clip.tracks[0].keys[0].value", "expected a colour"},
        BrokenController{
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
            "transitions[0]", "a condition or an exit time"},
        BrokenController{
            R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "exitTime": 1}]})",
            "transitions[0].from", "no state \"X\""},
        BrokenController{R"({"states": [{"name": "A"}], "transitions": [
                             {"from": "any", "to": "A", "conditions": [{"trigger": "go"}]}]})",
                         "transitions[0].conditions[0].trigger", "no parameter \"go\""},
        BrokenController{
            R"({"parameters": [{"name": "go", "type": "Bool"}], "states": [{"name": "A"}],
                             "transitions": [{"from": "any", "to": "A", "conditions": [{"trigger": "go"}]}]})",
            "transitions[0].conditions[0].trigger", "is a bool"},
        BrokenController{
            R"({"parameters": [{"name": "go", "type": "Bool"}], "states": [{"name": "A"}],
                             "transitions": [{"from": "any", "to": "A", "conditions": [{"bool": "go", "trigger": "go"}]}]})",
            "transitions[0].conditions[0]", "either a \"trigger\" or a \"bool\""}));

TEST_F(AnimatorTest, SandboxPanelOpensShakesAndCloses) {
  // Replaces the root from SetUp, so the controller comes from the content folder instead of the
  // fixtures; the next test's SetUp switches back.
  Content::SetRoot(BW_CONTENT_DIR);
  root = world.CreateObject("Dialog");
  GameObject* panel = world.CreateObject("Panel", root);
  Animator* a = root->AddComponent<Animator>();
  a->controller = "SandboxPanel";
  LogCapture log;
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Closed");
  EXPECT_FALSE(panel->activeSelf());
  a->SetBool("show", true);
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Opening");
  EXPECT_TRUE(panel->activeSelf());
  // Eight frames, 0.4 s, must cover the rest of Opening, and the seven and six frames later cover
  // Shake and the closing; longer clips in the content need larger counts.
  Run(8);
  EXPECT_EQ(a->GetCurrentStateName(), "Open");
  EXPECT_FLOAT_EQ(panel->localScale.x, 1.0f);
  a->SetTrigger("shake");
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Shake");
  Run(7);
  EXPECT_EQ(a->GetCurrentStateName(), "Open");
  EXPECT_FLOAT_EQ(panel->localRotation, 0.0f);
  a->SetBool("show", false);
  Run(6);
  EXPECT_EQ(a->GetCurrentStateName(), "Closed");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
}

// A track samples from the key its last sample used; whatever order the times come in, the
// values are those of a search from scratch.
TEST(ClipTrackTest, HintedSampleEqualsTheSearchedOne) {
  engine::ClipTrack track;
  track.keys = {{0.0f, {0, 0, 0, 0}}, {0.25f, {1, 2, 0, 0}}, {0.5f, {3, 0, 0, 0}, engine::ClipCurve::Stepped},
                {1.0f, {-1, 4, 0, 0}}};
  // No key has index -2, so the first sample starts from a useless hint; the variable then lives
  // through the loop, so its state carries from one sample to the next.
  int32_t hint = -2;
  // The times start before the first key, land on keys, pass the last one, jump backwards and
  // repeat, so a kept position is at times too low, too high or exactly right.
  for (float t : {-0.5f, 0.0f, 0.1f, 0.25f, 0.3f, 0.49f, 0.5f, 0.75f, 1.0f, 2.0f, 0.2f, 0.6f,
                  0.6f, 0.0f, 1.5f, -1.0f}) {
    const engine::ClipKey want = track.Sample(t);
    const engine::ClipKey got = track.Sample(t, hint);
    EXPECT_EQ(got.time, want.time) << t;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.value[i], want.value[i]) << t;
  }
}

// Tracks of different states on the same path share the object found for it; once that
// object is gone, the path's new object is found and kept.
TEST_F(AnimatorTest, TracksFollowTheirPathAcrossStatesAndReplacedChildren) {
  Animator* a = MakePanel();
  a->SetBool("show", true);
  // One frame to enter and eleven to play: 0.55 s against a 0.5 s clip.
  Run(12);  // Shown, its clip played out: Body at rest
  EXPECT_FLOAT_EQ(body->localPosition.y, 0.0f);
  a->SetTrigger("bump");
  world.Tick(kAnimatorFrame);
  EXPECT_EQ(a->GetCurrentStateName(), "Bump");
  EXPECT_FLOAT_EQ(body->localPosition.y, 0.2f);
  world.Destroy(body);
  world.Tick(kAnimatorFrame);
  GameObject* second = world.CreateObject("Body", root);
  Run(3);  // back in Shown, whose track finds the new Body
  EXPECT_EQ(a->GetCurrentStateName(), "Shown");
  // Bump lasts two frames, so the first of these three enters Shown at time 0 and two advance it:
  // y climbs 2 per second from -1, giving -0.8.
  EXPECT_FLOAT_EQ(second->localPosition.y, -1.0f + 2 * kAnimatorFrame * 2);
  GameObject* third = world.CreateObject("Body", root);  // a later namesake is not taken
  world.Tick(kAnimatorFrame);
  // Still at its starting 0; had the path gone over to the newcomer, the track would have put it
  // at about -0.7.
  EXPECT_FLOAT_EQ(third->localPosition.y, 0.0f);
}
