// LanguageMgr's observed UI elements, fonts and test button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content.h"
#include "engine/prefs_store.h"
#include "framework/language_mgr.h"
#include "framework/load_manager.h"
#include "framework/util.h"
#include "ui/gcomponent.h"
#include "ui/gloader.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "ui/gtext_input.h"
#include "ui/ui_config.h"
#include "ui/ui_package.h"

namespace Master {
namespace {

// Builds a small dialog whose children cover the ways an element can be tied to a key. The title
// and body have no text of their own and are found through the path "Dialog.title" or
// "Dialog.body"; the okText field, the nested field and the input's prompt carry the key "OK"; the
// plain field matches nothing.
class LanguageMgrUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot(std::string(BW_TEST_FIXTURES) + "/content");
    engine::PlayerPrefs::DeleteAll();
    LanguageMgr::Reset();
    LanguageMgr::sysLanguageCode = [] { return std::string(); };
    dialog = ui::Make<ui::GComponent>();
    dialog->name = "Dialog";
    title = Text("title", "");
    body = Text("body", "");
    ok = Text("okText", "OK");
    plain = Text("plain", "Not in the table");
    input = ui::Make<ui::GTextInput>();
    input->promptText = input->designPromptText = "OK";
    dialog->AddChild(input);
    auto inner = ui::Make<ui::GComponent>();
    nested = Text("nested", "OK", inner.get());
    dialog->AddChild(inner);
  }
  // Runs before the fixture's members are destroyed, so the manager is reset while the observed
  // elements still exist. Packages, preferences and the test mode switch are process-wide and are
  // put back too.
  void TearDown() override {
    LanguageMgr::sysLanguageCode = nullptr;
    ui::UIPackage::RemoveAllPackages();
    LanguageMgr::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Content::SetRoot(BW_CONTENT_DIR);
    Util::IsTestMode = false;
  }
  // Creates a field whose design text and shown text start out equal and hangs it on the given
  // parent, or on the dialog when the parent is null. The dialog must therefore exist before the
  // first call.
  std::shared_ptr<ui::GTextField> Text(const std::string& name, const std::string& text, ui::GComponent* parent = nullptr) {
    auto t = ui::Make<ui::GTextField>();
    t->name = name;
    t->designText = text;
    t->SetText(text);
    (parent ? parent : dialog.get())->AddChild(t);
    return t;
  }
  std::shared_ptr<ui::GComponent> dialog;
  std::shared_ptr<ui::GTextField> title, body, ok, plain, nested;
  std::shared_ptr<ui::GTextInput> input;
};

TEST_F(LanguageMgrUiTest, ObservedElementsAreRewrittenOnASwitch) {
  LanguageMgr::AddObserver(dialog.get());
  // Observing already fills the texts in: the title started empty and now shows the English row
  // without a switch.
  EXPECT_EQ(title->text(), "Hello") << "by the component's name and the child path";
  EXPECT_EQ(body->text(), "Hello");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(LanguageMgr::IsObserved(nested.get())) << "children of children too";
  // A text that is no key in the table is not registered, so later switches leave it as authored.
  EXPECT_FALSE(LanguageMgr::IsObserved(plain.get()));
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(title->text(), "Xin chào");
  EXPECT_EQ(ok->text(), "Đồng ý");
  EXPECT_EQ(nested->text(), "Đồng ý");
  EXPECT_EQ(input->promptText, "Đồng ý");
  EXPECT_EQ(plain->text(), "Not in the table");
  // The label now reads "Đồng ý", which is not the key. French can be found only because the key
  // is kept apart from the text on show.
  LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(ok->text(), "D'accord");
}

TEST_F(LanguageMgrUiTest, AnElementShowingTheCurrentLanguageIsNotRewritten) {
  LanguageMgr::AddObserver(dialog.get());
  ok->SetText("changed by the screen");
  // The element is already marked as showing English, so observing it again does not overwrite
  // what the screen put there.
  LanguageMgr::AddObserver(dialog.get());  // a refresh
  EXPECT_EQ(ok->text(), "changed by the screen");
}

TEST_F(LanguageMgrUiTest, DisposedElementsLeaveTheRegistry) {
  LanguageMgr::AddObserver(dialog.get());
  const size_t before = LanguageMgr::ObserverCount();
  // Disposing an element takes its own entry out and no other, so the count falls by exactly one.
  ok->Dispose();
  EXPECT_EQ(LanguageMgr::ObserverCount(), before - 1);
  LanguageMgr::RemoveObserver(title.get());
  EXPECT_FALSE(LanguageMgr::IsObserved(title.get()));
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(title->text(), "Hello") << "removed: left alone";
  // A null element is accepted and ignored; reaching the end of the test is the check.
  LanguageMgr::AddObserver(nullptr);
}

TEST_F(LanguageMgrUiTest, ImageLoadersFollowTheLanguage) {
  auto loader = ui::Make<ui::GLoader>();
  // The package has to be loaded before the address is set, so that the loader can resolve the
  // item to an image; the assertion on the material confirms that it did.
  ASSERT_NE(LoadManager::AddUpkPackage("Pics"), nullptr);
  loader->SetURL("ui://Pics/flag_en");  // an image loader whose address is a key
  dialog->AddChild(loader);
  ASSERT_EQ(loader->material(), "Uipack/Image");
  LanguageMgr::AddObserver(dialog.get());
  // The table has a row keyed by the loader's address, and the switch replaces the whole address
  // with that row's Vietnamese entry.
  LanguageMgr::SetCurLanguageKey("vi");
  EXPECT_EQ(loader->url(), "ui://Pics/flag_vi");
}

TEST_F(LanguageMgrUiTest, SetTextTranslatesAndRightAlignsForRightToLeft) {
  LanguageMgr& mgr = LanguageMgr::Instance();
  mgr.SetText(plain.get(), "OK");
  EXPECT_EQ(plain->text(), "OK");
  EXPECT_EQ(plain->align(), ui::AlignType::Left);
  mgr.SetText(plain.get(), "no such key");
  EXPECT_EQ(plain->text(), "no such key") << "the key itself";
  // The same field was left-aligned under English. Under Arabic the next SetText both translates
  // it and turns it to the right.
  LanguageMgr::SetCurLanguageKey("ar");
  mgr.SetText(plain.get(), "OK");
  EXPECT_EQ(plain->text(), "حسنا");
  EXPECT_EQ(plain->align(), ui::AlignType::Right);
  // A centred text was placed so by its design, and turning it would break the layout.
  ok->SetAlign(ui::AlignType::Center);
  mgr.SetText(ok.get(), "OK");
  EXPECT_EQ(ok->align(), ui::AlignType::Center) << "only left-aligned texts turn";
}

TEST_F(LanguageMgrUiTest, TheDefaultFontFollowsTheLanguagesFontRow) {
  const auto root = std::filesystem::temp_directory_path() / ("bw_language_fonts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "tables");
  // This table has an empty font for English and a named one for Chinese, which gives both a
  // switch to another font and the way back.
  std::ofstream(root / "tables" / "language_config.json")
      << R"([{"textKey": "languageName", "en": "English", "zh": "中文"},
            {"textKey": "textFont", "en": "", "zh": "NotoSansCJK"}])";
  engine::Content::SetRoot(root);
  LanguageMgr::Reset();
  // This must be set before the manager is used again, because an empty font entry leads back to
  // the font found at the start.
  ui::UIConfig::defaultFont = "DejaVuSans";
  LanguageMgr::AddObserver(dialog.get(), true);
  LanguageMgr::SetCurLanguageKey("zh");
  EXPECT_EQ(ui::UIConfig::defaultFont, "NotoSansCJK");
  // The okText field names no font of its own, so it resolves to the new default.
  EXPECT_EQ(ok->ResolvedFont(), ui::UIConfig::FontFile("NotoSansCJK"));
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(ui::UIConfig::defaultFont, "DejaVuSans") << "the font the kit started with";
  LanguageMgr::Reset();
  // Clearing comes after the Reset, so the kit is left without a default font whatever the Reset
  // does to it.
  ui::UIConfig::defaultFont.clear();
  std::filesystem::remove_all(root);
}

TEST_F(LanguageMgrUiTest, TestButtonOnlyInTestModeAndItCyclesTheLanguage) {
  // Test mode is still off, so the call must leave no button behind.
  LanguageMgr::InitTestModeBtn();
  EXPECT_EQ(LanguageMgr::languageTestBtn(), nullptr);
  Util::IsTestMode = true;
  auto layer = ui::Make<ui::GComponent>();
  layer->SetSize(800, 600);
  // The hook refers to a local layer, so it has to be cleared before this test returns.
  LanguageMgr::topLayer = [&] { return layer.get(); };
  LanguageMgr::InitTestModeBtn();
  ui::GComponent* btn = LanguageMgr::languageTestBtn();
  ASSERT_NE(btn, nullptr);
  // The button sits in the lower right corner: 800 - 152 = 648 across and 600 - 52 = 548 down.
  EXPECT_EQ(btn->xy(), (engine::Vec2{648, 548}));
  EXPECT_EQ(btn->sortingOrder(), 10000);
  auto* label = btn->GetChild("title");
  EXPECT_EQ(label->text(), "语言=en");
  // A click goes through the same cycle as the test switch and refreshes the label in place.
  btn->onClick.Call();
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "vi");
  EXPECT_EQ(label->text(), "语言=vi");
  LanguageMgr::InitTestModeBtn();
  EXPECT_EQ(layer->numChildren(), 1) << "one button at most";
  btn->Dispose();
  LanguageMgr::topLayer = nullptr;
}

}  // namespace
}  // namespace Master
