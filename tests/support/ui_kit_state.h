#pragma once
// The UI kit's shared state the dialog tests start from and leave behind: time and screen,
// the content root and sprite cache, tweens, packages, the UI root, the top layer, the tips,
// the dialog manager and the player.
#include "engine/content.h"
#include "engine/render_screen.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/s_top_ui_layer.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"

namespace uikittest {

// A fresh kit: no root, packages, tweens, tips or dialogs; the clock and screen as at start.
inline void ResetUiKit() {
  engine::Time::Reset();
  engine::Screen::Reset();
  engine::Content::SetRoot(BW_CONTENT_DIR);
  engine::Sprite::ClearCache();
  ui::GTween::Clear();
  ui::UIPackage::RemoveAllPackages();
  ui::GRoot::DestroyInstance();
  Master::STopUILayer::s_instance.reset();
  Master::LoginBigTips::_bigTipsList.clear();
  Master::SDialogManager::ResetInstance();
  Master::SPlayer::ResetForTests();
}

// The last of a test's clean-up, once its dialogs are gone: the player, tips, top layer,
// tweens, root and packages.
inline void ClearUiKit() {
  Master::SPlayer::ResetForTests();
  Master::LoginBigTips::_bigTipsList.clear();
  Master::STopUILayer::s_instance.reset();
  ui::GTween::Clear();
  ui::GRoot::DestroyInstance();
  ui::UIPackage::RemoveAllPackages();
}

}  // namespace uikittest
