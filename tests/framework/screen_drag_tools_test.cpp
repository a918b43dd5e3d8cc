/*
 * Drags a button around a 1000 x 600 root by calling its touch listeners directly and stepping the
 * tweens by hand. ScreenDragTools moves the button under the root, follows the touch, parks it at
 * a side on release and keeps places in PlayerPrefs under the given key. The expected positions
 * follow from the sizes and offsets in the fixture.
 */
#include "framework/screen_drag_tools.h"

#include <gtest/gtest.h>

#include "engine/prefs_store.h"
#include "engine/tween_manager.h"
#include "framework/tw.h"
#include "ui/gcomponent.h"

namespace Master {
namespace {

class ScreenDragToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::DeleteAll();
    engine::TweenManager::Reset();
    // With the automatic driver off, a parking tween moves only through the explicit Update calls
    // in the tests.
    engine::TweenManager::SetAutoDriver(false);
    root = ui::Make<ui::GComponent>();
    root->SetSize(1000, 600);
    holder = ui::Make<ui::GComponent>();
    // This offset makes the button's (200, 200) in the holder the same point as (300, 250) in the
    // root.
    holder->SetXY(100, 50);
    holder->SetSize(1000, 600);
    root->AddChild(holder);
    button = ui::Make<ui::GComponent>();
    button->SetSize(80, 80);
    button->SetXY(200, 200);
    holder->AddChild(button);
  }
  void TearDown() override {
    tw::ClearAllTween();
    engine::TweenManager::Reset();
    engine::TweenManager::SetAutoDriver(true);
    engine::PlayerPrefs::DeleteAll();
  }
  void Touch(ui::EventListener& listener, engine::Vec2 at) {
    ui::EventContext e;
    e.position = at;
    listener.Call(e);
  }
  std::shared_ptr<ui::GComponent> root, holder, button;
};

TEST_F(ScreenDragToolsTest, MovesToTheRootKeepingItsPlaceAndRemembersTheFirstPlace) {
  int parentUpdates = 0;
  auto tools = ScreenDragTools::GetBuilder().SaveKey("ball").Drag(button.get(), root.get(), [&] { ++parentUpdates; });
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(button->parent(), root.get());
  EXPECT_EQ(button->xy(), (engine::Vec2{300, 250})) << "same place on screen";
  EXPECT_EQ(parentUpdates, 1);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ScreenDrag_ini_xball"), 300);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ScreenDrag_ini_yball"), 250);
}

TEST_F(ScreenDragToolsTest, DraggingMovesAndReleaseParksAtTheNearerSideAndSaves) {
  auto tools = ScreenDragTools::Drag(button.get(), root.get(), "ball");
  // Touching (310, 260) grips the button 10 right of and 10 below its corner at (300, 250). The
  // move keeps that grip, so (710, 300) puts the corner at (700, 290).
  Touch(button->onTouchBegin, {310, 260});
  Touch(button->onTouchMove, {710, 300});
  EXPECT_EQ(button->xy(), (engine::Vec2{700, 290}));
  Touch(button->onTouchEnd, {710, 300});
  // Six steps of 0.1 s let the parking tween finish. The centre is at 700 + 40 = 740, past the
  // middle at 500, so it parks right, 10 short of the edge.
  for (int i = 0; i < 6; ++i) engine::TweenManager::Update(0.1f, 0.1f);
  EXPECT_EQ(button->xy(), (engine::Vec2{1000 - 80 - 10, 290})) << "right side: its centre was right of the middle";
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ScreenDrag_xball"), 910);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ScreenDrag_yball"), 290);

  Touch(button->onTouchBegin, {920, 300});
  // Unclamped, the corner would go to (-510, 890). The height limit is 600 - 80 = 520, and the
  // left parking place keeps the same margin of 10.
  Touch(button->onTouchMove, {-500, 900});  // far outside
  Touch(button->onTouchEnd, {-500, 900});
  for (int i = 0; i < 6; ++i) engine::TweenManager::Update(0.1f, 0.1f);
  EXPECT_EQ(button->xy(), (engine::Vec2{10, 520})) << "left side, clamped into the parent less its height";
  // Goes back to the place recorded when dragging was set up, not to the last parked one.
  tools->ResetPosition();
  EXPECT_EQ(button->xy(), (engine::Vec2{300, 250}));
}

TEST_F(ScreenDragToolsTest, ASavedPlaceIsRestoredClamped) {
  engine::PlayerPrefs::SetFloat("ScreenDrag_xball", 5000);
  engine::PlayerPrefs::SetFloat("ScreenDrag_yball", 40);
  ScreenDragTools::Drag(button.get(), root.get(), "ball");
  // A restored place is only clamped, not parked: x stops at 920 without the margin of 10, and the
  // y of 40 is within range and kept.
  EXPECT_EQ(button->xy(), (engine::Vec2{1000 - 80, 40}));
}

}  // namespace
}  // namespace Master
