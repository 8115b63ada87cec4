/*
 * Keeps a second copy of the values as the saved state.
 */
#include "engine/platform/MemoryPreferences.h"

namespace engine {

MemoryPreferences::MemoryPreferences(Json values) {
    if (values.is_object()) mValues = std::move(values);
    mSaved = mValues;
}

bool MemoryPreferences::Save() {
    ++mSaves;
    // A failed save is counted too, but leaves mSaved and mDirty unchanged.
    if (mFails) return false;
    mSaved = mValues;
    mDirty = false;
    return true;
}

} // namespace engine
