// The pointer's hover: what lies under a pointer that does not move is tested again every
// frame, so objects moving under it (or away) hear their enter and exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {

// Records enters and exits in order of arrival, so a test can compare the whole history and catch
// repeats as well as omissions.
class HoverProbe : public engine::Component {
  BW_COMPONENT(HoverProbe, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}
  bool WantsPointer() const override { return true; }
  void OnPointerEnter(engine::PointerEventData&) override { heard.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { heard.push_back("exit"); }
  std::vector<std::string> heard;
};

class InputHover : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    engine::Time::Reset();
    engine::Input::Reset();
  }
  // Runs while world still exists, so Input is cleared before the objects under the pointer are
  // destroyed.
  void TearDown() override { engine::Input::Reset(); }

  HoverProbe* Target(engine::Vec2 at) {
    engine::GameObject* o = world.CreateObject("Target");
    o->localPosition = {at.x, at.y, 0};
    // The tests place pointer and object by this radius: 0.1 apart is a hit, 3 apart a miss.
    o->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    return o->AddComponent<HoverProbe>();
  }
  void Frame() { world.Tick(1.0f / 60); }

  engine::World world;
};

using Heard = std::vector<std::string>;

TEST_F(InputHover, AnObjectMovingUnderAStillPointerIsEnteredAndLeft) {
  HoverProbe* probe = Target({3, 0});
  Frame();
  // The only pointer event of this test; from here on just the object moves.
  engine::Input::PointerMove(world, {0, 0});
  Frame();
  EXPECT_EQ(probe->heard, Heard{});
  probe->gameObject()->SetPosition({0.1f, 0, 0});
  Frame();
  EXPECT_EQ(probe->heard, Heard{"enter"});
  Frame();
  EXPECT_EQ(probe->heard, Heard{"enter"}) << "entered once while it stays";
  probe->gameObject()->SetPosition({-3, 0, 0});
  Frame();
  EXPECT_EQ(probe->heard, (Heard{"enter", "exit"}));
}

TEST_F(InputHover, AnObjectMadeUnderAStillPointerIsEntered) {
  engine::Input::PointerMove(world, {1, 1});
  Frame();
  HoverProbe* probe = Target({1, 1});
  Frame();
  // A second frame, so that a repeated enter would show up.
  Frame();
  EXPECT_EQ(probe->heard, Heard{"enter"});
}

TEST_F(InputHover, NoPointerYetNothingIsEntered) {
  // The origin is the telling place: a pointer taken to be at (0, 0) before its first move would
  // enter here.
  HoverProbe* probe = Target({0, 0});
  Frame();
  Frame();
  EXPECT_EQ(probe->heard, Heard{});
}

}  // namespace
