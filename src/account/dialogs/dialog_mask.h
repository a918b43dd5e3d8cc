#pragma once
// DialogMask: keeps its object active exactly while the dialog manager has a dialog open
// (a backdrop or blocker in a scene under the kit's dialogs).
#include "engine/reflect.h"

namespace UserLogin {

class DialogMask : public ::engine::Component {
  BW_COMPONENT(DialogMask, ::engine::Component)
 public:
  template <class B>
  static void Describe(B&) {}

  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
};

// Registers the account dialogs' scene components with the engine.
void RegisterAccountDialogComponents();

}  // namespace UserLogin
