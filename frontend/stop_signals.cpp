#include "frontend/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace port {

namespace {

volatile sig_atomic_t stop_asked = 0;

void AskToStop(int) { stop_asked = 1; }

}  // namespace

void CatchStopSignals() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction asked {};
        asked.sa_handler = AskToStop;
        sigemptyset(&asked.sa_mask);
        asked.sa_flags = SA_RESTART;  // a write under way goes on
        sigaction(signal_number, &asked, nullptr);
    }
}

bool StopAsked() { return stop_asked != 0; }

}  // namespace port
