#pragma once
// Ctrl+C, SIGTERM and SIGHUP end a run as a quit does, with the game's quit save: the handler only notes the
// signal, and the frame loop that polls Received() asks the engine to quit. A second such signal while the
// quit is running ends the process at once (the handlers are one-shot), so a stuck quit can still be stopped.
#include <csignal>

namespace engine {

class QuitSignals {
public:
    // Installs the handlers (before SDL starts: SDL then leaves them alone).
    static void Install();
    // Restores the default actions and forgets a received signal.
    static void Uninstall();
    // The signal received since Install, or 0.
    static int Received();
    static const char* Name(int signal);
};

} // namespace engine
