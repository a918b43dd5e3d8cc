#include "framework/framework_seams.h"

#include "engine/game_object.h"
#include "engine/tween_manager.h"
#include "framework/load_manager.h"
#include "framework/s_audio_manager.h"
#include "framework/s_player_seams.h"
#include "framework/s_vibration_manager.h"
#include "framework/tw.h"
#include "framework/big_tips.h"
#include "framework/language_mgr.h"
#include "framework/s_dialog.h"
#include "framework/s_name_tree.h"
#include "framework/s_top_ui_layer.h"
#include "framework/tween_tool.h"
#include "ui/ui_config.h"
#include "ui/ui_stage.h"

namespace Master {

void AddAudioAndVibration(engine::GameObject& host) {
  if (!host.GetComponent<SAudioManager>()) host.AddComponent<SAudioManager>();
  if (!host.GetComponent<SVibrationManager>()) host.AddComponent<SVibrationManager>();
}

void InstallFrameworkSeams() {
  // The kit's text outline has one look only, so there is no enhanced-outline switch to turn
  // on; the dimming layer goes black at 0.6, and the stage (the kit's input and drawing
  // surface, what a capture camera is elsewhere) is made sure of.
  SPlayerSeams::applyUiKitSettings = [] {
    ui::UIConfig::modalLayerColor = {0, 0, 0, 0.6f};
    ui::UIStage::Ensure();
  };
  SPlayerSeams::setTweenCapacity = [](int32_t tweens, int32_t sequences) {
    engine::TweenManager::SetTweensCapacity(tweens, sequences);
  };
  SPlayerSeams::updateTweens = [](float dt) { tw::UpdateTweenX(dt); };
  SPlayerSeams::addUpkPackage = [](std::string_view package) { LoadManager::AddUpkPackage(package); };
  // The web pay manager, the third host component, still keeps its own persistent object
  // (WebPayManager::Instance); the payment layer adds it here once it lives on the host.
  if (!SPlayerSeams::addHostComponents)
    SPlayerSeams::addHostComponents = [](engine::GameObject& host) { AddAudioAndVibration(host); };
  // quietLoginLastUser stays empty on purpose: the account client fills it with its quiet
  // login of the remembered account (LoginNetManager.QuiteLoginLastUser).

  // The dialog layer's hooks into assets, language and tweens.
  SDialog::AddUpkPackage = [](const std::string& pkgName) { LoadManager::AddUpkPackage(pkgName); };
  SDialog::AddLanguageObserver = [](ui::GComponent* content, bool isMainScene) {
    LanguageMgr::AddObserver(content, isMainScene);
  };
  BigTips::GetTextByKey = [](const std::string& key, std::string& text) {
    return LanguageMgr::Instance().GetTextByKey(key, text);
  };
  SNameTree::runTween = [](ui::GObject* owner, const std::any& action) {
    if (const auto* a = std::any_cast<tw::ActionPtr>(&action)) tw::RunTween(owner, *a);
  };
  SNameTree::runTweenX = [](ui::GObject* owner, const std::any& action) {
    if (const auto* a = std::any_cast<tw::ActionPtr>(&action)) tw::RunTweenX(owner, *a);
  };
  SNameTree::stopAllTween = [](ui::GObject* owner) { tw::StopAllTween(owner); };
  // Effects and the language test button go on the top UI layer.
  LanguageMgr::topLayer = [] { return static_cast<ui::GComponent*>(STopUILayer::instance()); };
  TweenTool::topLayer = [] { return static_cast<ui::GComponent*>(STopUILayer::instance()); };
}

}  // namespace Master
