// Figures posed on the helper thread while the draw list is built draw exactly what figures
// posed by the walk itself draw: two worlds play the same crowd through the same script, one
// drawn with the helper and one without, and every frame's lists are compared bit for bit.
#include "engine/skeleton_pose_ahead.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/world.h"

using engine::DrawItem;
using engine::DrawList;
using engine::GameObject;
using engine::SkeletonAnimation;
using engine::SkeletonPoseAhead;
using engine::World;

namespace {

constexpr float kAheadFrame = 1.0f / 60;
constexpr int kAheadCrowd = 60;

bool AheadSameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// One world's crowd of figures and what the script does to it.
struct AheadCrowd {
  World world;
  std::vector<GameObject*> figures;

  void Add(int i) {
    GameObject* o = world.CreateObject("critter" + std::to_string(i));
    o->localPosition = {0.5f * static_cast<float>(i % 15), static_cast<float>(i / 15),
                        static_cast<float>(i % 3)};
    o->localRotation = static_cast<float>(i % 7) * 11.0f;
    auto* anim = o->AddComponent<SkeletonAnimation>();
    anim->figure = "Critter";
    anim->animationName = i % 3 == 0 ? "walk" : "idle";
    anim->timeScale = 0.5f + 0.125f * static_cast<float>(i % 5);
    anim->sortingOrder = i % 4;
    figures.push_back(o);
  }

  // The same requests in every world: animations set, attachments changed, figures destroyed,
  // deactivated and added.
  void Script(int frame) {
    if (frame == 0)
      for (int i = 0; i < kAheadCrowd; ++i) Add(i);
    auto figure = [&](size_t i) { return figures[i]->GetComponent<SkeletonAnimation>(); };
    if (frame == 10)
      for (size_t i = 0; i < figures.size(); i += 4) figure(i)->SetAnimationName("attack");
    if (frame == 25) figure(7)->SetAttachment("weapon", "glow");
    if (frame == 30) {
      world.Destroy(figures[3]);
      world.Destroy(figures[40]);
    }
    if (frame == 40) figures[11]->SetActive(false);
    if (frame == 55) figures[11]->SetActive(true);
    if (frame == 60)
      for (int i = kAheadCrowd; i < kAheadCrowd + 8; ++i) Add(i);
    if (frame == 70) figure(20)->timeScale = 0;  // a frozen figure keeps its pose in place
  }
};

void ExpectSameLists(const DrawList& got, const DrawList& want, int frame) {
  ASSERT_EQ(got.worldItems().size(), want.worldItems().size()) << "frame " << frame;
  for (size_t i = 0; i < got.worldItems().size(); ++i) {
    const DrawItem& g = got.worldItems()[i];
    const DrawItem& w = want.worldItems()[i];
    ASSERT_EQ(g.kind, DrawItem::Kind::Sprite);
    ASSERT_EQ(w.kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(g.sortingOrder, w.sortingOrder);
    EXPECT_TRUE(AheadSameBits(g.z, w.z));
    EXPECT_EQ(g.sequence, w.sequence);
    EXPECT_EQ(g.source->name, w.source->name) << "frame " << frame << ", item " << i;
    const engine::SpriteDraw& gs = got.SpriteOf(g);
    const engine::SpriteDraw& ws = want.SpriteOf(w);
    EXPECT_EQ(gs.sprite.get(), ws.sprite.get());
    const float gv[] = {gs.matrix.a, gs.matrix.b,  gs.matrix.c, gs.matrix.d, gs.matrix.tx,
                        gs.matrix.ty, gs.tint.r,   gs.tint.g,   gs.tint.b,   gs.tint.a};
    const float wv[] = {ws.matrix.a, ws.matrix.b,  ws.matrix.c, ws.matrix.d, ws.matrix.tx,
                        ws.matrix.ty, ws.tint.r,   ws.tint.g,   ws.tint.b,   ws.tint.a};
    for (size_t k = 0; k < std::size(gv); ++k)
      EXPECT_TRUE(AheadSameBits(gv[k], wv[k]))
          << "frame " << frame << ", item " << i << ", value " << k << ": " << gv[k]
          << " against " << wv[k];
  }
}

class SkeletonPoseAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Debug::SetEchoToStderr(false);
    root_ = std::filesystem::temp_directory_path() / ("bw_pose_ahead_" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "figures");
    std::filesystem::create_directories(root_ / "sprites");
    std::filesystem::copy_file(std::filesystem::path(BW_TEST_FIXTURES) / "figures/Critter.json",
                               root_ / "figures/Critter.json");
    for (const char* sprite : {"ball", "crate", "glow"})
      std::ofstream(root_ / "sprites" / (std::string(sprite) + ".json"))
          << R"({"size": [1, 1], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "fill": "#ff8000"}]})";
    engine::Content::SetRoot(root_);
    engine::Sprite::ClearCache();
  }
  void TearDown() override {
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::Normal);
    engine::Sprite::ClearCache();
    engine::Content::SetRoot(BW_TEST_FIXTURES);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

}  // namespace

TEST_F(SkeletonPoseAheadTest, HelperPosesDrawWhatTheWalksOwnPosesDraw) {
  AheadCrowd helped, normal, plain;
  DrawList helpedList, normalList, plainList;
  size_t helperPoses = 0;
  for (int frame = 0; frame < 90; ++frame) {
    for (AheadCrowd* c : {&helped, &normal, &plain}) {
      c->Script(frame);
      c->world.Tick(kAheadFrame);
    }
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::HelperPosesAll);
    engine::BuildDrawList(helped.world, helpedList);
    if (frame > 0) {
      EXPECT_GT(SkeletonPoseAhead::LastHelperPoses(), 0u) << "frame " << frame;
    }
    helperPoses += SkeletonPoseAhead::LastHelperPoses();
    // The two threads racing for the same crowd, where the machine has a second core.
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::Normal);
    engine::BuildDrawList(normal.world, normalList);
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::Off);
    engine::BuildDrawList(plain.world, plainList);
    ASSERT_GT(plainList.worldItems().size(), 100u);
    ExpectSameLists(helpedList, plainList, frame);
    ExpectSameLists(normalList, plainList, frame);
    if (HasFatalFailure()) return;
  }
  // Every figure drawn in the last frame was posed by the helper, bar the new ones and
  // the frozen one, whose pose in place stands.
  EXPECT_GT(helperPoses, 80u * 50u);
}

// After a walk the skeletons are plain again: reads, changes and steps outside a walk pose
// as they always did, with the values the walk drew.
TEST_F(SkeletonPoseAheadTest, SkeletonsArePlainAgainAfterTheWalk) {
  AheadCrowd helped, plain;
  DrawList helpedList, plainList;
  for (int frame = 0; frame < 3; ++frame) {
    for (AheadCrowd* c : {&helped, &plain}) {
      c->Script(frame);
      c->world.Tick(kAheadFrame);
    }
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::HelperPosesAll);
    engine::BuildDrawList(helped.world, helpedList);
    SkeletonPoseAhead::SetModeForTests(SkeletonPoseAhead::Mode::Off);
    engine::BuildDrawList(plain.world, plainList);
  }
  for (size_t i = 0; i < helped.figures.size(); ++i) {
    auto* h = helped.figures[i]->GetComponent<SkeletonAnimation>();
    auto* p = plain.figures[i]->GetComponent<SkeletonAnimation>();
    EXPECT_FALSE(h->skeleton().posePending());
    const engine::Affine2 hw = h->skeleton().BoneWorld(3);
    const engine::Affine2 pw = p->skeleton().BoneWorld(3);
    EXPECT_TRUE(AheadSameBits(hw.tx, pw.tx) && AheadSameBits(hw.ty, pw.ty) &&
                AheadSameBits(hw.a, pw.a) && AheadSameBits(hw.b, pw.b));
    h->skeleton().FindBone("arm")->rotation = 45;  // posed by hand, outside any walk
    EXPECT_EQ(h->skeleton().FindBone("arm")->rotation, 45);
  }
}
