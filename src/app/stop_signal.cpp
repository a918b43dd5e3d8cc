/*
 * Keeps the latest stop signal in one flag that ordinary code polls, and later replays it with the
 * default action.
 */
#include "app/stop_signal.h"

#include <signal.h>

namespace app {
namespace {

volatile sig_atomic_t received = 0;

void Note(int signo) { received = signo; }

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() { return received; }

void ReRaiseStopSignal() {
  const int signo = received;
  if (signo == 0) return;
  signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  // A blocked signal would only stay pending, and raise would return with the process still
  // running.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

}  // namespace app
