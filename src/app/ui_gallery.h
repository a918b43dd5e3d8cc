#pragma once
// UiGallery: the scene component that shows every kind of UI-kit element on one screen (the
// "Main" component of the package "UiGallery"), opens a sample dialog with the tip and the
// dimming layer, switches the language live and turns the screen. The driver reads and
// drives it through the methods below.
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "framework/s_dialog_manager.h"

namespace ui {
class GComponent;
}

namespace app {

// The gallery's sample dialog: a frame with a close button, a text input and an OK button
// that shows a tip with what was typed.
class GallerySampleDialog : public Master::SDialogX<GallerySampleDialog> {
 public:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  std::string typed;  // what the OK button saw
};

class UiGallery : public engine::Component {
  BW_COMPONENT(UiGallery, ::engine::Component)
 public:
  std::string language = "en";
  bool portrait = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("language", &UiGallery::language);
    b.Field("portrait", &UiGallery::portrait);
    b.Method("TextOf", &UiGallery::TextOf);
    b.Method("IsShown", &UiGallery::IsShown);
    b.Method("OpenSampleDialog", &UiGallery::OpenSampleDialog);
    b.Method("SwitchLanguage", &UiGallery::SwitchLanguage);
    b.Method("SwitchOrientation", &UiGallery::SwitchOrientation);
    b.Method("FocusPath", &UiGallery::FocusPath);
    b.Property("dialogCount",
               [](const UiGallery&) { return Master::SDialogManager::instance().dialogCount(); });
    b.Property("lastTyped", [](const UiGallery& g) { return g.lastTyped; });
  }

  // The text of the kit object at a root path ("Main/nameInput"); "" when there is none.
  std::string TextOf(const std::string& path) const;
  // Whether the object at the path exists, is on stage and visible.
  bool IsShown(const std::string& path) const;
  void OpenSampleDialog();
  // "en" or "vi"; other codes are ignored. Rewrites the gallery's texts by their design text.
  void SwitchLanguage(const std::string& code);
  void SwitchOrientation();
  // The root path of the object holding the keyboard focus ("" when none).
  std::string FocusPath() const;

  static inline std::string lastTyped;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Fit();
  std::shared_ptr<ui::GComponent> main_;
};

void RegisterGalleryComponents();

}  // namespace app
