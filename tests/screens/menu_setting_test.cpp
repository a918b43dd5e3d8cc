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

namespace {

using engine::PlayerPrefs;
namespace keys = battle::prefs;
class Setting : public menutest::MenuTest {};

struct Switch {
  engine::GameObject* object;
  engine::SkeletonAnimation* character;
  engine::Image* picture;
  engine::Text* label;
};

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
  EXPECT_FLOAT_EQ(d.setting->musicShotTime, 0.5f);
  EXPECT_FLOAT_EQ(d.setting->soundShotTime, 0.5f);
}

TEST_F(Setting, OnlyOneCountsAsOn) {
  PlayerPrefs::SetInt(keys::kMusic, 2);
  Dialog d;
  EXPECT_FALSE(d.setting->musicOn);
  EXPECT_TRUE(d.setting->soundOn);  // absent reads as on
}

TEST_F(Setting, MusicClickStoresAndMutes) {
  Dialog d;
  d.music.object->GetComponent<engine::Toggle>()->onValueChanged.push_back(
      {d.setting->gameObject(), "Setting", "MusicClick"});
  d.music.object->GetComponent<engine::Toggle>()->Click();
  EXPECT_FALSE(d.setting->musicOn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 0);
  EXPECT_TRUE(d.sound->BgMusic->mute);
  EXPECT_FALSE(d.sound->SoundGame->mute);
  EXPECT_EQ(d.music.picture->sprite, "music_off");
  EXPECT_EQ(d.music.label->text, "Off");
  d.setting->MusicClick();
  EXPECT_TRUE(d.setting->musicOn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kMusic, -1), 1);
  EXPECT_FALSE(d.sound->BgMusic->mute);
  EXPECT_TRUE(d.music.object->GetComponent<engine::Toggle>()->isOn);
}

TEST_F(Setting, SoundClickStoresAndMutes) {
  Dialog d;
  d.setting->SoundClick();
  EXPECT_FALSE(d.setting->soundOn);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::kSound, -1), 0);
  EXPECT_TRUE(d.sound->SoundGame->mute);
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
  EXPECT_EQ(d.effects.character->CurrentAnimationName(), "animation");
}

TEST_F(Setting, OkClickHides) {
  Dialog d;
  d.setting->gameObject()->GetComponent<engine::Animator>()->SetBool("show", true);
  d.setting->OkClick();
  EXPECT_FALSE(menutest::Shown(d.setting->gameObject()));
}

TEST_F(Setting, LinksGoThroughThePageOpeners) {
  Dialog d;
  const int64_t from = engine::Debug::NextLine();
  d.setting->Jump2PrivacyCenter();
  d.setting->Jump2TermsUse();
  EXPECT_EQ(engine::Debug::Since(from).size(), 2u);  // no opener: logged
  std::vector<std::string> asked;
  screens::Setting::jumpPrivacyCenter = [&](const std::string& url) {
    asked.push_back("privacy" + url);
  };
  screens::Setting::jumpTermsUse = [&](const std::string& url) { asked.push_back("terms" + url); };
  d.setting->Jump2PrivacyCenter();
  d.setting->Jump2TermsUse();
  screens::Setting::jumpPrivacyCenter = nullptr;
  screens::Setting::jumpTermsUse = nullptr;
  EXPECT_EQ(asked, (std::vector<std::string>{"privacy", "terms"}));
}

}  // namespace
