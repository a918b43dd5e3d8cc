// The UI kit's cost per frame, each case side by side with the same frame without the kit:
//
// - BM_BattleFrame/kit:K: one frame of a running battle (level 13, brought to its waves by
//   the idle bot): the world's frame, the draw list and one pointer hit test. K=1 adds the kit
//   with the login dialog ("登录界面" of "UserLogin", 40-odd objects, two inputs) open over the
//   battle, its show animation done; K=0 is the battle alone.
// - BM_BattleUiOnly/kit:K: the same without the world's own frame: the kit's clock and layout
//   (GRoot::Update), the draw list and the hit test, so the kit's share stands alone.
// - BM_ListScroll/kit:K/virtual:V: a 400 x 600 list of 1,000 rows ("Row" of "UiGallery", a
//   button with two images, a loader and a label) scrolled by 7 units every frame, on an
//   otherwise empty screen; the world's frame (which runs the kit), the draw list and a hit
//   test. V=1 is a virtual list (only the rows in view exist), V=0 a plain list of 1,000
//   children; K=0 is the empty screen.
//
// - BM_KitTweeners/10000: one frame of the kit's tweeners with 10,000 running.
//
// Microseconds of wall time per frame; the battle's own cost varies as its waves come.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplay_bot.h"
#include "app/game_app.h"
#include "battle_stress.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "engine/render_screen.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "framework/s_dialog_manager.h"
#include "ui/ggraph.h"
#include "ui/glist.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/scroll_pane.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace {

class BenchLoginDialog : public Master::SDialogX<BenchLoginDialog> {
 public:
  void OnInit() override { SetContentWith("UserLogin", "登录界面", FixMode::Center); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

void FreshKit() {
  ui::GTween::Clear();
  ui::GRoot::DestroyInstance();
  Master::SDialogManager::ResetInstance();
}

std::unique_ptr<engine::World> Battle(bool withKit) {
  benchstress::FreshGame();
  FreshKit();
  auto world = std::make_unique<engine::World>();
  engine::PlayerPrefs::SetInt("Selected_Level", 12);
  engine::SceneManager::LoadSceneNow(*world, "Game");
  app::AutoplayBot bot(true);
  for (int i = 0; i < 60 * 8; ++i) {
    bot.BeforeFrame(*world);
    benchstress::Frame(*world);
  }
  if (withKit) {
    ui::UIStage::Ensure();
    BenchLoginDialog::OpenDialog();
    for (int i = 0; i < 60; ++i) benchstress::Frame(*world);
  }
  return world;
}

void BM_BattleFrame(benchmark::State& state) {
  auto world = Battle(state.range(0) != 0);
  engine::DrawList list;
  const engine::Vec2 centre = engine::Screen::size() * 0.5f;
  for (auto _ : state) {
    benchstress::Frame(*world);
    engine::BuildDrawList(*world, list);
    benchmark::DoNotOptimize(engine::Input::Pick(*world, centre));
  }
  state.counters["items"] =
      static_cast<double>(list.canvasItems().size() + list.worldItems().size());
  FreshKit();
}

void BM_BattleUiOnly(benchmark::State& state) {
  const bool kit = state.range(0) != 0;
  auto world = Battle(kit);
  engine::DrawList list;
  const engine::Vec2 centre = engine::Screen::size() * 0.5f;
  for (auto _ : state) {
    if (kit) ui::GRoot::inst()->Update(benchstress::kFrame);
    engine::BuildDrawList(*world, list);
    benchmark::DoNotOptimize(engine::Input::Pick(*world, centre));
  }
  FreshKit();
}

void BM_ListScroll(benchmark::State& state) {
  const bool kit = state.range(0) != 0;
  const bool virtualList = state.range(1) != 0;
  benchstress::FreshGame();
  FreshKit();
  auto world = std::make_unique<engine::World>();
  auto* cam = world->CreateObject("Main Camera")->AddComponent<engine::Camera>();
  (void)cam;
  ui::GList* list = nullptr;
  if (kit) {
    ui::UIStage::Ensure();
    ui::UIPackage::AddPackage("UiGallery");
    auto l = ui::Make<ui::GList>();
    l->defaultItem = "ui://UiGallery/Row";
    l->SetSize(400, 600);
    l->SetXY(440, 60);
    if (virtualList) l->SetVirtual();
    l->itemRenderer = [](int32_t i, ui::GObject* item) {
      item->SetText("Entry " + std::to_string(i + 1));
    };
    l->SetNumItems(1000);
    ui::GRoot::inst()->AddChild(l);
    list = l.get();
  }
  engine::DrawList draw;
  const engine::Vec2 centre = engine::Screen::size() * 0.5f;
  for (auto _ : state) {
    if (list) {
      ui::ScrollPane* sp = list->scrollPane();
      sp->SetPosY(sp->posY() + 7 >= sp->scrollRange().y ? 0 : sp->posY() + 7);
    }
    world->Tick(benchstress::kFrame);
    engine::BuildDrawList(*world, draw);
    benchmark::DoNotOptimize(engine::Input::Pick(*world, centre));
  }
  if (list) state.counters["children"] = list->numChildren();
  state.counters["items"] = static_cast<double>(draw.canvasItems().size());
  FreshKit();
}

// The kit's own tweeners (dialog and tip animations): N running at once, looping, each on
// its own object; one frame of GTween::Update.
void BM_KitTweeners(benchmark::State& state) {
  FreshKit();
  std::vector<std::shared_ptr<ui::GGraph>> objects;
  for (int64_t i = 0; i < state.range(0); ++i) {
    objects.push_back(ui::Make<ui::GGraph>());
    ui::GTween::To(0, 1, 0.5f + static_cast<float>(i % 7) * 0.1f)
        .SetTarget(objects.back(), ui::TweenPropType::Alpha)
        .SetEase(engine::Ease::OutQuad)
        .SetRepeat(-1, true);
  }
  for (auto _ : state) ui::GTween::Update(benchstress::kFrame);
  state.counters["running"] = ui::GTween::runningCount();
  FreshKit();
}

}  // namespace

BENCHMARK(BM_KitTweeners)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->ArgName("kit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleUiOnly)->ArgName("kit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListScroll)
    ->ArgNames({"kit", "virtual"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
