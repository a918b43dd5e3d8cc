#pragma once
// A small world for the payment dialogs: the real "UserLogin" and "Common" packages on the
// UI root, the dialog manager, headless web views, and frames stepped by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/log.h"
#include "engine/web_view_headless.h"
#include "engine/web_view_host.h"
#include "engine/world.h"
#include "framework/big_tips.h"
#include "framework/s_dialog_manager.h"
#include "payment/payment_dialogs.h"
#include "payment/web_view_carrier.h"
#include "ui/groot.h"
#include "ui/ui_automation.h"
#include "ui/ui_stage.h"
#include "ui_kit_state.h"

namespace paydialogs_test {

class PaymentDialogsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WebViewHost::Reset();
    uikittest::ResetUiKit();
    Master::BigTips::_bigTipsList.clear();
    payment::PayScreen::ResetForTests();
    payment::PayScreen::switchOrientation = [this](payment::PayOrientation o) { orientations.push_back(o); };
    payment::RegisterPaymentDialogComponents();
    world = std::make_unique<engine::World>();
    ui::UIStage::Ensure();
    root = ui::GRoot::inst();
    logStart = engine::Debug::NextLine();
  }
  void TearDown() override {
    Master::SDialogManager::ResetInstance();
    world.reset();
    payment::PayScreen::switchOrientation = nullptr;
    payment::PayScreen::ResetForTests();
    engine::WebViewHost::Reset();
    engine::Http::Reset();
    uikittest::ClearUiKit();
  }

  Master::SDialogManager& M() { return Master::SDialogManager::instance(); }
  // Frames of the world (the UI root, tweens, the web view carriers, HTTP).
  void Step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) world->Tick(dt);
  }
  void Run(float seconds, float dt = 1.0f / 60) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
  ui::GObject* At(const std::string& path) { return ui::FindByPath(*root, path); }
  void Click(const std::string& path) {
    ui::GObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_EQ(ui::ClickAsPlayer(*root, *o), "") << path;
  }
  // The log lines written since the test started.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Debug::Since(logStart)) out.push_back(l.text);
    return out;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& l : LogLines())
      if (l == text) return true;
    return false;
  }
  // The carrier objects alive now.
  std::vector<payment::WebViewCarrier*> Carriers() const {
    std::vector<payment::WebViewCarrier*> out;
    for (engine::GameObject* r : world->Roots())
      if (auto* c = r->GetComponent<payment::WebViewCarrier>()) out.push_back(c);
    return out;
  }
  engine::HeadlessWebView* View() const {
    auto carriers = Carriers();
    return carriers.empty() ? nullptr : dynamic_cast<engine::HeadlessWebView*>(carriers.front()->view.get());
  }

  std::unique_ptr<engine::World> world;
  ui::GRoot* root = nullptr;
  std::vector<payment::PayOrientation> orientations;
  int64_t logStart = 0;
};

}  // namespace paydialogs_test
