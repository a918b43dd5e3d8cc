/*
 * Makes the payment components known to the engine's type registry and points the account layer's
 * shop hook at ShopDialog, so that layer opens the shop through the hook.
 */
#include "payment/payment_dialogs.h"

#include "account/dialogs/login_ui_manager.h"
#include "engine/reflect.h"
#include "payment/pay_mono.h"
#include "payment/shop_dialog.h"
#include "payment/web_view_carrier.h"
#include "payment/web_view_dialog.h"

namespace payment {

void RegisterPaymentDialogComponents() {
  engine::TypeRegistry::Register<WebViewCarrier>();
  engine::TypeRegistry::Register<PayMono>();
  engine::TypeRegistry::Register<WebViewDialog>();
}

void InstallPaymentDialogs() {
  UserLogin::LoginUIManager::OpenShopDialog = [] { ShopDialog::OpenDialog(); };
}

}  // namespace payment
