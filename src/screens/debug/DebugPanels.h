#pragma once
// Whether this run may open the testing panels: the game was started with --debug (the boot sets it), or a
// test or tool switched them on.
class DebugPanels {
public:
    static bool Enabled() { return sForced || sStartedWithDebug; }
    // The command line's --debug, as GameBoot::Start was given it.
    static bool StartedWithDebug() { return sStartedWithDebug; }
    static void SetStartedWithDebug(bool value) { sStartedWithDebug = value; }
    // Tests and tools only; the game itself follows the command line.
    static void SetEnabled(bool value) { sForced = value; }
    static void ResetForTests() {
        sForced = false;
        sStartedWithDebug = false;
    }

private:
    inline static bool sForced = false;
    inline static bool sStartedWithDebug = false;
};
