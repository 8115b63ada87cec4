#pragma once
// A private copy of the authored assets in a temporary folder, used as the resource root while it lives, so
// a test can break one file without touching the real content.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/tables/ConfigDataManager.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "support/TempFolder.h"

class TempAssets {
public:
    // folders: the asset folders to copy (all of the content the tables need by default).
    TempAssets() : mOldRoot(engine::Resources::Root()), mDir(mFolder.Path()) {
        CopyFolders({"DataTable", "CharacterInfo", "CharacterPower", "Animation", "Prefabs", "Characters", "Scenes",
                     "UltimateCutSceneData", "Timelines", "Materials"});
        Use();
    }
    ~TempAssets() {
        engine::Resources::SetRoot(mOldRoot);
        engine::Template::ClearCache();
        ConfigDataManager::ResetForTests();
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::filesystem::path Path(const std::string& rel) const { return mDir / rel; }
    // Copies more authored folders (those that exist and are not copied yet); call Use() afterwards.
    void CopyFolders(const std::vector<std::string>& folders) const {
        for (const std::string& folder : folders) {
            const std::filesystem::path from = std::filesystem::path(mOldRoot) / folder;
            if (std::filesystem::exists(from) && !std::filesystem::exists(mDir / folder))
                std::filesystem::copy(from, mDir / folder, std::filesystem::copy_options::recursive);
        }
    }
    void Remove(const std::string& rel) const { std::filesystem::remove(mDir / rel); }
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((mDir / rel).parent_path());
        std::ofstream(mDir / rel, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(mDir / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Applies a text replacement to a file (the first occurrence); false when the text is not there.
    bool Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string s = Read(rel);
        auto at = s.find(from);
        if (at == std::string::npos) return false;
        s.replace(at, from.size(), to);
        Write(rel, s);
        return true;
    }
    // Drops cached files after an edit.
    void Use() const {
        engine::Resources::SetRoot(mDir.string());
        engine::Template::ClearCache();
    }
    const std::string& OriginalRoot() const { return mOldRoot; }

private:
    std::string mOldRoot;
    kftest::TempFolder mFolder; // removed after the destructor has put the old root back
    std::filesystem::path mDir;
};
