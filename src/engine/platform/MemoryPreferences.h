#pragma once
// Preferences kept in memory (tests, and whenever no store was installed). Saves are counted and can be made
// to fail.
#include "engine/platform/Preferences.h"

namespace engine {

class MemoryPreferences : public Preferences {
public:
    MemoryPreferences() = default;
    // Starts from these values ({"key": value}).
    explicit MemoryPreferences(Json values);

    bool Save() override;

    int SaveCount() const { return mSaves; }
    void SetSaveFails(bool fails) { mFails = fails; }
    // What the last successful save wrote.
    const Json& Saved() const { return mSaved; }

private:
    int mSaves = 0;
    bool mFails = false;
    Json mSaved = Json::object();
};

} // namespace engine
