#pragma once
// The account dialogs' unit tests on the real "UserLogin" package with the kit's own touches
// and typing: a fresh kit and dialog manager over a stand-in client, the root the size of
// the game's screen, and time stepped by hand. A subclass adds its own resets.
#include <gtest/gtest.h>

#include <string>

#include "account/dialogs/login_ui_manager.h"
#include "engine/keyboard.h"
#include "engine/time.h"
#include "fake_login_client.h"
#include "framework/s_dialog_manager.h"
#include "ui/groot.h"
#include "ui/ui_automation.h"
#include "ui_kit_state.h"

namespace dialogs_test {

class DialogKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Keyboard::Reset();
    uikittest::ResetUiKit();
    ResetExtras();
    root = ui::GRoot::inst();
    root->SetSize(1280, 720);
    engine::Keyboard::AddListener(
        [](const engine::KeyEvent& e) { return ui::GRoot::inst()->HandleKey(e); });
    UserLogin::LoginUIManager::ResetForTests();
    UserLogin::LoginUIManager::SetClient(&client);
  }
  void TearDown() override {
    UserLogin::LoginUIManager::ResetForTests();
    Master::SDialogManager::ResetInstance();
    uikittest::ClearUiKit();
    engine::Keyboard::Reset();
    CleanUpExtras();
  }
  // The test's own state, reset before the kit's root is made.
  virtual void ResetExtras() {}
  // The last of the clean-up.
  virtual void CleanUpExtras() {}

  // Frames of `dt` seconds, the kit's and the dialog manager's.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      engine::Time::BeginFrame(dt);
      root->Update(dt);
      Master::SDialogManager::instance().Update(dt);
    }
  }
  // A player's touch on the object at `path`.
  void Click(const std::string& path) {
    ui::GObject* o = ui::FindByPath(*root, path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_EQ(ui::ClickAsPlayer(*root, *o), "") << path;
  }

  ui::GRoot* root = nullptr;
  FakeLoginClient client;
};

}  // namespace dialogs_test
