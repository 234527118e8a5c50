#include "frontend/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace port {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic_flag stop_asked;  // clear; lock-free, so safe in a handler

// Only async-signal-safe calls. The first asks for the end; a second means the one asking
// no longer waits for it. Its default action, raised here, is held while the handler runs
// and ends the process once it returns.
void AskToStop(int signal_number) {
    if (!stop_asked.test_and_set()) return;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

}  // namespace

void CatchStopSignals() {
    for (const int signal_number : kStopSignals) {
        struct sigaction now {};
        if (sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction asked {};
        asked.sa_handler = AskToStop;
        sigemptyset(&asked.sa_mask);
        asked.sa_flags = SA_RESTART;  // a write under way goes on
        sigaction(signal_number, &asked, nullptr);
    }
}

bool StopAsked() { return stop_asked.test(); }

}  // namespace port
