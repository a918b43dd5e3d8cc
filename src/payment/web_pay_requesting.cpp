/*
 * Fills the indicator with its package component, centred, when the dialog initialises.
 */
#include "payment/web_pay_requesting.h"

namespace payment {

void WebPayRequesting::OnInit() {
  SetContentWith(kPackage, kComponent, FixMode::Center);
}

}  // namespace payment
