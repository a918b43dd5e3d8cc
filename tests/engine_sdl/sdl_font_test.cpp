// Fonts per text run: a run may name its own face (the UI kit picks one per language); CJK
// text in the default face is drawn with Noto Sans CJK; a face that cannot be opened is
// reported once and the run is drawn with the default face; a run's clip cuts it.
#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/text_metrics.h"
#include "engine/ui_graphic.h"
#include "sdl_test_scene.h"

namespace {

using sdltest::PixelAt;

// A graphic that adds one prepared text run.
class RunGraphic : public engine::UIGraphic {
  BW_COMPONENT(RunGraphic, ::engine::UIGraphic)
 public:
  template <class B>
  static void Describe(B&) {}
  engine::TextRun run;
  void CollectDraw(engine::DrawList& list) override { list.AddText(run); }
};

class SdlFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    off = engine::SdlOffscreen::Create({640, 360, 1, {}}, error);
    ASSERT_TRUE(off) << error;
    scene.label->text.clear();
    auto* o = scene.world.CreateObject("Run", scene.canvas);
    g = o->AddComponent<RunGraphic>();
    g->run.fontSize = 56;  // canvas units: 28 image pixels (the canvas is drawn at half size)
    g->run.color = {1, 1, 1, 1};
    g->run.alignment = engine::TextAlignment::Left;
    g->run.box = {-300, -40, 600, 80};  // image x 170..470, y 160..200
  }
  int White(int x0, int x1) {
    off->Draw(engine::BuildDrawList(scene.world), nullptr);
    int n = 0;
    for (int y = 140; y < 220; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto p = PixelAt(off->pixels(), 640, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
      }
    return n;
  }
  sdltest::SandboxScene scene;
  std::unique_ptr<engine::SdlOffscreen> off;
  RunGraphic* g = nullptr;
};

TEST_F(SdlFontTest, CjkTextIsDrawnWithTheCjkFace) {
  g->run.text = "新通用提示";
  EXPECT_GT(White(20, 620), 200);
  // Measured by the face that draws it: five full-width glyphs of about one em each.
  const float w = engine::TextMetrics::LineWidth("新通用提示", {28, false, ""});
  EXPECT_NEAR(w, 5 * 28, 10);
  EXPECT_GT(White(20, 620), 400);
}

TEST_F(SdlFontTest, AMissingFaceIsReportedOnceAndTheDefaultDraws) {
  engine::LogCapture log;
  g->run.text = "Hello";
  g->run.font = "/nonexistent/Missing.ttf";
  EXPECT_GT(White(20, 620), 100);
  EXPECT_GT(White(20, 620), 100);
  int reports = 0;
  for (const auto& l : log.Lines())
    if (l.text.find("/nonexistent/Missing.ttf") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

TEST_F(SdlFontTest, ARunsClipCutsIt) {
  g->run.text = "WWWWWWWWWWWWWWWWWWWW";
  const int whole = White(20, 620);
  g->run.hasClip = true;
  g->run.clip = {-300, -40, 100, 80};  // image x 20..120
  EXPECT_EQ(White(225, 620), 0);       // the clip is image x 170..220
  EXPECT_GT(White(165, 222), 0);
  EXPECT_LT(White(20, 620), whole);
}

}  // namespace
