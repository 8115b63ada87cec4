#pragma once
// What the player sees when the game cannot start: a full-screen panel above every screen with the message
// and the first details, also written to the log.
#include <string>
#include <vector>

class StartupErrorScreen {
public:
    // Shows (or updates) the panel on the running engine's scene.
    static void Show(const std::string& message, const std::vector<std::string>& details = {});
};
