#pragma once
// A fresh kit for each test: an empty root, no tweeners, no packages, a quiet keyboard, the
// fixture content and the engine's clocks at zero.
#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/keyboard.h"
#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace uitest {

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
    engine::Content::SetRoot(BW_TEST_FIXTURES);
    engine::Sprite::ClearCache();
    ui::GTween::Clear();
    ui::UIPackage::RemoveAllPackages();
    ui::GRoot::DestroyInstance();
    root = ui::GRoot::inst();
    root->SetSize(1280, 720);
    keyListener = engine::Keyboard::AddListener(
        [](const engine::KeyEvent& e) { return ui::GRoot::inst()->HandleKey(e); });
  }
  void TearDown() override {
    engine::Keyboard::Reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    ui::UIPackage::RemoveAllPackages();
  }
  // Runs the kit's clock in steps of dt.
  void Run(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) root->Update(dt);
  }
  ui::GRoot* root = nullptr;
  int32_t keyListener = -1;
};

}  // namespace uitest
