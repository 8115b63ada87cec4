#pragma once
// The device id: a UUID v4 made on first use and kept in the preferences under "didu". Save files are
// scrambled with it, so it is saved at once when made (a crash before the next save must not orphan them),
// and mirrored in a file of its own, so damaged preferences cannot take the saves down with them.
// Tests pass a fixed generator.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Preferences.h"

namespace engine {

class DeviceId {
public:
    static constexpr const char* kPreferenceKey = "didu";

    static constexpr const char* kMirrorFile = "device-id";

    explicit DeviceId(std::shared_ptr<Preferences> preferences, std::function<std::string()> generate = NewUuidV4,
                      std::string mirrorPath = {});

    // The cached id; when empty, the preference; then the mirror file (put back into the preferences); when
    // both are empty, a new id, stored and saved in both.
    const std::string& Get();
    // Forgets the cached id (the next Get reads the preference again).
    void ClearCache() { mCached.clear(); }

    // A random UUID v4 in lower-case text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
    static std::string NewUuidV4();
    static std::string UuidV4FromBytes(std::array<uint8_t, 16> bytes);
    static bool IsUuid(const std::string& text);

private:
    void WriteMirror(const std::string& id);

    std::shared_ptr<Preferences> mPreferences;
    std::string mMirrorPath;
    std::function<std::string()> mGenerate;
    std::string mCached;
};

} // namespace engine
