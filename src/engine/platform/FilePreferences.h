#pragma once
// Preferences in a JSON file (desktop: "prefs.json" in the data folder), written atomically (AtomicFile.h).
// A damaged file is reported as an error and the store starts from defaults; the file is kept, and the first
// save moves it aside to "<file>.damaged.<UTC time>" rather than writing over it. Unsaved changes are saved when
// the store is destroyed.
#include <functional>
#include <string>

#include "engine/platform/Preferences.h"

namespace engine {

class FilePreferences : public Preferences {
public:
    explicit FilePreferences(std::string path);
    ~FilePreferences() override;

    bool Save() override;

    const std::string& Path() const { return mPath; }
    // Why the file could not be read when it was opened ("" when it loaded or did not exist).
    const std::string& LoadError() const { return mLoadError; }

    // Tests: runs between writing the temp file and renaming it; false stops the save there, as a crash would.
    void SetBeforeRenameHook(std::function<bool()> hook) { mBeforeRename = std::move(hook); }

private:
    std::string mPath;
    std::string mLoadError;
    bool mDamaged = false;
    std::function<bool()> mBeforeRename;
};

} // namespace engine
