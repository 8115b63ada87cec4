#pragma once
// The device id: a UUID v4 made on first use and kept in the preferences under "didu". Save files are
// scrambled with it, so it is saved at once when made (a crash before the next save must not orphan them),
// and mirrored in a file of its own, so damaged preferences cannot take the saves down with them.
//
// The two copies are kept in step at the first Get: a missing or damaged one is written again from the other.
// When both hold an id and they differ, the one that opens the saves wins (the game answers through the
// SaveCheck); when both are lost, the game may recover the id from its saves before a new one is made.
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

    // What the game knows of its saves; asked only when the copies disagree or are both lost.
    struct SaveCheck {
        // True when the saves read back with this id.
        std::function<bool(const std::string& id)> opensSaves;
        // The id the saves were written with, or "" when it cannot be found.
        std::function<std::string()> recoverFromSaves;
    };

    explicit DeviceId(std::shared_ptr<Preferences> preferences, std::function<std::string()> generate = NewUuidV4,
                      std::string mirrorPath = {});

    // The cached id; else the copies in the preferences and the mirror file, brought in step (see above);
    // when both are lost, the id recovered from the saves, else a new one, stored and saved in both.
    const std::string& Get();
    // Forgets the cached id (the next Get reads the copies again).
    void ClearCache() { mCached.clear(); }
    void SetSaveCheck(SaveCheck check) { mSaveCheck = std::move(check); }

    // A random UUID v4 in lower-case text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
    static std::string NewUuidV4();
    static std::string UuidV4FromBytes(std::array<uint8_t, 16> bytes);
    static bool IsUuid(const std::string& text);
    // What a kept id can be: 1 to 200 printable ASCII characters without spaces (ours are UUIDs; older or
    // other platforms' ids need not be).
    static bool IsPlausible(const std::string& text);

private:
    void WriteMirror(const std::string& id);
    void WritePreference(const std::string& id, const char* why);

    std::shared_ptr<Preferences> mPreferences;
    std::string mMirrorPath;
    std::function<std::string()> mGenerate;
    SaveCheck mSaveCheck;
    std::string mCached;
};

} // namespace engine
