#pragma once
// The game's command line. Unknown flags and bad values are errors with a message, never ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool validate = false;
    bool debug = false;
    int frames = -1;             // headless: run this many frames (-1: until the game quits)
    std::optional<uint64_t> seed;
    std::string dataDir;         // overrides $XDG_DATA_HOME/kfight
    std::string assetsDir;       // overrides the built-in assets folder
    std::string screenshot;      // headless: write the last frame as PNG
    std::string inputScript;     // headless: play this input script (app/InputScript.h)
    int width = 1280;
    int height = 720;
    std::vector<std::string> settings; // --set key=value overrides of settings.json

    // Parses argv; on failure returns nullopt and sets *error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
};
