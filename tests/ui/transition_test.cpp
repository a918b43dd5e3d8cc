/*
 * Drives one authored transition of the Kit fixture's Panel through play, repeat, stop and
 * disposal, plus a refused definition. The fixture's set-up loads the package, puts the panel
 * under the root and fetches the transition. Nothing moves until Run steps the root's clock, so
 * each test plays first, runs for a chosen time, then reads positions, alpha and the completion
 * count.
 */
#include "ui/transition.h"

#include <gtest/gtest.h>

#include "ui/gcomponent.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class TransitionTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ui::UIPackage::AddPackage("Kit");
    panel = std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject("Kit", "Panel"));
    root->AddChild(panel);
    t = panel->GetTransition("t");
  }
  std::shared_ptr<ui::GComponent> panel;
  ui::Transition* t = nullptr;
};

TEST_F(TransitionTest, PlaysItsKeyframesOnTheKitClockAndCompletesOnce) {
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->totalDuration(), 1);
  int done = 0;
  t->Play([&] { ++done; });
  EXPECT_TRUE(t->playing());
  // Ten steps of 0.05 s reach the middle of the 1 s timeline.
  Run(0.5f, 0.05f);
  ui::GObject* a = panel->GetChild("onlyA");
  EXPECT_NEAR(a->x(), 50, 0.5);
  EXPECT_NEAR(a->y(), 25, 0.5);
  EXPECT_NEAR(panel->alpha(), 0.5f, 0.02);
  // The clock reaches 1.25 s in total, past the end, so a second completion would show up in the
  // count.
  Run(0.75f, 0.05f);
  EXPECT_FLOAT_EQ(a->x(), 100);
  EXPECT_FLOAT_EQ(panel->alpha(), 1);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, RepeatsAndStops) {
  int done = 0;
  t->Play([&] { ++done; }, 2);
  // With two plays of 1 s, 1.5 s is halfway through the second.
  Run(1.5f, 0.05f);
  EXPECT_TRUE(t->playing());
  EXPECT_NEAR(panel->GetChild("onlyA")->x(), 50, 0.5);
  // The end values are applied but the completion callback is not called, so done stays 0 even
  // after more time.
  t->Stop(true, false);
  EXPECT_FALSE(t->playing());
  EXPECT_FLOAT_EQ(panel->GetChild("onlyA")->x(), 100);  // set to its end
  EXPECT_EQ(done, 0);
  Run(2);
  EXPECT_EQ(done, 0);
}

TEST_F(TransitionTest, DiesWithItsComponent) {
  int done = 0;
  t->Play([&] { ++done; });
  Run(0.2f);
  panel->Dispose();
  Run(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ui::GTween::runningCount(), 0);
}

TEST_F(TransitionTest, BadAuthoredTransitionsAreRefusedWithTheirName) {
  const auto bad =
      nlohmann::json::parse(R"({"name": "wiggle", "tracks": [{"prop": "Spin", "keys": []}]})");
  try {
    ui::Transition::FromJson(panel.get(), bad, "ui/Kit/package.json: Panel");
    // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "ui/Kit/package.json: Panel: transition wiggle: unknown prop \"Spin\""),
              std::string::npos);
  }
}

}  // namespace
