/*
 * Checks how a camera is fitted to tall screens, first by the scale function alone and then in a
 * small world, where one tick widens a field of view of 60 and enlarges a synced object by the
 * same factor.
 */
#include "framework/s_camera_adjust.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/render_screen.h"
#include "engine/world.h"

namespace Master {
namespace {

TEST(SCameraAdjust, FixScaleFollowsTallScreensUpToTheCap) {
  EXPECT_FLOAT_EQ(SCameraAdjust::FixScaleFor(1080, 1920), 1.0f);
  EXPECT_FLOAT_EQ(SCameraAdjust::FixScaleFor(1080, 2340), 1.21875f);
  // 3000 / 1920 would give 1.5625, so the cap of 1.5 decides.
  EXPECT_FLOAT_EQ(SCameraAdjust::FixScaleFor(1080, 3000), 1.5f);
  EXPECT_FLOAT_EQ(SCameraAdjust::FixScaleFor(1920, 1080), 1.0f) << "landscape is not tall";
}

TEST(SCameraAdjust, WidensTheCameraAndScalesSyncedObjectsAlong) {
  engine::Screen::SetSize({1080, 2340});
  engine::World world;
  engine::GameObject* cam = world.CreateObject("Camera");
  cam->AddComponent<engine::Camera>()->fieldOfView = 60;
  auto* adjust = cam->AddComponent<SCameraAdjust>();
  engine::GameObject* tree = world.CreateObject("Tree");
  tree->localScale = {2, 2};
  tree->AddComponent<SFieldOfViewSyncScale>();
  int heard = 0;
  world.Tick(1.0f / 60);
  adjust->listener.OnFieldOfViewUpdate(&heard, [&] { ++heard; });
  EXPECT_EQ(heard, 1) << "a late listener hears the finished fit at once";
  EXPECT_FLOAT_EQ(cam->GetComponent<engine::Camera>()->fieldOfView, 60 * 1.21875f);
  EXPECT_FLOAT_EQ(tree->localScale.x, 2 * 1.21875f);
  // The screen size is global state, so it is put back before other tests run.
  engine::Screen::Reset();
}

}  // namespace
}  // namespace Master
