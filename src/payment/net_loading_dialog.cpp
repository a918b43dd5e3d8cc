/*
 * Shows the packaged spinner and starts its transition on entry; without content or transition the
 * dialog simply stays still.
 */
#include "payment/net_loading_dialog.h"

#include "ui/gcomponent.h"
#include "ui/transition.h"

namespace payment {

void NetLoadingDialog::OnInit() {
  SetContentCenterWith(kPackage, kComponent);
}

void NetLoadingDialog::OnEnter() {
  if (ui::GComponent* content = contentPane())
    if (ui::Transition* t0 = content->GetTransition("t0")) t0->Play(nullptr, -1);
}

}  // namespace payment
