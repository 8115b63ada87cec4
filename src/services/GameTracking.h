#pragma once
// The game's analytics vocabulary on top of the tracking manager. Only the level-end report leaving a battle
// sends exists so far; it sends nothing yet and says so in the log.
#include <string>

class GameTracking {
public:
    // The level-end event with "win", "lose" or "exit".
    static void TrackEnd(const std::string& result);
};
