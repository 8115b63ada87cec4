#pragma once
// All persistent state passes through here. Blocks register under a save key in the mandatory or the
// optional set; each set is one file in the data folder, scrambled with the device id, optionally keeping
// the previous file as "_<name>".
//
// File content: the bytes of {"_keys":[key...],"_values":["<block JSON>"...]} (compact UTF-8, registry
// order) XOR-ed byte by byte with the UTF-8 device id, repeated.
//
// Safety: writes are atomic (SaveFile); a block's changed flag is cleared only once its set was written;
// without a device id or a data folder nothing is read or written. Loading never loses a copy:
// - A copy is whole when it reads as a set ("_keys" and "_values" arrays of equal length, strings), every
//   registered block it holds is a JSON object, and it holds every registered block that another copy holds.
//   The first whole copy of "<name>", "_<name>", "__<name>" is loaded; those before it are kept aside
//   ("<name>.unreadable.<UTC time>"). A block no copy holds (one added by a newer game) starts from defaults.
// - With no whole copy, each block comes from the first copy that holds it readable, and every copy is kept
//   aside; with none at all the game starts anew. A block that rejects its text tries the next copy's.
// - Only a main file that was loaded whole (or that this run wrote) ever becomes the backup, so a damaged
//   main never pushes the good backup out.
// - Each recovery is one log line ("loaded the backup ... because ...", "starting a new game: no readable
//   save in ...").
// - The device id: when its two copies disagree, the one that opens these files wins; when both are lost it
//   is recovered from the files (their first bytes are known text) before a new one is made.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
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
        // Hands the entries over (their texts are not copied), leaving the dictionary empty.
        std::vector<std::pair<std::string, std::optional<std::string>>> TakeEntries() { return std::exchange(mEntries, {}); }

        // Compact JSON: "_keys" then "_values".
        std::string ToJsonText() const;
        // A whole set only: an object with "_keys" (strings) and "_values" (strings or null) of equal length;
        // a repeated key keeps its later value. Anything else is an error naming its JSON path.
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
    static void Scramble(std::span<uint8_t> data, const std::string& key);

    const SaveGameDictionary& Mandatory() const { return mMandatory; }
    const SaveGameDictionary& Optional() const { return mOptional; }

    // Tells whether the files of a set open with an id, and finds the id they were written with. Static, so
    // the device id can ask before anything is loaded.
    static bool FilesOpenWith(const std::string& folder, const std::string& fileName, const std::string& id);
    static std::string RecoverDeviceId(const std::string& folder, const std::string& fileName,
                                       const std::vector<std::string>& keys);

private:
    friend class Singleton<SaveGameManager>;
    SaveGameManager() = default;

    enum class WriteResult { NotNeeded, Written, Failed };
    struct SetState {
        // Set when a load found no device id or folder: saving the set then would put defaults over files.
        bool loadSkipped = false;
        // The main file on disk was loaded whole or written by this run: a save with backup may move it to
        // "_". False after a load that found it damaged, so the backup it would replace stays.
        bool mainTrusted = true;
    };
    // One of the files of a set, as found on disk.
    struct Copy {
        std::string name;
        std::string path;
        bool exists = false;
        bool parsed = false;
        std::string problem; // why it is not whole; empty when it is
        LoadGameDictionary dictionary;
        std::string keptAs;  // where it was kept aside
        // Whether each block's text is a readable record, parsed once.
        mutable std::map<std::string, bool> readable;
    };

    WriteResult SaveSet(SaveGameDictionary& set, SetState& state, const std::string& fileName, bool hasBackup);
    // SaveToFile's work on bytes wherever they are held.
    static bool WriteScrambled(const std::string& fileName, std::span<uint8_t> data, bool hasBackup);
    void LoadSet(SaveGameDictionary& set, SetState& state, const std::string& fileName);
    // The three files of a set, read and judged.
    static std::vector<Copy> ReadCopies(const std::string& folder, const std::string& key, const std::string& fileName);
    static void JudgeCopies(std::vector<Copy>& copies, const std::vector<std::string>& keys);
    // The readable block text the copy holds for key, or null.
    static const std::string* ReadableBlock(const Copy& copy, const std::string& key);
    // Copies the file aside once; the copy's path, or a note of why it could not be.
    static std::string KeepAside(Copy& copy);
    // Gives the block its text; when the block throws, the next copy's text, then defaults. One log line for
    // what happened.
    void HandBlock(SaveGameDictionary::Entry& entry, size_t chosen, std::vector<Copy>& copies, SetState& state,
                   const std::string& fileName);

    SaveGameDictionary mMandatory;
    SaveGameDictionary mOptional;
    SetState mMandatoryState;
    SetState mOptionalState;
};

} // namespace KFramework
