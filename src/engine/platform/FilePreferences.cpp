/*
 * Loads one JSON object when constructed and writes the whole of it back on Save. Construction
 * ends with loaded values, with defaults because no file was there, or with defaults and mDamaged
 * set. Save uses that flag to decide whether the old file must first be moved out of the way, and
 * the destructor calls Save for changes still pending.
 */
#include "engine/platform/FilePreferences.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

FilePreferences::FilePreferences(std::string path) : mPath(std::move(path)) {
    std::string error;
    auto text = AtomicFile::Read(mPath, &error);
    if (!text) {
        if (!error.empty()) {
            mLoadError = error;
            mDamaged = true;
            Log::Error("preferences: ", error, "; starting from defaults");
        }
        return;
    }
    Json j;
    std::string parseError;
    if (!ParseJson(*text, j, &parseError, false) || !j.is_object()) {
        mLoadError = mPath + ": " + (parseError.empty() ? std::string("expected an object") : parseError);
        mDamaged = true;
        Log::Error("preferences: damaged file ", mLoadError, "; starting from defaults, the file is kept");
        return;
    }
    mValues = std::move(j);
}

FilePreferences::~FilePreferences() {
    if (!mDirty) return;
    // An exception leaving a destructor would end the program, so it stops here as a log entry.
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Error("preferences: saving on close failed: ", e.what());
    }
}

bool FilePreferences::Save() {
    std::error_code ec;
    // Even an unchanged store is written when its file is missing.
    if (!mDirty && std::filesystem::exists(mPath, ec)) return true;
    if (mDamaged && std::filesystem::exists(mPath, ec)) {
        // Keep the damaged file for whoever wants to look at it.
        const std::string aside = AtomicFile::AsidePath(mPath, "damaged");
        std::filesystem::rename(mPath, aside, ec);
        // Returning here leaves mDamaged and mDirty set, so a later Save tries the move again.
        if (ec) {
            Log::Error("preferences: cannot move the damaged file ", mPath, " aside: ", ec.message(), "; not saving");
            return false;
        }
        Log::Warning("preferences: the damaged file was kept as ", aside);
    }
    mDamaged = false;
    AtomicFile::Hooks hooks;
    hooks.beforeRename = mBeforeRename;
    std::string error;
    if (!AtomicFile::Write(mPath, DumpJson(mValues, 2) + "\n", &error, &hooks)) {
        Log::Error("preferences: ", error);
        return false;
    }
    mDirty = false;
    return true;
}

} // namespace engine
