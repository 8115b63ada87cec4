#pragma once
// What the player sees when the game cannot start: a full-screen panel on its own canvas, above every screen,
// with the message and the first lines of detail (all of them go to the log). Showing it again replaces the
// text. Without a running engine it only logs.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class StartupErrorScreen {
public:
    static constexpr const char* ObjectName = "[StartupError]";
    static constexpr int SortingOrder = 30000;
    static constexpr size_t MaxDetailLines = 8;

    static engine::GameObject* Show(const std::string& message, const std::vector<std::string>& details = {});
    // The panel of the running engine, or null.
    static engine::GameObject* Find();
    // The text the panel shows (message, then the details kept).
    static std::string ComposeText(const std::string& message, const std::vector<std::string>& details);
};
