#pragma once
// The web payment layer's part of start-up: the web pay manager joins the player's host
// object "SPlayer" after the audio and vibration managers (where it asks for the claim
// journal to be settled), and the account dialogs' refund link opens the refund page.
// The app calls this once, after the framework's own start-up hooks are installed.
namespace payment {

void InstallWebPayHooks();

}  // namespace payment
