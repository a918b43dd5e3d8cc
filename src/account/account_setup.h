#pragma once
// Connects the account client to the layers that call it: the player's quiet login at the
// main scene's entry and the login tip. The app calls this once at start-up (the battle's
// quiet login it connects itself, since the battle sits above this layer's callers).
namespace UserLogin {

void InstallAccountHooks();

}  // namespace UserLogin
