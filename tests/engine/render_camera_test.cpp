/*
 * Checks the mapping between world, canvas and screen, and the choices built on it: which camera
 * is the main one, whether a rect is hit, and which UI object lies on top. A test builds objects
 * in the fixture's world, sets component fields and then asks for points, mostly against the
 * default screen of 1280 by 720. Screen is state shared across tests, so the fixture resets it
 * both before and after a test.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/render_screen.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_raycast.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

using engine::Camera;
using engine::Screen;
using engine::Vec2;

namespace {
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Screen::Reset();
  }
  void TearDown() override { Screen::Reset(); }
  engine::World world;
};
}  // namespace

TEST_F(CameraTest, MapsWorldToScreenAndBack) {
  auto* o = world.CreateObject("Main Camera");
  o->localPosition = {2, 1, -10};
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = 4;  // 8 units tall on 720 pixels: 90 pixels per unit
  EXPECT_EQ(cam->WorldToScreenPoint(Vec2{2, 1}), (Vec2{640, 360}));
  EXPECT_EQ(cam->WorldToScreenPoint(Vec2{3, 1}), (Vec2{730, 360}));
  // Four units up is the top edge, 360 + 4 * 90 = 720, so screen y grows upwards.
  EXPECT_EQ(cam->WorldToScreenPoint(Vec2{2, 5}), (Vec2{640, 720}));
  for (Vec2 p : {Vec2{0, 0}, Vec2{-7.5f, 3.25f}, Vec2{100, -40}}) {
    const Vec2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
  const engine::Vec3 s = cam->WorldToScreenPoint(engine::Vec3{2, 1, 0});
  EXPECT_FLOAT_EQ(s.z, 10) << "z is the distance in front of the camera";
  EXPECT_EQ(cam->ScreenToWorldPoint(engine::Vec3{640, 360, 10}), (engine::Vec3{2, 1, 0}));
  const engine::Rect r = cam->View().WorldRect();
  EXPECT_NEAR(r.w, 1280.0f / 90, 1e-4);
  EXPECT_NEAR(r.h, 8, 1e-5);
}

TEST_F(CameraTest, WiderFieldOfViewShowsMoreWorld) {
  auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
  cam->orthographicSize = 5;
  // At the default field of view the half height equals orthographicSize, so that angle is the
  // reference the size is scaled from.
  EXPECT_FLOAT_EQ(cam->viewHalfHeight(), 5);
  cam->fieldOfView = 90;  // tan(45) / tan(30) = sqrt(3)
  EXPECT_NEAR(cam->viewHalfHeight(), 5 * 1.7320508f, 1e-4);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = world.CreateObject("a")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), a);
  auto* bObject = world.CreateObject("b");
  bObject->tag = "MainCamera";
  auto* b = bObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), b);
  bObject->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled again first, so the null answer at the end comes from the destruction and not from the
  // disabled component.
  a->SetEnabled(true);
  world.Destroy(a->gameObject());
  world.FlushDestroyed();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CanvasScalesItsDesignResolutionToFit) {
  auto* canvas = world.CreateObject("Canvas")->AddComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_EQ(canvas->CanvasToScreenPoint({0, 0}), (Vec2{640, 360}));
  canvas->designResolution = {1920, 1080};
  // Both axes agree here: 1280 / 1920 and 720 / 1080 are both 2 / 3.
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3, 1e-6);
  Screen::SetSize({720, 1280});  // portrait: the width decides
  canvas->designResolution = {1280, 720};
  // The smaller ratio wins, 720 / 1280 = 0.5625 against 1280 / 720, so the whole design area fits
  // on the screen.
  EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1280, 1e-6);
  const Vec2 back = canvas->ScreenToCanvasPoint(canvas->CanvasToScreenPoint({-300, 120}));
  EXPECT_NEAR(back.x, -300, 1e-3);
  EXPECT_NEAR(back.y, 120, 1e-3);
  Screen::SetSize({0, 100});
  EXPECT_EQ(Screen::size(), (Vec2{720, 1280})) << "a screen without pixels is refused";
}

TEST_F(CameraTest, UiRectHitFollowsTransformAndCanvas) {
  auto* canvasObject = world.CreateObject("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  auto* button = world.CreateObject("button", canvasObject);
  button->localPosition = {100, -50, 0};
  button->localRotation = 90;
  auto* rect = button->AddComponent<engine::UIRect>();
  rect->size = {200, 40};  // rotated: 40 wide, 200 tall around (740, 310) on screen
  // On screen the turned rect spans x 720 to 760 and y 210 to 410. Without the rotation both
  // answers would flip, because it would span x 640 to 840 and y 290 to 330.
  EXPECT_TRUE(rect->ContainsScreenPoint({740, 400}));
  EXPECT_FALSE(rect->ContainsScreenPoint({830, 310}));
  const engine::Rect r = rect->canvasRect();
  EXPECT_NEAR(r.w, 40, 1e-3);
  EXPECT_NEAR(r.h, 200, 1e-3);
  world.CreateObject("loose")->AddComponent<engine::UIRect>();
  EXPECT_FALSE(world.Find("loose")->GetComponent<engine::UIRect>()->ContainsScreenPoint({640, 360}))
      << "no canvas, nothing to hit";
}

TEST_F(CameraTest, RaycastFindsTheTopmostTarget) {
  auto* low = world.CreateObject("Low");
  low->AddComponent<engine::Canvas>()->sortingOrder = 0;
  auto* high = world.CreateObject("High");
  high->AddComponent<engine::Canvas>()->sortingOrder = 5;
  // The images sit at the centres of their canvases, so they overlap at (640, 360) and only
  // sibling order, canvas order and the raycastTarget flag decide between them.
  auto* back = world.CreateObject("back", low);
  back->AddComponent<engine::Image>();
  auto* front = world.CreateObject("front", low);
  front->AddComponent<engine::Image>();
  auto* overlay = world.CreateObject("overlay", high);
  overlay->AddComponent<engine::Image>()->raycastTarget = false;
  const Vec2 centre{640, 360};
  EXPECT_EQ(engine::RaycastUi(world, centre), front) << "the later sibling draws on top";
  EXPECT_EQ(engine::RaycastUi(world, centre, front), back) << "the ignored object is skipped";
  overlay->GetComponent<engine::Image>()->raycastTarget = true;
  EXPECT_EQ(engine::RaycastUi(world, centre), overlay) << "the higher canvas wins";
  EXPECT_EQ(engine::RaycastUi(world, {10, 10}), nullptr);
  // Switching off the High object takes its overlay child out too, and the disabled Image leaves
  // front unhittable, so back remains.
  high->SetActive(false);
  front->GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(engine::RaycastUi(world, centre), back);
}
