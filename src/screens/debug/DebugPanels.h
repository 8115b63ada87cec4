#pragma once
// Whether this run may open the testing panels: the game was started with --debug, or a test or tool
// switched them on.
#include "boot/GameBoot.h"

class DebugPanels {
public:
    static bool Enabled() { return sForced || GameBoot::DebugEnabled(); }
    // Tests and tools only; the game itself follows the command line.
    static void SetEnabled(bool value) { sForced = value; }
    static void ResetForTests() { sForced = false; }

private:
    inline static bool sForced = false;
};
