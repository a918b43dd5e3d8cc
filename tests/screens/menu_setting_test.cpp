// The settings dialog: the music and sound switches (stored 1 or 0, pictures, labels, the
// sound manager, the characters) and the links.
#include "battle/prefs_keys.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/skeleton_animation.h"
#include "engine/ui_image.h"
#include "fixtures/menu/menu_test_world.h"
#include "screens/setting.h"
#include "screens/sound_manager.h"
#include "sdk/bridge/system_browser.h"

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;
// Has the same name as the component under test, which is why the dialog type is written as
// screens::Setting throughout.
class Setting : public menutest::MenuTest {};

// Borrowed pointers to the parts of one switch. They point into the world that built them, so a
// Switch is only usable while that world lives.
struct Switch {
  engine::GameObject* object;
  engine::SkeletonAnimation* character;
  engine::Image* picture;
  engine::Text* label;
};

// Builds one switch as a small tree: the character, a caption, and the picture with the label
// beneath it. The dialog later receives only the top object, so it has to find picture, label and
// character by itself; the returned pointers are for the checks.
Switch MakeSwitch(engine::World& world, const std::string& name, engine::GameObject* parent) {
  Switch s;
  s.object = world.CreateObject(name, parent);
  s.object->AddComponent<engine::Toggle>();
  engine::GameObject* holder = world.CreateObject("Character", s.object);
  s.character = holder->AddComponent<engine::SkeletonAnimation>();
  s.character->figure = "TestSinger";
  s.character->animationName = "stand";
  world.CreateObject("Caption", s.object);
  engine::GameObject* picture = world.CreateObject("Switch", s.object);
  s.picture = picture->AddComponent<engine::Image>();
  s.label = menutest::Label(world, "Label", picture);
  return s;
}

// The dialog with its two switches, and the sound manager it tells.
struct Dialog {
  engine::World world;
  screens::Setting* setting = nullptr;
  screens::SoundManager* sound = nullptr;
  Switch music{}, effects{};

  // The constructor ends with one tick, so stored settings must be written before a Dialog is
  // declared. Values set afterwards come too late for what the dialog reads at its start.
  Dialog() {
    engine::GameObject* soundObject = world.CreateObject("SoundManager");
    auto* bg = world.CreateObject("Music", soundObject)->AddComponent<engine::AudioSource>();
    auto* fx = world.CreateObject("Effects", soundObject)->AddComponent<engine::AudioSource>();
    sound = soundObject->AddComponent<screens::SoundManager>();
    sound->BgMusic = bg;
    sound->SoundGame = fx;

    engine::GameObject* dialog = menutest::Panel(world, "SettingDialog");
    music = MakeSwitch(world, "Musics", dialog);
    effects = MakeSwitch(world, "Sounds", dialog);
    setting = dialog->AddComponent<screens::Setting>();
    setting->Musics = music.object;
    setting->Sounds = effects.object;
    // The first picture stands for on and the second for off.
    setting->iconMusic = {"music_on", "music_off"};
    setting->iconSound = {"sound_on", "sound_off"};
    world.Tick(menutest::kDt);
  }
};

TEST_F(Setting, StartShowsTheStoredSwitches) {
  PlayerPrefs::SetInt(keys::kSound, 0);
  PlayerPrefs::SetString(keys::kOn, "Bật");
  Dialog d;
  EXPECT_TRUE(d.setting->musicOn);
  EXPECT_FALSE(d.setting->soundOn);
  EXPECT_EQ(d.music.picture->sprite, "music_on");
  EXPECT_EQ(d.music.label->text, "Bật");
  EXPECT_EQ(d.effects.picture->sprite, "sound_off");
  EXPECT_EQ(d.effects.label->text, "Off");  // no stored text: the key itself
  EXPECT_FALSE(d.effects.object->GetComponent<engine::Toggle>()->isOn);
  // Half a second is the length of a shot. CharactersShootThenRest relies on it when it looks at
  // 0.4 s and again at 0.6 s.
  EXPECT_FLOAT_EQ(d.setting->musicShotTime, 0.5f);
  EXPECT_FLOAT_EQ(d.setting->soundShotTime, 0.5f);
}

TEST_F(Setting, OnlyOneCountsAsOn) {
  // 2 is neither 0 nor 1, so this separates a test for exactly 1 from a test for non-zero.
  PlayerPrefs::SetInt(keys::kMusic, 2);
  Dialog d;
  EXPECT_FALSE(d.setting->musicOn);
  EXPECT_TRUE(d.setting->soundOn);  // absent reads as on
}

TEST_F(Setting, MusicClickStoresAndMutes) {
  Dialog d;
  // The handler is bound by component and method name, so this click also covers the lookup by
  // name. The second click below calls the method directly.
  d.music.object->GetComponent<engine::Toggle>()->onValueChanged.push_back(
      {d.setting->gameObject(), "Setting", "MusicClick"});
  d.music.object->GetComponent<engine::Toggle>()->Click();
  EXPECT_FALSE(d.setting->musicOn);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 0);
  EXPECT_TRUE(d.sound->BgMusic->mute);
  EXPECT_FALSE(d.sound->SoundGame->mute);
  EXPECT_EQ(d.music.picture->sprite, "music_off");
  EXPECT_EQ(d.music.label->text, "Off");
  d.setting->MusicClick();
  EXPECT_TRUE(d.setting->musicOn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 1);
  EXPECT_FALSE(d.sound->BgMusic->mute);
  // No click reached the toggle this time, so MusicClick itself must have brought it back in line
  // with the setting.
  EXPECT_TRUE(d.music.object->GetComponent<engine::Toggle>()->isOn);
}

TEST_F(Setting, SoundClickStoresAndMutes) {
  Dialog d;
  d.setting->SoundClick();
  EXPECT_FALSE(d.setting->soundOn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSound, -1), 0);
  EXPECT_TRUE(d.sound->SoundGame->mute);
  // The two switches are independent: muting the effects leaves the music source alone.
  EXPECT_FALSE(d.sound->BgMusic->mute);
  EXPECT_EQ(d.effects.picture->sprite, "sound_off");
  d.setting->SoundClick();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSound, -1), 1);
  EXPECT_FALSE(d.sound->SoundGame->mute);
  EXPECT_EQ(d.effects.label->text, "On");
}

TEST_F(Setting, CharactersShootThenRest) {
  Dialog d;
  d.setting->MusicClick();
  d.setting->SoundClick();
  EXPECT_EQ(d.music.character->CurrentAnimationName(), "shoot");
  EXPECT_EQ(d.effects.character->CurrentAnimationName(), "shoot");
  Run(d.world, 0.4);
  EXPECT_EQ(d.music.character->CurrentAnimationName(), "shoot");
  Run(d.world, 0.2);
  EXPECT_EQ(d.music.character->CurrentAnimationName(), "stand");
  // Both characters were built standing in "stand", yet this one rests in "animation". The resting
  // animation therefore belongs to the switch and is not simply the one that played before the
  // shot.
  EXPECT_EQ(d.effects.character->CurrentAnimationName(), "animation");
}

TEST_F(Setting, OkClickHides) {
  Dialog d;
  // Puts the dialog in the shown state first; otherwise the check below could hold without OkClick
  // doing anything.
  d.setting->gameObject()->GetComponent<engine::Animator>()->SetBool("show", true);
  d.setting->OkClick();
  EXPECT_FALSE(menutest::Shown(d.setting->gameObject()));
}

TEST_F(Setting, LinksOpenTheSdkFacadesPrivacyAndTermsPages) {
  Dialog d;
  std::vector<std::string> opened;
  sdk::bridge::SystemBrowser::SetOpenerForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  d.setting->Jump2PrivacyCenter();
  d.setting->Jump2TermsUse();
  // The opener holds a reference to the local vector, so it must be removed before the test
  // returns.
  sdk::bridge::SystemBrowser::SetOpenerForTests(nullptr);
  // The fixed proxy answers with the pages of the configuration document.
  ASSERT_EQ(opened.size(), 2u);
  // Only the path is compared, which leaves the host to the configuration.
  EXPECT_NE(opened[0].find("/legal/privacy.html"), std::string::npos) << opened[0];
  EXPECT_NE(opened[1].find("/legal/terms.html"), std::string::npos) << opened[1];
}

}  // namespace
