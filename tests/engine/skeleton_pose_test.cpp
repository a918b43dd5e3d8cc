// A SkeletonAnimation poses its skeleton when something reads it, not at every step. These
// tests hold that to the eager pose: a Skeleton and an AnimationState driven by hand, posed
// and given world matrices at every step (Apply, UpdateWorldTransform), then listeners run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/bone_follower.h"
#include "engine/content.h"
#include "engine/log.h"
#include "engine/render_geometry.h"
#include "engine/skeleton_animation.h"
#include "engine/time.h"
#include "engine/world.h"

using engine::AnimationState;
using engine::Bone;
using engine::Content;
using engine::Figure;
using engine::GameObject;
using engine::Skeleton;
using engine::SkeletonAnimation;
using engine::Slot;
using engine::TrackEntry;
using engine::World;

namespace {

constexpr float kPoseFrame = 1.0f / 60;

bool SameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Every value a reader of the skeleton can see, bit for bit.
void ExpectSamePose(const Skeleton& got, const Skeleton& want, int frame) {
  const std::vector<Bone>& gb = got.bones();
  const std::vector<Bone>& wb = want.bones();
  ASSERT_EQ(gb.size(), wb.size());
  for (size_t i = 0; i < gb.size(); ++i) {
    const Bone& g = gb[i];
    const Bone& w = wb[i];
    const float gv[] = {g.x, g.y, g.rotation, g.scaleX, g.scaleY, g.world.a, g.world.b,
                        g.world.c, g.world.d, g.world.tx, g.world.ty};
    const float wv[] = {w.x, w.y, w.rotation, w.scaleX, w.scaleY, w.world.a, w.world.b,
                        w.world.c, w.world.d, w.world.tx, w.world.ty};
    for (size_t k = 0; k < std::size(gv); ++k)
      EXPECT_TRUE(SameBits(gv[k], wv[k]))
          << "frame " << frame << ", bone " << g.name() << ", value " << k << ": " << gv[k]
          << " against " << wv[k];
  }
  const std::vector<Slot>& gs = got.slots();
  const std::vector<Slot>& ws = want.slots();
  ASSERT_EQ(gs.size(), ws.size());
  for (size_t i = 0; i < gs.size(); ++i) {
    EXPECT_EQ(gs[i].attachment, ws[i].attachment) << "frame " << frame << ", slot " << i;
    EXPECT_TRUE(SameBits(gs[i].color.r, ws[i].color.r) && SameBits(gs[i].color.g, ws[i].color.g) &&
                SameBits(gs[i].color.b, ws[i].color.b) && SameBits(gs[i].color.a, ws[i].color.a))
        << "frame " << frame << ", slot " << i;
  }
}

// What a play through a script of requests heard: "<frame>:<what>:<animation>[:<event>]".
using PoseLog = std::vector<std::string>;

void Listen(AnimationState& state, PoseLog& log, const int& frame) {
  state.onStart.push_back([&](TrackEntry& e) {
    log.push_back(std::to_string(frame) + ":start:" + e.animationName());
  });
  state.onComplete.push_back([&](TrackEntry& e) {
    log.push_back(std::to_string(frame) + ":complete:" + e.animationName());
  });
  state.onEnd.push_back([&](TrackEntry& e) {
    log.push_back(std::to_string(frame) + ":end:" + e.animationName());
  });
  state.onEvent.push_back([&](TrackEntry& e, const engine::FigureEvent& ev) {
    log.push_back(std::to_string(frame) + ":event:" + e.animationName() + ":" + ev.name);
  });
}

// The requests a script makes before a frame's step, to both the lazy and the eager side.
void Requests(int frame, AnimationState& state, Skeleton& skeleton) {
  switch (frame) {
    case 20:
      state.SetAnimation(0, "attack", false);
      state.AddAnimation(0, "walk", true, 0.1f);
      break;
    case 45:
      skeleton.SetAttachment("weapon", "glow");
      break;
    case 70:
      state.SetAnimation(1, "death", false);
      break;
    case 90:
      skeleton.SetSlotColor("shadow", {1, 0, 0, 1});
      state.ClearTrack(1);
      break;
    case 130:
      state.SetAnimation(0, "attack", true);
      break;
    case 150:  // frozen in the attack's glow (keyed from 0.25 s to 0.4 s)
      state.GetCurrent(0)->timeScale = 0;
      break;
    case 160:  // the base changes under a frozen pose: the key still wins at the next step
      skeleton.SetAttachment("weapon", "crate");
      break;
    case 170:
      skeleton.FindBone("arm")->rotation = 12;  // posed by hand, undone by the next step
      break;
    case 185:
      state.GetCurrent(0)->timeScale = 1;
      break;
    case 200:
      state.ClearTracks();
      break;
    case 210:
      state.AddAnimation(0, "idle", true, 0.05f);
      break;
    default:
      break;
  }
}

class SkeletonPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Content::SetRoot(BW_TEST_FIXTURES);
    engine::Debug::SetEchoToStderr(false);
  }
  SkeletonAnimation* AddFigure(const char* name) {
    GameObject* o = world.CreateObject(name);
    auto* anim = o->AddComponent<SkeletonAnimation>();
    anim->figure = "Critter";
    anim->animationName = "idle";
    return anim;
  }
  World world;
};

}  // namespace

struct PoseReadCase {
  const char* name;
  int every;  // the lazy figure is read every this many frames (and at the end)
};

class SkeletonPoseReadTest : public SkeletonPoseTest,
                             public ::testing::WithParamInterface<PoseReadCase> {};

TEST_P(SkeletonPoseReadTest, ReadValuesAndEventsEqualTheEagerPose) {
  SkeletonAnimation* lazy = AddFigure("Lazy");
  int frame = 0;
  PoseLog lazyLog;
  PoseLog eagerLog;
  Listen(lazy->animationState(), lazyLog, frame);

  auto figure = Figure::Load("Critter");
  Skeleton eager(figure);
  AnimationState eagerState(figure);
  eagerState.SetAnimation(0, "idle", true);  // as the figure's load did, before listening
  Listen(eagerState, eagerLog, frame);
  eagerState.Apply(eager);
  eager.UpdateWorldTransform();
  eagerState.DispatchEvents();

  const int every = GetParam().every;
  uint64_t posesAt152 = 0;
  for (frame = 1; frame <= 240; ++frame) {
    Requests(frame, lazy->animationState(), lazy->skeleton());
    Requests(frame, eagerState, eager);
    world.Tick(kPoseFrame);
    eagerState.Update(kPoseFrame);
    eagerState.Apply(eager);
    eager.UpdateWorldTransform();
    eagerState.DispatchEvents();
    // One bone's chain, worked out alone, leaves the rest of the pose noted.
    for (size_t i = 0; i < eager.bones().size(); ++i) {
      const engine::Affine2 got = lazy->skeleton().BoneWorld(static_cast<int32_t>(i));
      const engine::Affine2& want = eager.bones()[i].world;
      const float gv[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
      const float wv[] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
      for (size_t k = 0; k < std::size(gv); ++k)
        EXPECT_TRUE(SameBits(gv[k], wv[k])) << "frame " << frame << ", bone " << i;
    }
    EXPECT_TRUE(lazy->skeleton().posePending());
    if (every > 0 && frame % every == 0) {
      EXPECT_TRUE(lazy->skeleton().posePending());
      ExpectSamePose(lazy->skeleton(), eager, frame);
      EXPECT_FALSE(lazy->skeleton().posePending());
    }
    if (frame == 152) posesAt152 = lazy->skeleton().posesWorkedOut();
    if (frame == 159 && every == 1) {
      // Frozen and read every frame: the pose in place is the noted one.
      EXPECT_EQ(lazy->skeleton().posesWorkedOut(), posesAt152);
      EXPECT_EQ(lazy->skeleton().FindSlot("weapon")->attachmentName(), "glow");
    }
  }
  ExpectSamePose(lazy->skeleton(), eager, frame);
  EXPECT_EQ(lazyLog, eagerLog);
  EXPECT_GT(lazyLog.size(), 10u);  // the script did play its starts, ends, events
}

INSTANTIATE_TEST_SUITE_P(Reads, SkeletonPoseReadTest,
                         ::testing::Values(PoseReadCase{"EveryFrame", 1},
                                           PoseReadCase{"EveryThirteenth", 13},
                                           PoseReadCase{"OnlyAtTheEnd", 0}),
                         [](const auto& readCase) { return std::string(readCase.param.name); });

TEST_F(SkeletonPoseTest, StepNotesThePoseWithoutWorkingItOut) {
  SkeletonAnimation* anim = AddFigure("Critter");
  world.Tick(kPoseFrame);
  EXPECT_TRUE(anim->skeleton().posePending());
  const float y = anim->skeleton().FindBone("body")->y;
  EXPECT_FALSE(anim->skeleton().posePending());
  EXPECT_GT(y, 1.0f);  // idle lifts the body from its setup height of 1
}

// A listener that changes the tracks and then reads a bone sees the pose of the step that
// fired it, as it did when every step posed at once.
TEST_F(SkeletonPoseTest, ListenerReadsThePoseOfItsStepAfterChangingTheTracks) {
  SkeletonAnimation* lazy = AddFigure("Lazy");
  auto figure = Figure::Load("Critter");
  Skeleton eager(figure);
  AnimationState eagerState(figure);
  std::vector<float> lazyRead;
  std::vector<float> eagerRead;
  auto onHit = [](AnimationState& state, Skeleton& skeleton, std::vector<float>& out) {
    return [&state, &skeleton, &out](TrackEntry&, const engine::FigureEvent& ev) {
      if (ev.name != "hit") return;
      state.SetAnimation(0, "walk", true);
      const Bone* hand = skeleton.FindBone("hand");
      out.push_back(hand->world.tx);
      out.push_back(hand->world.ty);
      out.push_back(hand->WorldRotation());
    };
  };
  lazy->animationState().onEvent.push_back(
      onHit(lazy->animationState(), lazy->skeleton(), lazyRead));
  eagerState.onEvent.push_back(onHit(eagerState, eager, eagerRead));
  lazy->animationState().SetAnimation(0, "attack", false);
  eagerState.SetAnimation(0, "attack", false);
  for (int frame = 1; frame <= 40; ++frame) {
    world.Tick(kPoseFrame);
    eagerState.Update(kPoseFrame);
    eagerState.Apply(eager);
    eager.UpdateWorldTransform();
    eagerState.DispatchEvents();
  }
  ASSERT_EQ(lazyRead.size(), 3u);
  EXPECT_EQ(lazyRead, eagerRead);
  EXPECT_NEAR(lazyRead[2], 90.0f, 1e-3f);  // the arm's swing at the hit, not the walk's -30
  ExpectSamePose(lazy->skeleton(), eager, 40);
}

// Code that poses bones by hand after a step (through the accessors) works on the step's
// pose and keeps its changes until the next step, as before.
TEST_F(SkeletonPoseTest, HandPosedBonesHoldUntilTheNextStep) {
  SkeletonAnimation* anim = AddFigure("Critter");
  world.Tick(kPoseFrame);
  Bone* arm = anim->skeleton().FindBone("arm");
  arm->rotation = 45;
  anim->skeleton().UpdateWorldTransform();
  EXPECT_NEAR(anim->skeleton().FindBone("hand")->WorldRotation(), 45.0f, 1e-4f);
  world.Tick(kPoseFrame);
  EXPECT_NEAR(anim->skeleton().FindBone("hand")->WorldRotation(), 0.0f, 1e-4f);
}

TEST_F(SkeletonPoseTest, BoneFollowerTakesTheEagerBonePoseEveryFrame) {
  SkeletonAnimation* lazy = AddFigure("Lazy");
  lazy->gameObject()->localPosition = {3, 1, 0};
  GameObject* glow = world.CreateObject("Glow");
  auto* follower = glow->AddComponent<BoneFollower>();
  follower->skeleton = lazy;
  follower->boneName = "hand";
  auto figure = Figure::Load("Critter");
  Skeleton eager(figure);
  AnimationState eagerState(figure);
  eagerState.SetAnimation(0, "idle", true);
  for (int frame = 1; frame <= 150; ++frame) {
    if (frame == 30) {
      lazy->animationState().SetAnimation(0, "attack", true);
      eagerState.SetAnimation(0, "attack", true);
    }
    if (frame == 90) {
      lazy->animationState().SetAnimation(1, "walk", true);
      eagerState.SetAnimation(1, "walk", true);
    }
    world.Tick(kPoseFrame);
    eagerState.Update(kPoseFrame);
    eagerState.Apply(eager);
    eager.UpdateWorldTransform();
    eagerState.DispatchEvents();
    const engine::Affine2 want = lazy->BoneWorldMatrix(*eager.FindBone("hand"));
    ASSERT_TRUE(SameBits(glow->localPosition.x, want.tx)) << frame;
    ASSERT_TRUE(SameBits(glow->localPosition.y, want.ty)) << frame;
    ASSERT_TRUE(SameBits(glow->localRotation,
                         std::atan2(want.b, want.a) * 180.0f / std::numbers::pi_v<float>))
        << frame;
  }
}

// Figures are kept by name while the content cache holds; a file rewritten and the cache
// dropped gives the new figure.
TEST(FigureLoadTest, SameFigureUntilTheContentCacheIsDropped) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("bw_figure_load_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "figures");
  auto write = [&](float y) {
    std::ofstream(root / "figures" / "Stick.json")
        << R"({"bones": [{"name": "root"}, {"name": "tip", "parent": "root", "y": )" << y
        << "}]}";
  };
  write(1);
  Content::SetRoot(root);
  auto first = Figure::Load("Stick");
  EXPECT_EQ(Figure::Load("Stick"), first);
  write(2);
  EXPECT_EQ(Figure::Load("Stick"), first);  // the parsed file is still the cached one
  Content::ClearCache();
  auto second = Figure::Load("Stick");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->bones[1].y, 2.0f);
  EXPECT_EQ(first->bones[1].y, 1.0f);  // a figure in use stays as it was
  Content::SetRoot(BW_TEST_FIXTURES);
  std::filesystem::remove_all(root);
}

// A follower that is a child of the figure's object (a weapon part) lands where the eager
// pose puts the bone, in its parent's space.
TEST_F(SkeletonPoseTest, ChildBoneFollowerTakesTheEagerBonePose) {
  SkeletonAnimation* lazy = AddFigure("Lazy");
  GameObject* rig = lazy->gameObject();
  rig->localPosition = {2, -1, 0};
  rig->localRotation = 30;
  rig->localScale = {-1.5f, 2};
  GameObject* part = world.CreateObject("Part", rig);
  part->AddComponent<BoneFollower>()->boneName = "hand";
  auto figure = Figure::Load("Critter");
  Skeleton eager(figure);
  AnimationState eagerState(figure);
  eagerState.SetAnimation(0, "idle", true);
  lazy->animationState().SetAnimation(1, "attack", true);
  eagerState.SetAnimation(1, "attack", true);
  for (int frame = 1; frame <= 90; ++frame) {
    world.Tick(kPoseFrame);
    eagerState.Update(kPoseFrame);
    eagerState.Apply(eager);
    eager.UpdateWorldTransform();
    eagerState.DispatchEvents();
    const engine::Affine2 inWorld = engine::WorldMatrix(*rig) * eager.FindBone("hand")->world;
    const engine::Affine2 want = engine::WorldMatrix(*rig).Inverse() * inWorld;
    ASSERT_TRUE(SameBits(part->localPosition.x, want.tx)) << frame;
    ASSERT_TRUE(SameBits(part->localPosition.y, want.ty)) << frame;
    ASSERT_TRUE(SameBits(part->localRotation,
                         std::atan2(want.b, want.a) * 180.0f / std::numbers::pi_v<float>))
        << frame;
  }
  EXPECT_TRUE(lazy->skeleton().posePending());  // the follower read only its bone's chain
}
