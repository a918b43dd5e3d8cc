// The UI kit gallery driven as QA would: through the driver's requests only, headless.
// With BW_WRITE_SCREENSHOTS=<dir> its pictures are kept there (docs/screenshots is made so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/driver.h"
#include "app_test_support.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/keyboard.h"
#include "engine/render_screen.h"
#include "engine/sdl/null_backend.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/world.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_top_ui_layer.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Runs the UiGallery scene through driver requests and reads the results back from the gallery's
// own methods, such as TextOf, IsShown and FocusPath. Ask expects a request to be accepted and
// Refused expects it to be turned down, handing back the error text. Frames only tick the world;
// the draw list is built when a picture is asked for. The UI root, top layer, dialogs, tweens,
// screen and keyboard are shared by the whole process, so they are reset both before and after
// each test, and the world is made after the first reset and dropped before the last.
class UiGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    apptest::FreshGame();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::SDialogManager::ResetInstance();
    hooks.frame = [this](float dt) { world->Tick(dt); };
    // The frame hook draws nothing, so the picture is built here from the world as it stands. An
    // empty string reports success.
    hooks.screenshot = [this](const std::string& path) {
      engine::BuildDrawList(*world, list);
      backend.Draw(list, engine::Camera::main());
      std::string error;
      return backend.Screenshot(path, error) ? std::string() : error;
    };
    // Autoplay requests are accepted and change nothing.
    hooks.autoplay = [](bool, bool) { return std::string(); };
    world = std::make_unique<engine::World>();
    driver = std::make_unique<app::Driver>(*world, hooks);
    Ask({{"op", "load"}, {"scene", "UiGallery"}});
    Ask({{"op", "step"}, {"frames", 5}});
  }
  void TearDown() override {
    // The driver goes before the world it refers to, and the world before the shared UI objects,
    // so nothing in the scene is still alive when those are torn down.
    driver.reset();
    world.reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::STopUILayer::s_instance.reset();
    Master::SDialogManager::ResetInstance();
    engine::Screen::Reset();
    engine::Keyboard::Reset();
  }

  json Ask(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
    return a;
  }
  // An answer without an error text gives an empty string, so the caller's search for a phrase
  // fails instead of throwing.
  std::string Refused(const json& request) {
    json a = json::parse(driver->HandleLine(request.dump()));
    EXPECT_FALSE(a["ok"].get<bool>()) << request.dump();
    return a.value("error", "");
  }
  // The default is an explicit empty array because a default json value would be null.
  json Call(const std::string& method, json args = json::array()) {
    return Ask({{"op", "call"},
                {"target", {{"type", "UiGallery"}}},
                {"method", method},
                {"args", args}})["value"];
  }
  std::string TextOf(const std::string& path) { return Call("TextOf", {path}).get<std::string>(); }
  void Click(const std::string& path) { Ask({{"op", "ui.click"}, {"path", path}}); }
  void Type(const std::string& text) { Ask({{"op", "text"}, {"text", text}}); }
  void Key(const std::string& key, json mods = json::array()) {
    Ask({{"op", "key"}, {"key", key}, {"mods", mods}});
  }
  void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }

  void Shot(const std::string& name) {
    const char* keep = std::getenv("BW_WRITE_SCREENSHOTS");
    const fs::path dir = keep && *keep ? fs::path(keep) : fs::temp_directory_path();
    fs::create_directories(dir);
    // An empty variable counts as unset. Kept pictures have their plain name; temporary ones get a
    // prefix, so "ui_gallery" becomes bramblewatch_gallery_ui_gallery.png, and are removed below.
    const fs::path path = dir / ((keep && *keep ? "" : "bramblewatch_gallery_") + name + ".png");
    Ask({{"op", "screenshot"}, {"path", path.string()}});
    // A failed ASSERT leaves Shot alone; the calling test carries on.
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(apptest::DistinctColours(path.string()), 500u);
    if (!(keep && *keep)) fs::remove(path);
  }

  std::unique_ptr<engine::World> world;
  engine::NullBackend backend;
  engine::DrawList list;
  app::Driver::Hooks hooks;
  std::unique_ptr<app::Driver> driver;
};

TEST_F(UiGalleryTest, ShowsEveryKindOfElement) {
  for (const char* p :
       {"Main/rect",       "Main/ellipse",   "Main/nine",   "Main/fillH",     "Main/fillR",
        "Main/spinner",    "Main/plain",     "Main/rich",   "Main/cjk",       "Main/nameInput",
        "Main/pwdInput",   "Main/dialogBtn", "Main/check",  "Main/tabBasics", "Main/basicsPage",
        "Main/list",       "Main/progress",  "Main/slider", "Main/combo",     "Main/comLoader",
        "Main/fileLoader", "Main/pkgLoader"})
    EXPECT_TRUE(Call("IsShown", {p}).get<bool>()) << p;
  EXPECT_EQ(TextOf("Main/list/" + std::string("x")), "");
  EXPECT_EQ(TextOf("Main/comLoader/title"), "A component in a loader");
  EXPECT_EQ(TextOf("Main/progress/title"), "65%");
  Shot("ui_gallery");
  // The tabs switch the controller's page.
  Click("Main/tabMore");
  // Both pages are checked, since a switch that showed the new page without hiding the old one
  // would pass the second check.
  EXPECT_FALSE(Call("IsShown", {"Main/basicsPage"}).get<bool>());
  EXPECT_TRUE(Call("IsShown", {"Main/morePage"}).get<bool>());
}

TEST_F(UiGalleryTest, TheDriverTypesIntoADialogAndClicksThroughIt) {
  Click("Main/dialogBtn");
  Step(40);  // the show animation
  EXPECT_EQ(
      Ask({{"op", "get"}, {"target", {{"type", "UiGallery"}}}, {"field", "dialogCount"}})["value"],
      1);
  // Nobody clicked the field: the dialog focuses it on opening, and the typing below relies on
  // that.
  EXPECT_EQ(Call("FocusPath"), "GallerySampleDialog/GallerySampleDialog/nameInput");
  // Under the dialog nothing can be clicked.
  EXPECT_NE(Refused({{"op", "ui.click"}, {"path", "Main/tipBtn"}}).find("is covered by"),
            std::string::npos);
  Type("Ana");
  // "Ana" loses its last letter and becomes "An"; the next text makes it "Anna 好". This covers
  // deleting as well as typing beyond ASCII.
  Key("Backspace");
  Type("na 好");
  EXPECT_EQ(TextOf("GallerySampleDialog/GallerySampleDialog/nameInput"), "Anna 好");
  EXPECT_EQ(TextOf("GallerySampleDialog/GallerySampleDialog/echo"), "Anna 好");
  Shot("ui_gallery_dialog");
  Click("GallerySampleDialog/GallerySampleDialog/okBtn");
  Step(30);
  // The typed name is read from the gallery, as it has to outlast the dialog that took it.
  EXPECT_EQ(
      Ask({{"op", "get"}, {"target", {{"type", "UiGallery"}}}, {"field", "lastTyped"}})["value"],
      "Anna 好");
  EXPECT_EQ(
      Ask({{"op", "get"}, {"target", {{"type", "UiGallery"}}}, {"field", "dialogCount"}})["value"],
      0);
  // The tip lives on the top layer, not in the dialog, so it is still up 30 frames after OK and
  // gone 120 frames later.
  EXPECT_TRUE(Call("IsShown", {"UITopLayer/新通用提示"}).get<bool>());
  Step(120);
  EXPECT_FALSE(Call("IsShown", {"UITopLayer/新通用提示"}).get<bool>());
  // The close button of a new instance closes it too.
  Click("Main/dialogBtn");
  Step(40);
  Click("GallerySampleDialog/GallerySampleDialog/frame/closeButton");
  Step(30);
  EXPECT_EQ(
      Ask({{"op", "get"}, {"target", {{"type", "UiGallery"}}}, {"field", "dialogCount"}})["value"],
      0);
}

TEST_F(UiGalleryTest, PasswordMaxLengthPasteAndTab) {
  Click("Main/nameInput");
  Type("hello");
  Key("A", {"ctrl"});
  Key("C", {"ctrl"});
  // End drops the selection and puts the caret last, so the paste adds to "hello" instead of
  // replacing it.
  Key("End");
  Key("V", {"ctrl"});
  EXPECT_EQ(TextOf("Main/nameInput"), "hellohello");
  Key("Tab");
  EXPECT_EQ(Call("FocusPath"), "Main/pwdInput");
  Key("V", {"ctrl"});
  Type("x");
  // TextOf gives the real text of a password field, so the pasted "hello" and the typed "x" can be
  // compared directly.
  EXPECT_EQ(TextOf("Main/pwdInput"), "hellox");
  Key("A", {"ctrl"});
  Key("C", {"ctrl"});  // a password is not copied out
  Key("Tab");
  Key("End");
  Key("V", {"ctrl"});
  // The clipboard must still hold "hello". Had the password been copied, this would end in
  // "hellox".
  EXPECT_EQ(TextOf("Main/nameInput"), "hellohellohello");
  // 15 characters are already there, so 9 of these 10 fit and the final 9 is dropped.
  Type("0123456789");  // the field takes 24 characters
  EXPECT_EQ(TextOf("Main/nameInput"), "hellohellohello012345678");
  Key("Tab", {"shift"});
  EXPECT_EQ(Call("FocusPath"), "Main/pwdInput");
}

TEST_F(UiGalleryTest, LanguageAndOrientationSwitchLive) {
  Click("Main/langBtn");
  // No scene load or step comes between the click and this check: texts already on screen must
  // change in place.
  EXPECT_EQ(TextOf("Main/heading"), "Bộ sưu tập giao diện");
  EXPECT_EQ(TextOf("Main/dialogBtn"), "Mở hộp thoại");
  Click("Main/langBtn");
  EXPECT_EQ(TextOf("Main/heading"), "UI kit gallery");
  Click("Main/rotateBtn");
  Step(2);
  EXPECT_FLOAT_EQ(engine::Screen::width(), 720);
  // The scaler's design width has to turn along with the screen, from 1280 to 720, for the layout
  // to be made for portrait.
  EXPECT_EQ(Ask({{"op", "get"},
                 {"target", {{"type", "UIContentScaler"}}},
                 {"field", "designResolutionX"}})["value"],
            720);
  Shot("ui_gallery_portrait");
  Click("Main/rotateBtn");
  Step(2);
  EXPECT_FLOAT_EQ(engine::Screen::width(), 1280);
}

TEST_F(UiGalleryTest, BadTextAndKeyRequestsAreRefusedClearly) {
  EXPECT_NE(Refused({{"op", "text"}}).find("\"text\""), std::string::npos);
  EXPECT_NE(Refused({{"op", "text"}, {"text", 5}}).find("must be a string"), std::string::npos);
  EXPECT_NE(Refused({{"op", "key"}}).find("\"key\""), std::string::npos);
  // Here the modifiers have the wrong shape, a string instead of a list; the next request has a
  // proper list with an unknown name in it. Each gets its own message.
  EXPECT_NE(Refused({{"op", "key"}, {"key", "A"}, {"mods", "ctrl"}}).find("\"mods\""),
            std::string::npos);
  EXPECT_NE(Refused({{"op", "key"}, {"key", "A"}, {"mods", {"hyper"}}}).find("unknown modifier"),
            std::string::npos);
  EXPECT_NE(Refused({{"op", "ui.click"}, {"path", "Main/nothing"}}).find("no object at path"),
            std::string::npos);
  // The object exists this time, so the refusal must differ from the one for a path that leads
  // nowhere.
  EXPECT_NE(Refused({{"op", "ui.click"}, {"path", "Main/disabledBtn"}}).find("is not touchable"),
            std::string::npos);
  // Typing with nothing focused goes nowhere and harms nothing.
  Type("lost");
  // Type goes through Ask, so the request itself must be accepted even though no field receives
  // the text.
  EXPECT_EQ(TextOf("Main/nameInput"), "");
}

}  // namespace
