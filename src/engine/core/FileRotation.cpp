#include "engine/core/FileRotation.h"

#include <cstdio>
#include <filesystem>

namespace engine {

bool FileRotation::Rotate(const std::string& path) {
    // rename replaces the older copy in one step.
    return std::rename(path.c_str(), OlderPath(path).c_str()) == 0;
}

bool FileRotation::RotateIfOver(const std::string& path, uintmax_t maxBytes) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < maxBytes) return false;
    return Rotate(path);
}

} // namespace engine
