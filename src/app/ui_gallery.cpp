/*
 * Builds a demo screen from a UI package and wires up its controls, then lets outside code query
 * and drive it. Start loads the packages, creates main_, attaches the handlers and finally applies
 * the language; Update refits the screen to the root, and OnDestroy disposes of it. Buttons and
 * outside callers go through the same methods, so a click on the language button and a direct
 * SwitchLanguage call behave alike. The dialog leaves its text in the static lastTyped, where it
 * can be read after the dialog has closed.
 */
#include "app/ui_gallery.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render_screen.h"
#include "framework/big_tips.h"
#include "framework/language_mgr.h"
#include "framework/login_big_tips.h"
#include "screens/screen_orientation_controller.h"
#include "ui/gbutton.h"
#include "ui/glist.h"
#include "ui/gloader.h"
#include "ui/gmisc.h"
#include "ui/groot.h"
#include "ui/gtext_input.h"
#include "ui/transition.h"
#include "ui/ui_automation.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace app {

// ---- the sample dialog ----

void GallerySampleDialog::OnInit() {
  SetContentWith("UiGallery", "SampleDialog", FixMode::Center);
}

void GallerySampleDialog::OnEnter() {
  // Its texts follow the language table like the gallery's (observed once, until disposed).
  if (contentPane() && !Master::LanguageMgr::IsObserved(contentPane()))
    Master::LanguageMgr::AddObserver(contentPane());
  if (auto* input = names()["nameInput"]->asTextInput()) {
    input->RequestFocus();
    // Held weakly so that the handler does not keep the dialog alive; once the dialog is gone,
    // lock() fails and the change is ignored.
    std::weak_ptr<ui::GObject> w = weak_from_this();
    input->onChanged.Add([w] {
      auto s = w.lock();
      if (!s) return;
      auto* d = static_cast<GallerySampleDialog*>(s.get());
      if (auto* echo = d->names()["echo"]->asTextField())
        echo->SetText(d->names()["nameInput"]->text());
    });
  }
}

void GallerySampleDialog::InitTouchListener() {
  std::weak_ptr<ui::GObject> w = weak_from_this();
  AddButtonClick(
      "okBtn",
      [w] {
        auto s = w.lock();
        if (!s) return;
        auto* d = static_cast<GallerySampleDialog*>(s.get());
        // The text is read before Close, while the input is still there. Typing "Ann" gives the
        // tip "Hello, Ann!", and an empty input gives "Hello!".
        d->typed = d->names()["nameInput"]->text();
        UiGallery::lastTyped = d->typed;
        Master::BigTips::ShowTips(d->typed.empty() ? std::string("Hello!")
                                                   : "Hello, " + d->typed + "!");
        d->Close();
      },
      0.5f);
}

// ---- the gallery ----

void UiGallery::Start() {
  ui::UIStage::Ensure();
  for (const char* pkg : {"Common", "UiGallery", "SRedeemUI", "UserLogin"})
    ui::UIPackage::AddPackage(pkg);
  main_ =
      std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject("UiGallery", "Main"));
  // Returning here leaves main_ null, which Fit and OnDestroy both check, so the component can go
  // on being updated without a screen.
  if (!main_) {
    engine::Debug::LogError("UiGallery: the gallery component could not be built");
    return;
  }
  main_->name = "Main";
  ui::GRoot::inst()->AddChild(main_);
  Fit();

  if (auto* list = dynamic_cast<ui::GList*>(main_->GetChild("list"))) {
    list->itemRenderer = [](int32_t index, ui::GObject* item) {
      item->SetText("Entry " + std::to_string(index + 1));
      static const char* icons[] = {"icon_sun", "icon_gold", "check"};
      // The three icons repeat down the list: index 4 reads "Entry 5" and takes 4 % 3 = 1,
      // "icon_gold".
      item->SetIcon(icons[index % 3]);
    };
    list->SetNumItems(1000);
  }
  auto* nameInput = dynamic_cast<ui::GTextInput*>(main_->GetChild("nameInput"));
  auto* echo = main_->GetChild("echo");
  if (nameInput && echo)
    nameInput->onChanged.Add([nameInput, echo] { echo->SetText(nameInput->text()); });
  if (auto* b = main_->GetChild("dialogBtn")) b->onClick.Add([this] { OpenSampleDialog(); });
  if (auto* b = main_->GetChild("tipBtn"))
    b->onClick.Add([] { Master::BigTips::ShowTips("新通用提示 · A tip on the top layer"); });
  if (auto* b = main_->GetChild("bounceBtn")) {
    std::weak_ptr<ui::GObject> w = main_;
    b->onClick.Add([w] {
      if (auto m = w.lock())
        if (ui::Transition* t = static_cast<ui::GComponent*>(m.get())->GetTransition("bounce"))
          t->Play();
    });
  }
  if (auto* r = dynamic_cast<ui::GRichTextField*>(main_->GetChild("rich")))
    r->onClickLink.Add(ui::EventCallback([](ui::EventContext& c) {
      Master::LoginBigTips::ShowTips("Link: " + std::any_cast<std::string>(c.data));
    }));
  // The language is read at click time, so the button toggles from whatever was set last,
  // including a choice made in the combo box.
  if (auto* b = main_->GetChild("langBtn"))
    b->onClick.Add([this] { SwitchLanguage(language == "en" ? "vi" : "en"); });
  if (auto* b = main_->GetChild("rotateBtn")) b->onClick.Add([this] { SwitchOrientation(); });
  if (auto* combo = dynamic_cast<ui::GComboBox*>(main_->GetChild("combo"))) {
    combo->onChanged.Add([this, combo] { SwitchLanguage(combo->value()); });
  }
  // The gallery's texts are keys of the language table: LanguageMgr rewrites them on every
  // switch. It opens in its authored language.
  Master::LanguageMgr::AddObserver(main_.get());
  // Comes after AddObserver so that this first switch already reaches the gallery.
  SwitchLanguage(language);
}

void UiGallery::Fit() {
  if (!main_) return;
  // The gallery is laid out for landscape; a portrait root shows it scaled to fit.
  ui::GRoot* root = ui::GRoot::inst();
  // The smaller ratio keeps the whole 1280x720 layout inside the root. A 720x1280 root gives
  // min(0.5625, 1.78) = 0.5625, so the screen is 720x405 and sits at x 0, y 437.5.
  const float k = std::min(root->width() / 1280.0f, root->height() / 720.0f);
  main_->SetScale(k, k);
  main_->SetXY((root->width() - 1280 * k) / 2, (root->height() - 720 * k) / 2);
}

// Refitting on each update picks up a changed root size, such as after a turn, without any resize
// event.
void UiGallery::Update() {
  Fit();
}

void UiGallery::OnDestroy() {
  if (main_) main_->Dispose();
  main_.reset();
}

// The search starts at the root, not at main_, so paths begin with "Main" for the gallery. A
// missing object and an empty text both give "".
std::string UiGallery::TextOf(const std::string& path) const {
  ui::GObject* o = ui::FindByPath(*ui::GRoot::inst(), path);
  return o ? o->text() : std::string();
}

bool UiGallery::IsShown(const std::string& path) const {
  ui::GObject* o = ui::FindByPath(*ui::GRoot::inst(), path);
  if (!o || !o->onStage()) return false;
  // One hidden ancestor is enough to hide the object, so its own flag alone would not do.
  for (const ui::GObject* p = o; p; p = p->parent())
    if (!p->internalVisible()) return false;
  return true;
}

void UiGallery::OpenSampleDialog() {
  GallerySampleDialog::OpenDialog();
}

void UiGallery::SwitchLanguage(const std::string& code) {
  if (!Master::LanguageMgr::supportTypes().contains(code)) return;
  Master::LanguageMgr::SetCurLanguageKey(code);
  // Read back from the manager, so the field holds the key actually in force.
  language = Master::LanguageMgr::curLanguageKey();
}

void UiGallery::SwitchOrientation() {
  // Flipped first, because the orientation requested below is derived from the new value.
  portrait = !portrait;
  if (auto* c = screens::ScreenOrientationController::Instance())
    c->SwitchOrientation(
        portrait ? screens::ScreenOrientation::Portrait : screens::ScreenOrientation::LandscapeLeft,
        nullptr);
}

std::string UiGallery::FocusPath() const {
  ui::GObject* f = ui::GRoot::inst()->focus();
  return f ? ui::PathOf(*f) : std::string();
}

void RegisterGalleryComponents() {
  engine::TypeRegistry::Register<UiGallery>();
}

}  // namespace app
