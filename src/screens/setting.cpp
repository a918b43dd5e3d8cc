/*
 * Runs the settings dialog: two persisted audio switches and an account area. Start reads the
 * stored switches and measures their characters' animations; a click then flips the flag, saves
 * it, starts the character's coroutine, redraws the switch and tells the sound manager. UpdateUI
 * redraws the account area on enable, around a logout and when a login or register dialog closes.
 */
#include "screens/setting.h"

#include <string>

#include "account/dialogs/login_dialog.h"
#include "account/dialogs/notice_dialogs.h"
#include "account/dialogs/register_dialog.h"
#include "battle/prefs_keys.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/skeleton_animation.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "framework/login_big_tips.h"
#include "framework/s_dialog_manager.h"
#include "screens/dialog_support.h"
#include "screens/menu_components.h"
#include "screens/sound_manager.h"
#include "sdk/sdk.h"

namespace screens {

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;

constexpr const char* kSettingWho = "Setting";

// A key that was never stored counts as on; otherwise only the exact value kSwitchOn does.
bool SwitchOn(std::string_view key) {
  return PlayerPrefs::GetInt(key, keys::kSwitchOn) == keys::kSwitchOn;
}

// Gives null for a null parent or an index past the last child, so callers need a single test.
engine::GameObject* Child(engine::GameObject* parent, size_t i) {
  return parent && i < parent->childCount() ? parent->GetChild(i) : nullptr;
}

// The switch's character: the skeletal animation on child 0.
engine::SkeletonAnimation* Character(engine::GameObject* toggle) {
  engine::GameObject* holder = Child(toggle, 0);
  return holder ? holder->GetComponent<engine::SkeletonAnimation>() : nullptr;
}

// Without a character the length is 0, and the click coroutines then wait for 0 seconds.
float ShootLength(engine::GameObject* toggle) {
  engine::SkeletonAnimation* character = Character(toggle);
  return character ? character->GetAnimationLength("shoot") : 0.0f;
}

}  // namespace

void Setting::Start() {
  musicOn = SwitchOn(keys::kMusic);
  soundOn = SwitchOn(keys::kSound);
  ShowSwitch(Musics.Get(), iconMusic, musicOn);
  ShowSwitch(Sounds.Get(), iconSound, soundOn);
  // Measured once here; both click coroutines reuse these lengths as their waiting time.
  musicShotTime = ShootLength(Musics.Get());
  soundShotTime = ShootLength(Sounds.Get());
}

void Setting::OnEnable() {
  UpdateUI();
}

// The close callback captures a raw this, so it has to be removed before the component is gone.
void Setting::OnDestroy() { Master::SDialogManager::listener().Remove(this); }

void Setting::UpdateUI() {
  UserLogin::LoginClient* client = UserLogin::LoginUIManager::client();
  const bool signedUp = client->isSignUpOK();
  if (engine::GameObject* group = LogGroup.Get()) group->SetActive(!signedUp);
  if (engine::GameObject* group = UserGroup.Get()) group->SetActive(signedUp);
  // The name is left as it was when signed out, since the group for signed-in users has just been
  // hidden.
  if (!signedUp) return;
  if (engine::GameObject* name = UserName.Get())
    if (auto* text = name->GetComponent<engine::Text>()) text->text = client->account();
}

void Setting::Btn_Signup() {
  UserLogin::LoginUIManager::OpenDialog<UserLogin::RegisterDialog>();
  RedrawWhenAccountDialogCloses();
}

// A registration ends in the login dialog signing the new account in; either closing
// changes what the account area shows.
void Setting::RedrawWhenAccountDialogCloses() {
  auto& listener = Master::SDialogManager::listener();
  // Removing the earlier registration first keeps one callback per component, however often the
  // account buttons are pressed.
  listener.Remove(this);
  listener.OnDialogClose(this, [this](const std::string& dialogType) {
    if (dialogType == "LoginDialog" || dialogType == "RegisterDialog") UpdateUI();
  });
}

// One button with two roles: it logs out when the client is logged in and otherwise opens the
// login dialog.
void Setting::Btn_Login() {
  UserLogin::LoginClient* client = UserLogin::LoginUIManager::client();
  if (client->isLogin()) {
    // The reply can arrive after this component is destroyed, so the callback keeps a handle and
    // tests it before redrawing.
    engine::Handle<Setting> self = this;
    client->SendLogout([self](const Net::LoginNetResponseData<bool>& response) {
      if (response.isSuccess()) {
        Master::LoginBigTips::ShowTips("Logout Successful");
        UserLogin::LoginUIManager::OpenDialog<UserLogin::LoginDialog>();
      } else if (response.message.empty()) {
        // A failed reply with no message is treated as having no connection; one with a message
        // shows that message.
        UserLogin::LoginUIManager::OpenDialog<UserLogin::NoNetWorkDialog>();
      } else {
        Master::LoginBigTips::ShowTips("Logout Error:" + response.message);
      }
      if (Setting* s = self.Get()) s->UpdateUI();
    });
    // Redraws at once without waiting for the reply; the callback redraws again when it arrives.
    UpdateUI();
    return;
  }
  UserLogin::LoginUIManager::OpenDialog<UserLogin::LoginDialog>();
  RedrawWhenAccountDialogCloses();
}

void Setting::ShowSwitch(engine::GameObject* toggle, const std::vector<std::string>& icons,
                         bool on) {
  if (!toggle) {
    engine::Debug::LogError(std::string(kSettingWho) + ": switch not set");
    return;
  }
  // A Toggle on the switch follows the stored state, so its own flip never disagrees.
  if (auto* control = toggle->GetComponent<engine::Toggle>()) control->SetIsOnWithoutNotify(on);
  engine::GameObject* picture = Child(toggle, 2);
  if (!picture) {
    engine::Debug::LogError(std::string(kSettingWho) + ": \"" + toggle->name +
                            "\" has no picture (child 2)");
    return;
  }
  // Off picks index 1, so with a one-sprite list the size check fails and the picture keeps its
  // current sprite.
  const size_t icon = on ? 0 : 1;
  if (auto* image = picture->GetComponent<engine::Image>(); image && icon < icons.size())
    image->sprite = icons[icon];
  if (engine::Text* label = ChildText(picture, 0)) {
    // The key doubles as the fallback text: with nothing stored under it, the label shows the key
    // itself.
    const std::string_view key = on ? keys::kOn : keys::kOff;
    label->text = PlayerPrefs::GetString(key, key);
  }
}

engine::Task Setting::PlayMusicCharacter() {
  if (auto* character = Character(Musics.Get())) character->SetAnimationName("shoot");
  co_await engine::Wait(musicShotTime);
  // The character is looked up again because it may have gone while the coroutine was suspended.
  if (auto* character = Character(Musics.Get())) character->SetAnimationName("stand");
}

engine::Task Setting::PlaySoundCharacter() {
  if (auto* character = Character(Sounds.Get())) character->SetAnimationName("shoot");
  co_await engine::Wait(soundShotTime);
  // This character rests in "animation", where the music one rests in "stand".
  if (auto* character = Character(Sounds.Get())) character->SetAnimationName("animation");
}

void Setting::MusicClick() {
  musicOn = !musicOn;
  // Stored before UpdateMusic is called, so a reader of the preference at that point finds the new
  // value.
  PlayerPrefs::SetInt(keys::kMusic, musicOn ? 1 : 0);
  PlayerPrefs::Save();
  StartCoroutine(PlayMusicCharacter());
  ShowSwitch(Musics.Get(), iconMusic, musicOn);
  ButtonHook();
  if (SoundManager* sound = SoundManager::instance.Get()) sound->UpdateMusic();
}

void Setting::SoundClick() {
  soundOn = !soundOn;
  PlayerPrefs::SetInt(keys::kSound, soundOn ? 1 : 0);
  PlayerPrefs::Save();
  // Reads the value back, so the flag drawn below is the one the store holds.
  soundOn = SwitchOn(keys::kSound);
  StartCoroutine(PlaySoundCharacter());
  ShowSwitch(Sounds.Get(), iconSound, soundOn);
  ButtonHook();
  if (SoundManager* sound = SoundManager::instance.Get()) sound->UpdatSound();
}

void Setting::OkClick() {
  ButtonHook();
  SetShowFlag(gameObject(), false, kSettingWho);
}

// The SDK facade opens the pages; "" lets it use the addresses of its configuration.
void Setting::Jump2PrivacyCenter() { sdk::Sdk::Jump2PrivacyCenter(""); }

void Setting::Jump2TermsUse() { sdk::Sdk::Jump2TermsUse(""); }

}  // namespace screens
