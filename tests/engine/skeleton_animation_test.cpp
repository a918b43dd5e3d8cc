/*
 * Checks skeletal figures from file to screen: loading and its errors, playing and mixing
 * animations on tracks, events, slot attachments, bone followers and drawing. Most tests share a
 * fixture with one critter playing "idle" and advance it with Run, which ticks the world in fixed
 * frames; poses and track times are then compared with values worked out from the fixture figure.
 * The state, tracks and skeleton are reached through the component, which sets itself up from its
 * fields on first use. The drawing tests write a small content root of their own, and the sample
 * tests read the sandbox content.
 */
#include "engine/skeleton_animation.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/animation_components.h"
#include "engine/bone_follower.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/world.h"

using engine::BoneFollower;
using engine::Content;
using engine::ContentError;
using engine::Figure;
using engine::GameObject;
using engine::LogCapture;
using engine::SkeletonAnimation;
using engine::TrackEntry;
using engine::Vec2;
using engine::World;

namespace {

constexpr float kFrame = 1.0f / 60;

// Holds one critter whose figure comes from the test fixtures. The pointers refer to objects
// created in the world member and need it alive.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Content::SetRoot(BW_TEST_FIXTURES);
    engine::Debug::SetEchoToStderr(false);
    critter = world.CreateObject("Critter");
    anim = critter->AddComponent<SkeletonAnimation>();
    // Set after the component was added and before anything reads the figure, so a test may still
    // change these fields and have them count as the starting values.
    anim->figure = "Critter";
    anim->animationName = "idle";
  }
  // Rounds to the nearest number of frames, so a float quotient just below a whole number does not
  // lose one: 0.3 s gives 18 frames and 2.99 s gives 179.
  void Run(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
  // The bone must exist, because FindBone returns null for an unknown name.
  const engine::Bone& BoneAt(const char* name) { return *anim->skeleton().FindBone(name); }
  // Returns the name of the attachment the slot shows now, empty when it shows none. The slot
  // itself must exist.
  std::string_view Shown(const char* slot) {
    return anim->skeleton().FindSlot(slot)->attachmentName();
  }

  World world;
  GameObject* critter = nullptr;
  SkeletonAnimation* anim = nullptr;
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}
// Compares only the translation; rotation and scale of the matrix are not looked at.
void ExpectNear(const engine::Affine2& m, Vec2 origin) {
  ExpectNear(Vec2{m.tx, m.ty}, origin);
}

}  // namespace

TEST_F(SkeletonAnimationTest, FigureLoadsBonesSlotsAndAttachments) {
  auto f = Figure::Load("Critter");
  ASSERT_EQ(f->bones.size(), 4u);
  // Parents are indices into the same list, with -1 for the root. A parent has to be listed before
  // its children, which the BadParent case below enforces.
  EXPECT_EQ(f->bones[0].parent, -1);
  EXPECT_EQ(f->bones[3].name, "hand");
  EXPECT_EQ(f->bones[3].parent, 2);
  ASSERT_EQ(f->slots.size(), 3u);
  EXPECT_EQ(f->slots[0].name, "shadow");  // listed back to front
  EXPECT_EQ(f->slots[2].name, "weapon");
  EXPECT_NEAR(f->slots[0].color.a, 128.0f / 255, 1e-6f);
  const auto& weapon = f->slots[2];
  ASSERT_EQ(weapon.attachments.size(), 2u);
  // A slot's attachment is an index into its own list, not a name; the cast only serves the
  // unsigned subscript.
  EXPECT_EQ(weapon.attachments[static_cast<size_t>(weapon.attachment)].name, "crate");
  EXPECT_EQ(weapon.attachments[static_cast<size_t>(weapon.attachment)].sprite, "crate");
  EXPECT_EQ(weapon.attachments[static_cast<size_t>(weapon.FindAttachment("glow"))].offset.tx, 0.5f);
}

TEST_F(SkeletonAnimationTest, SetupPoseChainsBoneTransforms) {
  // Cleared before the first use, so no animation starts and the bones keep their setup pose.
  anim->animationName.clear();
  ExpectNear(BoneAt("body").WorldPosition(), {0, 1});
  ExpectNear(BoneAt("hand").WorldPosition(), {2, 1});
}

struct LengthCase {
  const char* name;
  float seconds;
};

class SkeletonAnimationLengthTest : public SkeletonAnimationTest,
                                    public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SkeletonAnimationLengthTest, AnimationLengthsComeFromTheFigure) {
  // The length is read twice, through the component and from the figure data behind it, and both
  // must agree.
  EXPECT_FLOAT_EQ(anim->GetAnimationLength(GetParam().name), GetParam().seconds);
  EXPECT_FLOAT_EQ(anim->skeleton().figure().FindAnimation(GetParam().name)->duration,
                  GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Critter, SkeletonAnimationLengthTest,
                         ::testing::Values(LengthCase{"idle", 1}, LengthCase{"attack", 0.5f},
                                           LengthCase{"walk", 2}, LengthCase{"death", 1.5f}));

TEST_F(SkeletonAnimationTest, UnknownAnimationHasNoLengthAndIsRefused) {
  LogCapture log;
  EXPECT_EQ(anim->GetAnimationLength("fly"), 0.0f);
  EXPECT_EQ(anim->animationState().SetAnimation(0, "fly", true), nullptr);
  // A refused request leaves the track as it was: "idle" goes on.
  EXPECT_EQ(anim->CurrentAnimationName(), "idle");
  EXPECT_TRUE(log.Contains("no animation \"fly\""));
}

struct BrokenFigure {
  const char* name;
  const char* field;
  const char* message;
};

class FigureErrorTest : public ::testing::TestWithParam<BrokenFigure> {
 protected:
  // Load needs only the content root, so these cases run without a world or a component.
  void SetUp() override { Content::SetRoot(BW_TEST_FIXTURES); }
};

TEST_P(FigureErrorTest, NamesTheFileAndField) {
  const BrokenFigure& c = GetParam();
  try {
    Figure::Load(c.name);
    FAIL() << c.name << " was accepted";
  } catch (const ContentError& e) {
    // Only the bare name was given to Load; the error has to carry the subfolder where the file
    // was found.
    EXPECT_EQ(e.file(), std::string("figures/broken/") + c.name + ".json");
    EXPECT_EQ(e.field(), c.field) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// Each name is a fixture file as well as the suffix of the test, so it must be unique and made of
// characters GoogleTest allows in names. NotJson expects a field too: a syntax error is placed at
// the part of the document where it occurred.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, FigureErrorTest,
    ::testing::Values(
        BrokenFigure{"NotJson", "bones[0]", "not valid JSON"},
        BrokenFigure{"NotAnObject", "", "expected an object"},
        BrokenFigure{"MissingBones", "bones", "missing"},
        BrokenFigure{"NoBones", "bones", "at least one bone"},
        BrokenFigure{"BadParent", "bones[1].parent", "no bone \"c\" listed before"},
        BrokenFigure{"DuplicateBone", "bones[1].name", "duplicate bone"},
        BrokenFigure{"BadNumber", "bones[0].x", "expected a number"},
        BrokenFigure{"UnknownKey", "bones[0].size", "unknown key"},
        BrokenFigure{"BadSlotBone", "slots[0].bone", "no bone \"b\""},
        BrokenFigure{"BadSlotAttachment", "slots[0].attachment", "has no attachment \"x\""},
        BrokenFigure{"BadColor", "slots[0].color", "expected a colour"},
        BrokenFigure{"MissingDuration", "animations.run.duration", "missing"},
        BrokenFigure{"BadAnimatedBone", "animations.run.bones.leg", "no bone \"leg\""},
        BrokenFigure{"KeysOutOfOrder", "animations.run.bones.a.rotate[1].time",
                     "increasing time order"},
        BrokenFigure{"KeyPastEnd", "animations.run.bones.a.scale[0].time",
                     "past the animation's duration"},
        BrokenFigure{"BadCurve", "animations.run.bones.a.translate[0].curve",
                     "unknown curve \"Bouncy\""},
        BrokenFigure{"BadKeyedAttachment", "animations.run.slots.s.attachment[0].name",
                     "no attachment \"nope\""},
        BrokenFigure{"EventPastEnd", "animations.run.events[0].time",
                     "past the animation's duration"}),
    [](const ::testing::TestParamInfo<BrokenFigure>& i) { return std::string(i.param.name); });

TEST_F(SkeletonAnimationTest, MissingFigureIsLoggedAndDrawsNothing) {
  LogCapture log;
  // The figure is replaced before its first use, so the critter never has a valid one in this
  // test.
  anim->figure = "Nope";
  world.Tick(kFrame);
  EXPECT_TRUE(log.Contains("figures/Nope.json: no such content file"));
  EXPECT_FALSE(anim->valid());
  // From here on the component is used without a figure; the calls must answer with null or an
  // empty list.
  EXPECT_EQ(anim->animationState().SetAnimation(0, "idle", true), nullptr);
  EXPECT_TRUE(anim->CollectSlotDraws().empty());
  EXPECT_EQ(anim->skeleton().FindBone("body"), nullptr);
  // A further tick shows that updating still works after the failed load.
  world.Tick(kFrame);
}

TEST_F(SkeletonAnimationTest, StartingAnimationLoops) {
  Run(0.25f);
  ExpectNear(BoneAt("body").WorldPosition(), {0, 1.25f});
  // 75 frames make 1.25 s, which is 0.25 s into the second pass of the one-second loop.
  Run(1.0f);  // one more pass: the same point of the loop
  ExpectNear(BoneAt("body").WorldPosition(), {0, 1.25f});
  EXPECT_EQ(anim->CurrentAnimationName(), "idle");
  EXPECT_TRUE(anim->animationState().GetCurrent(0)->loop);
}

TEST_F(SkeletonAnimationTest, SinglePlayCompletesExactlyOnceAndHoldsItsLastPose) {
  auto entry = anim->animationState().SetAnimation(0, "attack", false);
  ASSERT_NE(entry, nullptr);
  int own = 0;
  int any = 0;
  // One listener hangs on this entry and one on the whole state. Counting both shows that a
  // completion reaches each of them, and only once.
  entry->onComplete.push_back([&](TrackEntry& e) {
    EXPECT_EQ(&e, entry.get());
    ++own;
  });
  anim->animationState().onComplete.push_back([&](TrackEntry&) { ++any; });
  for (int i = 0; i < 29; ++i) world.Tick(kFrame);
  // After 29 frames the track stands at about 0.483 s, one frame short of the end.
  EXPECT_EQ(own, 0);
  world.Tick(kFrame);  // 30 frames of 1/60 s: exactly the half second
  EXPECT_EQ(own, 1);
  Run(2.0f);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(any, 1);
  EXPECT_TRUE(entry->isComplete());
  // Complete and ended are different: the finished entry stays on its track, and keeps posing the
  // figure, until something replaces it.
  EXPECT_FALSE(entry->isEnded());
  // Track time has run on to 2.5 s, while the animation's own time stops at its length of 0.5 s.
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
  EXPECT_NEAR(BoneAt("arm").rotation, 90.0f, 1e-4f);

  // Sixty float steps of 1/60 s fall just short of one second; the second still ends there.
  auto once = anim->animationState().SetAnimation(0, "idle", false);
  for (int i = 0; i < 59; ++i) world.Tick(kFrame);
  EXPECT_FALSE(once->isComplete());
  world.Tick(kFrame);
  EXPECT_TRUE(once->isComplete());
  EXPECT_EQ(any, 2);
}

TEST_F(SkeletonAnimationTest, LoopCompletesAtTheEndOfEveryPass) {
  int completions = 0;
  anim->animationState().onComplete.push_back([&](TrackEntry&) { ++completions; });
  // 2.99 s is rounded to 179 frames, so the third pass is still open; the next call adds the one
  // frame that closes it at 3 s.
  Run(2.99f);
  EXPECT_EQ(completions, 2);
  Run(0.02f);
  EXPECT_EQ(completions, 3);
}

TEST_F(SkeletonAnimationTest, KeysInterpolateLinearlyOrStep) {
  anim->animationState().SetAnimation(0, "attack", false);
  Run(0.2f);
  EXPECT_NEAR(BoneAt("arm").rotation, 0.0f, 1e-4f);  // stepped: holds until the next key
  Run(0.1f);
  EXPECT_NEAR(BoneAt("arm").rotation, 90.0f, 1e-4f);
  // The arm turns about its joint at (1, 1), which carries the hand from its setup place (2, 1) to
  // (1, 2).
  ExpectNear(BoneAt("hand").WorldPosition(), {1, 2});
  EXPECT_NEAR(BoneAt("hand").WorldRotation(), 90.0f, 1e-3f);

  anim->animationState().SetAnimation(0, "death", false);
  Run(0.75f);
  // 0.75 s is the middle of the 1.5 s animation, so the interpolated scale and slot alpha are
  // caught halfway.
  EXPECT_NEAR(BoneAt("root").scaleX, 1.5f, 1e-4f);
  EXPECT_NEAR(BoneAt("root").scaleY, 0.5f, 1e-4f);
  EXPECT_NEAR(anim->skeleton().FindSlot("body")->color.a, 0.5f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, HigherTrackOverridesLowerOnlyWhereItHasKeys) {
  auto& state = anim->animationState();
  state.SetAnimation(0, "walk", true);
  // Track 1 is applied over track 0, but only to what "attack" has keys for.
  state.SetAnimation(1, "attack", false);
  Run(0.3f);
  EXPECT_NEAR(BoneAt("arm").rotation, 90.0f, 1e-4f);  // track 1 keys the arm
  EXPECT_NEAR(BoneAt("body").x, 0.3f, 1e-4f);         // walk still moves the body
  state.ClearTrack(1);
  // The cleared track leaves the pose at the next tick, so one is needed before the bones are read
  // again.
  world.Tick(kFrame);
  // This is the arm angle of "walk", which track 1 had covered.
  EXPECT_NEAR(BoneAt("arm").rotation, -30.0f, 1e-4f);
  EXPECT_EQ(state.GetCurrent(1), nullptr);
  state.ClearTracks();
  world.Tick(kFrame);
  EXPECT_NEAR(BoneAt("arm").rotation, 0.0f, 1e-4f);  // back to the setup pose
  EXPECT_NEAR(BoneAt("body").x, 0.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, SlotAttachmentSwitchesByKey) {
  anim->animationState().SetAnimation(0, "attack", false);
  Run(0.2f);
  // The keyed switch lies between 0.2 s and 0.3 s, and the switch back before 0.45 s.
  EXPECT_EQ(Shown("weapon"), "crate");
  Run(0.1f);
  EXPECT_EQ(Shown("weapon"), "glow");
  Run(0.15f);
  EXPECT_EQ(Shown("weapon"), "crate");
  anim->animationState().SetAnimation(0, "death", false);
  world.Tick(kFrame);
  // A key can also empty the slot: the name is then empty and nothing is shown.
  EXPECT_EQ(Shown("weapon"), "");
}

TEST_F(SkeletonAnimationTest, SetAttachmentHoldsWhereNoAnimationKeysTheSlot) {
  EXPECT_TRUE(anim->SetAttachment("weapon", "glow"));
  Run(0.5f);
  EXPECT_EQ(Shown("weapon"), "glow");
  anim->animationState().SetAnimation(0, "attack", false);
  Run(0.45f);
  EXPECT_EQ(Shown("weapon"), "crate");  // the animation's key wins while it plays
  anim->animationState().SetAnimation(0, "idle", true);
  world.Tick(kFrame);
  // The choice made with SetAttachment outlives the animation that overrode it; the slot does not
  // fall back to the setup's "crate".
  EXPECT_EQ(Shown("weapon"), "glow");

  LogCapture log;
  EXPECT_FALSE(anim->SetAttachment("weapon", "sword"));
  EXPECT_FALSE(anim->SetAttachment("tail", "glow"));
  // One message for the unknown attachment and one for the unknown slot. Neither refusal changes
  // what is shown.
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(Shown("weapon"), "glow");
  EXPECT_TRUE(anim->SetAttachment("weapon", ""));
  EXPECT_EQ(Shown("weapon"), "");
  // Returning to the setup pose drops the manual choice, including a slot emptied on purpose.
  anim->skeleton().SetToSetupPose();
  EXPECT_EQ(Shown("weapon"), "crate");
}

TEST_F(SkeletonAnimationTest, EventsFireOncePerPassWithTheirValues) {
  std::vector<std::pair<std::string, float>> seen;
  anim->animationState().onEvent.push_back([&](TrackEntry& e, const engine::FigureEvent& ev) {
    // Notes the event with its value, together with the track time, which keeps counting across
    // passes and does not return to 0.
    seen.emplace_back(ev.name + ":" + std::to_string(ev.intValue), e.trackTime());
  });
  anim->animationState().SetAnimation(0, "walk", true);
  Run(2.5f);
  // "walk" lasts 2 s, so the event at 2 s is the one at time 0 of the second pass.
  ASSERT_EQ(seen.size(), 3u);  // at 0, 1 and 2 seconds
  EXPECT_EQ(seen[0].first, "step:0");
  // Events fire on the frame that reaches them, up to 1/60 s late, which the tolerance of 0.02
  // allows for.
  EXPECT_NEAR(seen[1].second, 1.0f, 0.02f);
  EXPECT_NEAR(seen[2].second, 2.0f, 0.02f);
  seen.clear();
  anim->animationState().SetAnimation(0, "attack", false);
  Run(2.0f);
  // The track runs far past the end of the 0.5 s animation, yet the event is not repeated.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "hit:7");
}

TEST_F(SkeletonAnimationTest, QueuedAnimationFollowsThePlayThrough) {
  auto& state = anim->animationState();
  std::vector<std::string> journal;
  // Fetching the state has already started "idle", before these listeners exist, so the journal
  // opens with its end and has no first "start idle".
  state.onStart.push_back([&](TrackEntry& e) { journal.push_back("start " + e.animationName()); });
  state.onEnd.push_back([&](TrackEntry& e) { journal.push_back("end " + e.animationName()); });
  state.SetAnimation(0, "attack", false);
  // The delay counts from the end of "attack": 0.5 + 0.25 = 0.75 s. At 0.7 s the old entry still
  // holds, and at 0.8 s the new one is 0.05 s in.
  auto idle = state.AddAnimation(0, "idle", true, 0.25f);
  Run(0.7f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "attack");
  Run(0.1f);
  EXPECT_EQ(state.GetCurrent(0), idle);
  EXPECT_NEAR(idle->trackTime(), 0.05f, 1e-3f);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"end idle", "start attack", "end attack", "start idle"}));

  // Behind a loop, the handover waits for the end of the pass in progress.
  state.SetAnimation(0, "walk", true);
  // The queue call below comes in the second 2 s pass, which ends at 4 s. The checks fall just
  // before and after that, at 3.9 s and 4.1 s.
  Run(2.5f);
  state.AddAnimation(0, "attack", false, 0);
  Run(1.4f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "walk");
  Run(0.2f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "attack");

  // On an empty track the delay counts from now.
  auto late = state.AddAnimation(3, "death", false, 0.5f);
  Run(0.4f);
  EXPECT_FALSE(late->started());
  Run(0.2f);
  EXPECT_TRUE(late->started());
}

TEST_F(SkeletonAnimationTest, ListenersMayChangeTheTracks) {
  auto& state = anim->animationState();
  auto attack = state.SetAnimation(0, "attack", false);
  // The listener replaces the very entry that is reporting its completion, so the state has to
  // survive changes to its tracks in the middle of an update.
  attack->onComplete.push_back([&](TrackEntry&) { state.SetAnimation(0, "idle", true); });
  Run(0.6f);
  EXPECT_EQ(anim->CurrentAnimationName(), "idle");
  // Still readable although the entry has left its track, because the test holds the returned
  // handle.
  EXPECT_TRUE(attack->isEnded());
}

TEST_F(SkeletonAnimationTest, SetAnimationNameLeavesTheSameRequestPlaying) {
  Run(0.3f);
  anim->SetAnimationName("idle");
  EXPECT_NEAR(anim->animationState().GetCurrent(0)->trackTime(), 0.3f, 1e-3f);
  // Changing the field alone does not touch the entry that is playing; it takes effect with the
  // next SetAnimationName.
  anim->loop = false;
  anim->SetAnimationName("idle");  // same animation, other looping: restarts
  EXPECT_FLOAT_EQ(anim->animationState().GetCurrent(0)->trackTime(), 0.0f);
  EXPECT_FALSE(anim->animationState().GetCurrent(0)->loop);
  anim->SetAnimationName("walk");
  // The call also writes the name back to the public field, so the two stay in step.
  EXPECT_EQ(anim->animationName, "walk");
  // An empty name stops the animation, and no entry has a name to report afterwards.
  anim->SetAnimationName("");
  EXPECT_EQ(anim->CurrentAnimationName(), "");
}

// Named apart from the animator tests' ClockCase: two classes of one name in one test binary
// break the one-definition rule (AddressSanitizer caught their vectors mixing layouts).
struct SkeletonClockCase {
  // When set, the game time scale is ignored, while the component's own timeScale still applies.
  bool unscaled;
  float timeScale;
  float expectedTime;  // after 0.5 s of frames at game time scale 0.5
};

class SkeletonAnimationClockTest : public SkeletonAnimationTest,
                                   public ::testing::WithParamInterface<SkeletonClockCase> {};

TEST_P(SkeletonAnimationClockTest, TimeFollowsTheChosenClock) {
  anim->unscaledTime = GetParam().unscaled;
  anim->timeScale = GetParam().timeScale;
  engine::Time::SetTimeScale(0.5f);
  Run(0.5f);
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(anim->animationState().GetCurrent(0)->trackTime(), GetParam().expectedTime, 1e-4f);
}

// Expected time is 0.5 s times the game scale times the component's scale: 0.5 * 0.5 * 2 = 0.5 for
// the second case. The unscaled case leaves the game scale out and also gets 0.5.
INSTANTIATE_TEST_SUITE_P(Clocks, SkeletonAnimationClockTest,
                         ::testing::Values(SkeletonClockCase{false, 1, 0.25f}, SkeletonClockCase{false, 2, 0.5f},
                                           SkeletonClockCase{true, 1, 0.5f}, SkeletonClockCase{false, 0, 0}));

TEST_F(SkeletonAnimationTest, GameTimeScaleZeroFreezesTheFigure) {
  Run(0.25f);
  engine::Time::SetTimeScale(0);
  Run(1.0f);
  engine::Time::SetTimeScale(1);
  // Still the pose of 0.25 s, although a whole second of frames has passed at scale 0.
  ExpectNear(BoneAt("body").WorldPosition(), {0, 1.25f});
}

TEST_F(SkeletonAnimationTest, SlotDrawsAreInDrawOrderAndInWorldSpace) {
  critter->localPosition = {10, 0, 0};
  anim->animationName.clear();
  anim->SetTint({1, 1, 1, 0.5f});
  auto draws = anim->CollectSlotDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].slot, "shadow");
  EXPECT_EQ(draws[0].sprite, "glow");
  EXPECT_FLOAT_EQ(draws[0].world.d, 0.5f);  // the attachment's own scale
  // The tint multiplies the slot's own alpha: 128/255 * 0.5 is about 0.251, hence the wider
  // tolerance.
  EXPECT_NEAR(draws[0].color.a, 0.25f, 1e-3f);
  EXPECT_EQ(draws[1].sprite, "ball");
  ExpectNear(draws[1].world, {10, 1});
  EXPECT_EQ(draws[2].sprite, "crate");
  ExpectNear(draws[2].world, {12, 1});
  anim->SetAttachment("weapon", "glow");
  // "glow" has its own offset of 0.5 in x, which moves the draw from 12 to 12.5.
  ExpectNear(anim->CollectSlotDraws()[2].world, {12.5f, 1});
  anim->SetAttachment("weapon", "");
  // A slot without an attachment is left out of the list; it does not appear as an empty entry.
  EXPECT_EQ(anim->CollectSlotDraws().size(), 2u);
}

TEST_F(SkeletonAnimationTest, AuthoredFieldsDecode) {
  engine::IdResolver refs;
  // Decoded before the first use, so these values replace the fixture's and "walk" is what starts.
  SkeletonAnimation::StaticTypeInfo().SetFrom(
      anim, nlohmann::json::parse(R"({"figure": "Critter", "animationName": "walk", "loop": false,
                                     "timeScale": 2, "sortingOrder": 12, "unscaledTime": true})"),
      refs);
  EXPECT_EQ(anim->sortingOrder, 12);
  world.Tick(0.25f);
  auto current = anim->animationState().GetCurrent(0);
  EXPECT_EQ(current->animationName(), "walk");
  EXPECT_FALSE(current->loop);
  // One tick of 0.25 s at the decoded time scale of 2.
  EXPECT_FLOAT_EQ(current->trackTime(), 0.5f);
  engine::RegisterAnimationComponents();
  for (const char* type : {"Animator", "SkeletonAnimation", "BoneFollower"})
    EXPECT_NE(engine::TypeRegistry::Find(type), nullptr) << type;
}

struct FollowCase {
  const char* label;
  Vec2 figureScale;
  Vec2 expectedWorld;  // of the hand at 0.3 s of "attack", figure at (10, 0)
};

class BoneFollowerTest : public SkeletonAnimationTest,
                         public ::testing::WithParamInterface<FollowCase> {};

TEST_P(BoneFollowerTest, ChildMovesWithTheBone) {
  critter->localPosition = {10, 0, 0};
  critter->localScale = GetParam().figureScale;
  GameObject* weapon = world.CreateObject("Weapon", critter);
  weapon->localPosition.z = -1;
  auto* follower = weapon->AddComponent<BoneFollower>();
  // No skeleton is assigned: the follower has to find the figure on an object above it.
  follower->boneName = "hand";
  anim->animationState().SetAnimation(0, "attack", false);
  Run(0.3f);
  ExpectNear(weapon->position().xy(), GetParam().expectedWorld);
  // The pose relative to the figure is the same in each case; only the parent's scale changes the
  // world position. Mirrored gives 10 - 1 = 9, and doubled gives 10 + 2 = 12 with a height of 4.
  ExpectNear(weapon->localPosition.xy(), {1, 2});
  EXPECT_NEAR(weapon->localRotation, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(weapon->localPosition.z, -1.0f);  // depth is the object's own
}

INSTANTIATE_TEST_SUITE_P(Figures, BoneFollowerTest,
                         ::testing::Values(FollowCase{"Plain", {1, 1}, {11, 2}},
                                           FollowCase{"Mirrored", {-1, 1}, {9, 2}},
                                           FollowCase{"Doubled", {2, 2}, {12, 4}}),
                         [](const ::testing::TestParamInfo<FollowCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(SkeletonAnimationTest, BoneFollowerElsewhereInTheSceneTakesWorldPose) {
  critter->localPosition = {10, 0, 0};
  GameObject* holder = world.CreateObject("Holder");
  holder->localPosition = {-3, 0, 0};
  holder->localRotation = 90;
  GameObject* box = world.CreateObject("HitBox", holder);
  auto* follower = box->AddComponent<BoneFollower>();
  // The figure is not above this object, so it has to be named explicitly.
  follower->skeleton = anim;
  follower->boneName = "hand";
  anim->animationState().SetAnimation(0, "attack", false);
  Run(0.3f);
  // The bone's world pose is converted into the holder's space, so the holder's shift and its 90
  // degree turn do not show in the result.
  ExpectNear(box->position().xy(), {11, 2});
  EXPECT_NEAR(box->rotation(), 90.0f, 1e-3f);
  follower->followRotation = false;
  box->localRotation = 0;
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(box->localRotation, 0.0f);
}

TEST_F(SkeletonAnimationTest, BoneFollowerRefusesWhatItCannotFollow) {
  LogCapture log;
  auto* self = critter->AddComponent<BoneFollower>();
  // The follower sits on the figure's own object. Following would move the figure, and with it the
  // bone being followed, so this is refused.
  self->skeleton = anim;
  self->boneName = "hand";
  GameObject* lost = world.CreateObject("Lost");
  auto* orphan = lost->AddComponent<BoneFollower>();
  orphan->boneName = "hand";
  GameObject* child = world.CreateObject("Child", critter);
  auto* wrongBone = child->AddComponent<BoneFollower>();
  wrongBone->boneName = "tail";
  Run(0.1f);
  EXPECT_FALSE(self->Follow());
  EXPECT_EQ(critter->localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(orphan->Follow());
  EXPECT_FALSE(wrongBone->Follow());
  // Six frames and the direct Follow calls above lead to three messages in all: each follower
  // reports its problem once, not per frame.
  EXPECT_EQ(log.Lines().size(), 3u) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Contains("on this object or below it"));
  EXPECT_TRUE(log.Contains("no figure to follow"));
  EXPECT_TRUE(log.Contains("no bone \"tail\""));
}

// Drawing needs sprites as well as the figure, so these tests write a small content root.
class SkeletonAnimationDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Debug::SetEchoToStderr(false);
    // The process id keeps test processes that run at the same time out of each other's files.
    root = std::filesystem::temp_directory_path() / ("bw_figure_draw_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "figures");
    std::filesystem::create_directories(root / "sprites");
    Write(
        "sprites/square.json",
        R"({"size": [1, 1], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "fill": "#ffffff"}]})");
    // "ghost" has no sprite file on purpose. The front square sits 1 along an arm that is turned
    // by 90 degrees at x = 2, which puts it at (2, 1) in the figure.
    Write("figures/Pip.json", R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 2, "rotation": 90}],
      "slots": [
        {"name": "back", "bone": "root", "attachment": "square", "attachments": {"square": {}}},
        {"name": "lost", "bone": "root", "attachment": "ghost", "attachments": {"ghost": {}}},
        {"name": "front", "bone": "arm", "attachment": "square", "color": "#ff0000",
         "attachments": {"square": {"x": 1}}}]})");
    Content::SetRoot(root);
  }
  void TearDown() override {
    // The root is moved away before its folder is deleted, so later lookups do not point into a
    // missing directory.
    Content::SetRoot(BW_TEST_FIXTURES);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root / file) << text;
  }
  // Averages the vertices. For a square cut into two triangles this is the true centre, since the
  // two corners counted twice are opposite each other. An empty span would divide by zero.
  static Vec2 Centre(std::span<const engine::Vertex> v) {
    Vec2 sum;
    for (auto& x : v) sum = sum + x.position;
    return sum * (1.0f / static_cast<float>(v.size()));
  }

  std::filesystem::path root;
  World world;
};

TEST_F(SkeletonAnimationDrawTest, SlotsDrawBackToFrontAtTheFigureSortingOrder) {
  GameObject* o = world.CreateObject("Pip");
  o->localPosition = {10, 0, 0};
  auto* pip = o->AddComponent<SkeletonAnimation>();
  pip->figure = "Pip";
  pip->sortingOrder = 7;
  pip->SetTint({1, 1, 1, 0.5f});
  LogCapture log;
  const engine::DrawList list = engine::BuildDrawList(world);
  ASSERT_EQ(list.worldItems().size(), 2u);  // the slot whose sprite is missing draws nothing
  EXPECT_TRUE(log.Contains("ghost"));
  const auto& back = list.worldItems()[0];
  const auto& front = list.worldItems()[1];
  EXPECT_EQ(back.sortingOrder, 7);
  EXPECT_EQ(front.sortingOrder, 7);
  EXPECT_EQ(list.TrianglesOf(back).size(), engine::Sprite::Load("square").triangles.size());
  ExpectNear(Centre(list.TrianglesOf(back)), {10, 0});
  // The figure stands at x = 10, so the slot's (2, 1) becomes (12, 1).
  ExpectNear(Centre(list.TrianglesOf(front)), {12, 1});  // the arm turns the offset upwards
  const engine::Vertex v = list.TrianglesOf(front)[0];
  // The white sprite takes the slot's red, and the figure's tint brings the alpha to 0.5.
  EXPECT_EQ(v.color.g, 0.0f);
  EXPECT_NEAR(v.color.a, 0.5f, 1e-6f);
  EXPECT_EQ(o->GetComponent<engine::MeshRenderer>(), pip);  // row ordering finds it
}

// Instances of a figure share its sprite look-ups: a missing sprite is reported once for
// all of them, and a sprite file written after the sprite cache is dropped is drawn.
TEST_F(SkeletonAnimationDrawTest, InstancesShareSpriteLookupsUntilTheSpriteCacheIsDropped) {
  engine::Sprite::ClearCache();  // an earlier test may have reported the missing sprite
  for (const char* name : {"Pip1", "Pip2", "Pip3"})
    world.CreateObject(name)->AddComponent<SkeletonAnimation>()->figure = "Pip";
  LogCapture log;
  auto reports = [&] {
    size_t n = 0;
    // Adds 1 for each line that contains the message, since the comparison yields a bool.
    for (const std::string& t : log.Texts()) n += t.find("\"ghost\" is not drawn") != t.npos;
    return n;
  };
  // Three figures with two drawable slots each; the third slot has no sprite yet.
  EXPECT_EQ(engine::BuildDrawList(world).worldItems().size(), 6u);
  EXPECT_EQ(reports(), 1u);
  std::filesystem::copy_file(root / "sprites" / "square.json", root / "sprites" / "ghost.json");
  // The failed lookup is remembered as well, so the new file alone changes nothing.
  EXPECT_EQ(engine::BuildDrawList(world).worldItems().size(), 6u);  // still the lookups made
  Content::ClearCache();  // the new file is seen, and the sprites are loaded again
  // Both caches have to go: one hides the new file, the other keeps the sprites already looked up.
  // Afterwards three slots on three figures give 9 items.
  engine::Sprite::ClearCache();
  EXPECT_EQ(engine::BuildDrawList(world).worldItems().size(), 9u);
  EXPECT_EQ(reports(), 1u);
}

struct SampleCase {
  const char* figure;
  std::vector<std::pair<std::string, float>> lengths;
};

class SkeletonAnimationSampleTest : public ::testing::TestWithParam<SampleCase> {
 protected:
  // The sandbox content replaces the fixtures for these cases, and TearDown switches back for
  // whatever runs next.
  void SetUp() override { Content::SetRoot(BW_CONTENT_DIR); }
  void TearDown() override { Content::SetRoot(BW_TEST_FIXTURES); }
};

TEST_P(SkeletonAnimationSampleTest, SandboxFiguresLoadAndNameExistingSprites) {
  auto f = Figure::Load(GetParam().figure);
  // The count has to match too, so an animation added to a sandbox figure must also be listed
  // below.
  ASSERT_EQ(f->animations.size(), GetParam().lengths.size());
  for (auto& [name, seconds] : GetParam().lengths) {
    ASSERT_NE(f->FindAnimation(name), nullptr) << name;
    EXPECT_FLOAT_EQ(f->FindAnimation(name)->duration, seconds) << name;
  }
  // Only checks that the sprite files can be found; it does not parse them.
  for (auto& slot : f->slots)
    for (auto& a : slot.attachments) EXPECT_TRUE(Content::Exists("sprites", a.sprite)) << a.sprite;
}

INSTANTIATE_TEST_SUITE_P(
    Sandbox, SkeletonAnimationSampleTest,
    ::testing::Values(
        SampleCase{"SandboxBobber",
                   {{"idle", 1.2f}, {"walk", 0.8f}, {"attack", 0.9f}, {"death", 1.4f}}},
        SampleCase{"SandboxSprout", {{"idle", 2}, {"shoot", 0.6f}, {"spent", 0.5f}}}),
    [](const ::testing::TestParamInfo<SampleCase>& i) { return std::string(i.param.figure); });

TEST_F(SkeletonAnimationTest, SandboxBobberSwingsItsWeaponWithAFlash) {
  // Changed before the critter's figure is first used, so "SandboxBobber" is looked up in the
  // sandbox content and not among the fixtures.
  Content::SetRoot(BW_CONTENT_DIR);
  anim->figure = "SandboxBobber";
  GameObject* hitBox = world.CreateObject("HitBox", critter);
  hitBox->AddComponent<BoneFollower>()->boneName = "hand";
  int hits = 0;
  anim->animationState().onEvent.push_back(
      [&](TrackEntry&, const engine::FigureEvent& e) { hits += e.name == "hit"; });
  // Set before SetAnimationName, which reads the field when it starts the entry.
  anim->loop = false;
  anim->SetAnimationName("attack");
  Run(0.3f);
  EXPECT_EQ(Shown("weapon"), "club");
  // A position at 0.3 s, to be compared with the one at 0.5 s; the swing has to carry the follower
  // along in between.
  const Vec2 before = hitBox->position().xy();
  Run(0.2f);
  EXPECT_EQ(Shown("weapon"), "flash");
  EXPECT_EQ(hits, 1);
  EXPECT_GT((hitBox->position().xy() - before).Length(), 0.1f);  // the swing moved the hit box
  Run(0.5f);
  // At 1 s the 0.9 s attack is over, and the pose it holds shows the club again.
  EXPECT_EQ(Shown("weapon"), "club");
  Content::SetRoot(BW_TEST_FIXTURES);
}
