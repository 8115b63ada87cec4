#pragma once
// All persistent state passes through here. Blocks register under a save key in the mandatory or the
// optional set; each set is one file in the data folder, scrambled with the device id, optionally keeping
// the previous file as "_<name>".
//
// File content: the bytes of {"_keys":[key...],"_values":["<block JSON>"...]} (compact UTF-8, registry
// order) XOR-ed byte by byte with the UTF-8 device id, repeated.
//
// Safety: writes are atomic (SaveFile); a block's changed flag is cleared only once its set was written; a
// main file that cannot be read gives way to "_<name>", then "__<name>", and is first kept aside
// ("<name>.unreadable.<UTC time>") so defaults never replace the only copy; without a device id or a data
// folder nothing is read or written.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

namespace engine {
class Object;
}

namespace KFramework {

class SaveGameManager : public Singleton<SaveGameManager> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";

    // Save key to block, in the order keys were first registered.
    class SaveGameDictionary {
    public:
        struct Entry {
            std::string key;
            ISaveData* data = nullptr;
            // When the block is a scene object: it may be destroyed while still registered.
            std::weak_ptr<const engine::Object> owner;
            bool hasOwner = false;
            // The block's last stored JSON, written back for a block that is gone.
            std::optional<std::string> lastText;
            ISaveData* Live() const;
        };
        void Set(const std::string& key, ISaveData* data);
        ISaveData* Get(const std::string& key) const;
        std::vector<std::string> Keys() const;
        size_t Count() const { return mEntries.size(); }
        std::vector<Entry>& Entries() { return mEntries; }
        void Clear() { mEntries.clear(); }

    private:
        std::vector<Entry> mEntries;
    };

    // The outer record of a save file: save key to block JSON (null when the file holds none), in file order.
    class LoadGameDictionary {
    public:
        void Set(const std::string& key, std::optional<std::string> value);
        // Null when absent or stored as null.
        const std::optional<std::string>* Find(const std::string& key) const;
        const std::vector<std::pair<std::string, std::optional<std::string>>>& Entries() const { return mEntries; }
        size_t Count() const { return mEntries.size(); }

        // Compact JSON: "_keys" then "_values".
        std::string ToJsonText() const;
        // Lenient as the file format is: a missing array gives an empty dictionary, a key beyond "_values"
        // reads as null, a repeated key keeps its later value. Anything else malformed is an error.
        static bool Parse(const std::string& text, LoadGameDictionary& out, std::string* error);

    private:
        std::vector<std::pair<std::string, std::optional<std::string>>> mEntries;
    };

    void RegisterMandatoryData(const std::string& name, ISaveData* data);
    void RegisterOptionalData(const std::string& name, ISaveData* data);

    // Writes each requested set in which some block changed (the whole set). True when a file was written.
    bool Save(bool mandatory, bool optional, bool hasBackup);
    // Hands every registered block of the requested sets its stored JSON (empty when none), then, with
    // notification, calls OnAllDataLoaded on each.
    void Load(bool mandatory, bool optional, bool notification);

    // Rotates the backup if asked, scrambles data in place and writes it atomically. False on any failure.
    bool SaveToFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup);
    // Reads the file, or its "_" backup, and unscrambles it. False when neither exists or on a failure.
    bool LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup);

    // XOR with the key's bytes, repeated; its own inverse. An empty key leaves the data as it is.
    static void Scramble(std::vector<uint8_t>& data, const std::string& key);

    const SaveGameDictionary& Mandatory() const { return mMandatory; }
    const SaveGameDictionary& Optional() const { return mOptional; }

private:
    friend class Singleton<SaveGameManager>;
    SaveGameManager() = default;

    enum class WriteResult { NotNeeded, Written, Failed };
    struct SetState {
        // Set when a load found no device id or folder: saving the set then would put defaults over files.
        bool loadSkipped = false;
    };

    WriteResult SaveSet(SaveGameDictionary& set, SetState& state, const std::string& fileName, bool hasBackup);
    void LoadSet(SaveGameDictionary& set, SetState& state, const std::string& fileName);
    // The first of name, "_name", "__name" that exists and reads as a dictionary; unreadable ones are kept
    // aside. False when none does.
    bool ReadDictionary(const std::string& folder, const std::string& key, const std::string& fileName,
                        LoadGameDictionary& out, std::string& readPath);
    void KeepAside(const std::string& path, const std::string& reason);

    SaveGameDictionary mMandatory;
    SaveGameDictionary mOptional;
    SetState mMandatoryState;
    SetState mOptionalState;
};

} // namespace KFramework
