#pragma once
// Files that only grow (the log, the notification record) are capped: past a size the file moves to
// "<file>.1", replacing the older one, and a new file starts. So at most twice the cap is ever kept.
#include <cstdint>
#include <string>

namespace engine {

class FileRotation {
public:
    // Moves the file to "<file>.1". False when there was nothing to move or the move failed.
    static bool Rotate(const std::string& path);
    // Rotates when the file holds at least maxBytes.
    static bool RotateIfOver(const std::string& path, uintmax_t maxBytes);
    static std::string OlderPath(const std::string& path) { return path + ".1"; }
};

} // namespace engine
