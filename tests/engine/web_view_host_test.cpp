// Where web views come from: the installed factory, a headless view without one (or when it
// fails), and the screen area a view's frame is measured in.
#include "engine/web_view_host.h"

#include <gtest/gtest.h>

#include "engine/render_screen.h"
#include "engine/sprite.h"
#include "engine/web_view_headless.h"

namespace {

// The factory, the screen area function and the screen size are held statically, so they outlast a
// test. They are reset before and after each one: a factory left installed would keep a lambda
// that captures a finished test's locals by reference.
class WebViewHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WebViewHost::Reset();
    engine::Screen::Reset();
  }
  void TearDown() override {
    engine::WebViewHost::Reset();
    engine::Screen::Reset();
  }
};

TEST_F(WebViewHostTest, WithoutAFactoryViewsAreHeadlessAndTheAreaIsTheDesignScreen) {
  auto view = engine::WebViewHost::Create();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<engine::HeadlessWebView*>(view.get()), nullptr);
  view->RunScript("document.title");  // a view without pages ignores scripts
  EXPECT_EQ(engine::WebViewHost::ScreenArea(), (engine::WebViewFrame{0, 0, 1280, 720}));
  engine::Screen::SetSize({720, 1280});
  EXPECT_EQ(engine::WebViewHost::ScreenArea(), (engine::WebViewFrame{0, 0, 720, 1280}));
}

TEST_F(WebViewHostTest, TheFactorysViewOrAHeadlessOneWhenItFails) {
  int made = 0;
  engine::WebViewHost::SetFactory([&]() -> std::unique_ptr<engine::WebView> {
    ++made;
    auto v = std::make_unique<engine::HeadlessWebView>();
    v->SetSpinnerText("from the factory");
    return v;
  });
  EXPECT_TRUE(engine::WebViewHost::HasFactory());
  EXPECT_EQ(engine::WebViewHost::Create()->spinnerText(), "from the factory");
  engine::WebViewHost::SetFactory([&]() -> std::unique_ptr<engine::WebView> {
    ++made;
    return nullptr;
  });
  auto fallback = engine::WebViewHost::Create();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->spinnerText(), "");
  // Each factory ran once: Create called the second one, got null and went to the headless view
  // without trying again.
  EXPECT_EQ(made, 2);
  // The function's answer replaces the design screen. The numbers are a 405 by 720 area near the
  // middle of a 1280 wide screen: (1280 - 405) / 2 = 437.5.
  engine::WebViewHost::SetScreenArea([] { return engine::WebViewFrame{437, 0, 405, 720}; });
  EXPECT_EQ(engine::WebViewHost::ScreenArea(), (engine::WebViewFrame{437, 0, 405, 720}));
}

TEST(SpriteAdd, ARunTimeSpriteIsFoundByNameAndReplacedByALaterOne) {
  const nlohmann::json shape = {{"size", {10, 10}},
                                {"shapes", {{{"type", "rect"}, {"rect", {0, 0, 10, 10}}, {"fill", "#ff0000"}}}}};
  const engine::Sprite& a = engine::Sprite::Add(engine::Sprite::Parse(shape, "test", "run_time_picture"));
  const engine::Sprite* found = engine::Sprite::TryLoad("run_time_picture");
  ASSERT_EQ(found, &a);
  // The id is copied out now because the second Add replaces the sprite, and a should not be read
  // after that.
  const uint64_t first = a.id;
  engine::Sprite::Add(engine::Sprite::Parse(shape, "test", "run_time_picture"));
  ASSERT_NE(engine::Sprite::TryLoad("run_time_picture"), nullptr);
  EXPECT_NE(engine::Sprite::TryLoad("run_time_picture")->id, first);
  // This test has no fixture, so it drops its run-time sprite itself, or later tests in the
  // process could still find the name.
  engine::Sprite::ClearCache();
}

}  // namespace
