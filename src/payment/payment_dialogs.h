#pragma once
// The payment dialogs' part of start-up: their engine components for scenes and the driver
// (the web view carrier, PayMono, the WebViewDialog panel), and the account layer's hook
// that opens the web shop.
namespace payment {

void RegisterPaymentDialogComponents();
// Sets LoginUIManager::OpenShopDialog to open the ShopDialog.
void InstallPaymentDialogs();

}  // namespace payment
