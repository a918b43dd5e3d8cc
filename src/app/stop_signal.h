#pragma once
// SIGTERM and SIGINT end the game promptly and cleanly: the handler only notes the signal;
// the driver and the autoplay loop look at it between frames, stop, and the game shuts down
// as usual (the preference store flushed) before it ends itself with the same signal, so
// the exit status is the usual one for it.
namespace app {

// Installs the handlers (without SA_RESTART, so a read waiting for input returns).
void InstallStopSignals();
// The signal received, or 0.
int StopSignal();
// Ends the process with the signal received, by the default action; returns when none was.
void ReRaiseStopSignal();

}  // namespace app
