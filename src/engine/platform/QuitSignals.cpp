#include "engine/platform/QuitSignals.h"

#include <cstring>

namespace engine {

namespace {
// Written by the signal handler, so a lock-free atomic of the signal's own kind.
volatile std::sig_atomic_t sReceived = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnQuitSignal(int signal) { sReceived = signal; }
} // namespace

void QuitSignals::Install() {
    sReceived = 0;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND; // the second signal takes the default action
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

void QuitSignals::Uninstall() {
    for (int s : kSignals) std::signal(s, SIG_DFL);
    sReceived = 0;
}

int QuitSignals::Received() { return sReceived; }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace engine
