#pragma once
// Whether this run may open the testing panels (the game was started with --debug). The boot sets it once.
class DebugPanels {
public:
    static bool Enabled() { return sEnabled; }
    static void SetEnabled(bool value) { sEnabled = value; }
    static void ResetForTests() { sEnabled = false; }

private:
    inline static bool sEnabled = false;
};
