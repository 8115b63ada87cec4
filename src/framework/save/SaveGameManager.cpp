/*
 * Keeps registered save blocks in two sets, mandatory and optional, and stores each set as one
 * JSON file XORed with the device id. Save asks the live blocks for their text, joins the texts in
 * registration order and writes the file when a block has changed. Load reads the possible copies
 * of a file, judges which are whole, hands each block the best text it can find and then notifies
 * the blocks if asked. SetState carries what loading learned into saving: whether the file was
 * read at all, and whether the main file may become the backup.
 */
#include "framework/save/SaveGameManager.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/DeviceId.h"
#include "framework/save/SaveFile.h"
#include "framework/util/FrameworkPlatform.h"
#include "framework/util/Utility.h"

namespace KFramework {

// ---- registries --------------------------------------------------------------------------------------------

ISaveData* SaveGameManager::SaveGameDictionary::Entry::Live() const {
    // A block registered without a shared owner is returned as it is, so whoever registered it
    // must keep it alive or register a replacement under the same key. With an owner, an expired
    // or destroyed object reads as null.
    if (!data) return nullptr;
    if (!hasOwner) return data;
    auto o = owner.lock();
    return (o && !o->IsDestroyed()) ? data : nullptr;
}

// A key registered again keeps its place and its lastText and gets the new block. The place
// matters: files are written in this order, and RecoverDeviceId rebuilds the start of a file from
// it.
void SaveGameManager::SaveGameDictionary::Set(const std::string& key, ISaveData* data) {
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == mEntries.end()) {
        mEntries.push_back(Entry{});
        it = mEntries.end() - 1;
        it->key = key;
    }
    it->data = data;
    it->owner.reset();
    it->hasOwner = false;
    if (auto* object = dynamic_cast<const engine::Object*>(data)) {
        it->owner = object->weak_from_this();
        // The weak pointer is expired at once when no shared_ptr manages the object; the entry
        // then falls back to the raw pointer.
        it->hasOwner = !it->owner.expired();
    }
}

ISaveData* SaveGameManager::SaveGameDictionary::Get(const std::string& key) const {
    for (const Entry& e : mEntries)
        if (e.key == key) return e.Live();
    return nullptr;
}

std::vector<std::string> SaveGameManager::SaveGameDictionary::Keys() const {
    std::vector<std::string> keys;
    for (const Entry& e : mEntries) keys.push_back(e.key);
    return keys;
}

// Replaces the value in place when the key exists, so a key repeated in a file keeps its first
// position and its last value.
void SaveGameManager::LoadGameDictionary::Set(const std::string& key, std::optional<std::string> value) {
    for (auto& [k, v] : mEntries)
        if (k == key) {
            v = std::move(value);
            return;
        }
    mEntries.emplace_back(key, std::move(value));
}

// Null means the key is absent, while a pointer to an empty optional means it was stored as null.
// The pointer is good until the dictionary changes.
const std::optional<std::string>* SaveGameManager::LoadGameDictionary::Find(const std::string& key) const {
    for (const auto& [k, v] : mEntries)
        if (k == key) return &v;
    return nullptr;
}

std::string SaveGameManager::LoadGameDictionary::ToJsonText() const {
    // Room for the texts as the string writer asks for it (two bytes a byte, the rest given back) and the
    // frame, so the text is not moved as it grows.
    size_t size = 32;
    // A 5-byte key with a 100-byte text asks for 10 + 200 + 8 = 218 bytes on top of the 32; a null
    // value counts as the 4 letters of null.
    for (const auto& [k, v] : mEntries) size += 2 * k.size() + (v ? 2 * v->size() : 4) + 8;
    std::string text;
    text.reserve(size);
    engine::WriteJsonTextKeyValues(text, mEntries);
    return text;
}

// Reads two parallel arrays, where value i belongs to key i, so 3 keys with 2 values are refused
// as a whole. The result is gathered aside and moved to out at the end: on failure out is
// unchanged and error, if given, says why.
bool SaveGameManager::LoadGameDictionary::Parse(const std::string& text, LoadGameDictionary& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    engine::Json root;
    std::string parseError;
    if (!engine::ParseJson(text, root, &parseError, false)) return fail(parseError);
    if (!root.is_object()) return fail(std::string("expected an object, got ") + engine::JsonTypeName(root));
    LoadGameDictionary result;
    auto keys = root.find("_keys");
    auto values = root.find("_values");
    if (keys == root.end()) return fail("$._keys: missing");
    if (values == root.end()) return fail("$._values: missing");
    if (!keys->is_array()) return fail("$._keys: expected an array");
    if (!values->is_array()) return fail("$._values: expected an array");
    if (keys->size() != values->size())
        return fail("$: " + std::to_string(keys->size()) + " keys but " + std::to_string(values->size()) + " values");
    for (size_t i = 0; i < keys->size(); ++i) {
        const engine::Json& k = (*keys)[i];
        if (!k.is_string()) return fail("$._keys[" + std::to_string(i) + "]: expected a string");
        std::optional<std::string> value;
        const engine::Json& v = (*values)[i];
        if (v.is_string()) value = v.get<std::string>();
        else if (!v.is_null()) return fail("$._values[" + std::to_string(i) + "]: expected a string");
        result.Set(k.get<std::string>(), std::move(value));
    }
    out = std::move(result);
    return true;
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) {
    if (!data) {
        engine::Log::Error("save block '", name, "' registered without data");
        return;
    }
    mMandatory.Set(name, data);
}

void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) {
    if (!data) {
        engine::Log::Error("save block '", name, "' registered without data");
        return;
    }
    mOptional.Set(name, data);
}

void SaveGameManager::Scramble(std::vector<uint8_t>& data, const std::string& key) {
    Scramble(std::span<uint8_t>(data), key);
}

// XOR is its own inverse, so the same call with the same key scrambles and restores. An empty key
// leaves the data as it is.
void SaveGameManager::Scramble(std::span<uint8_t> data, const std::string& key) {
    if (key.empty()) return;
    // data[i] ^= key[i % n]. Eight key lengths are a whole number of 8-byte words: the data goes a word at a
    // time through the key repeated that far, the rest byte by byte.
    const size_t n = key.size();
    const auto* k = reinterpret_cast<const uint8_t*>(key.data());
    size_t done = 0;
    if (data.size() >= 8 * n) {
        std::vector<uint64_t> words(n);
        // The pattern is written byte by byte into the words, so the result does not depend on the
        // machine's byte order.
        auto* pattern = reinterpret_cast<uint8_t*>(words.data());
        for (size_t i = 0; i < 8 * n; ++i) pattern[i] = k[i % n];
        // With a 3-byte key a round covers 24 bytes. For 50 bytes of data, rounds start at 0 and
        // 24, and the last two bytes go through the loop below, whose key index can start at 0
        // because done (48) is a multiple of the key length.
        for (; done + 8 * n <= data.size(); done += 8 * n) {
            uint8_t* d = data.data() + done;
            for (size_t w = 0; w < n; ++w) {
                uint64_t v;
                std::memcpy(&v, d + 8 * w, 8);
                v ^= words[w];
                std::memcpy(d + 8 * w, &v, 8);
            }
        }
    }
    for (size_t i = done, j = 0; i < data.size(); ++i, j = j + 1 == n ? 0 : j + 1) data[i] ^= k[j];
}

// ---- saving ------------------------------------------------------------------------------------------------

bool SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    bool written = false;
    if (mandatory && SaveSet(mMandatory, mMandatoryState, MANDATORY_SAVE_NAME, hasBackup) == WriteResult::Written)
        written = true;
    if (optional && SaveSet(mOptional, mOptionalState, OPTIONAL_SAVE_NAME, hasBackup) == WriteResult::Written)
        written = true;
    return written;
}

SaveGameManager::WriteResult SaveGameManager::SaveSet(SaveGameDictionary& set, SetState& state,
                                                      const std::string& fileName, bool hasBackup) {
    // Every block is asked, no early stop.
    bool changed = false;
    for (auto& e : set.Entries())
        if (ISaveData* d = e.Live(); d && d->DataChanged()) changed = true;
    if (!changed) return WriteResult::NotNeeded;
    // After a skipped load the blocks hold defaults, and writing them would replace a file that
    // was never read. The change flags stay set.
    if (state.loadSkipped) {
        engine::Log::Error("save '", fileName, "' not written: it was never loaded (no device id or data folder)");
        return WriteResult::Failed;
    }

    // Each block's text goes into the set's record once and comes back out as what it last stored: no copies.
    LoadGameDictionary dictionary;
    constexpr size_t kNotHeld = static_cast<size_t>(-1);
    std::vector<size_t> slot(set.Entries().size(), kNotHeld);
    // One block that throws stops the whole set, so the file on disk stays as it was instead of
    // losing that block's data.
    try {
        for (size_t i = 0; i < set.Entries().size(); ++i) {
            auto& e = set.Entries()[i];
            if (ISaveData* d = e.Live()) {
                dictionary.Set(e.key, d->GetDataText());
                slot[i] = dictionary.Count() - 1;
            } else if (e.lastText) {
                // The block is gone: keep what it last stored.
                dictionary.Set(e.key, *e.lastText);
                slot[i] = dictionary.Count() - 1;
            }
        }
    } catch (const std::exception& ex) {
        engine::Log::Error("save '", fileName, "' not written: a block failed to give its data: ", ex.what());
        return WriteResult::Failed;
    } catch (...) {
        engine::Log::Error("save '", fileName, "' not written: a block failed to give its data");
        return WriteResult::Failed;
    }
    if (dictionary.Count() == 0) return WriteResult::NotNeeded;

    std::string text = dictionary.ToJsonText();
    // A main file found damaged is never moved over the backup that was loaded instead.
    if (!WriteScrambled(fileName, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()),
                        hasBackup && state.mainTrusted))
        return WriteResult::Failed; // flags stay set: the next save retries
    // The main file now holds the set just written, so the next save may move it to the backup.
    state.mainTrusted = true;

    auto stored = dictionary.TakeEntries();
    for (size_t i = 0; i < set.Entries().size(); ++i) {
        auto& e = set.Entries()[i];
        if (ISaveData* d = e.Live()) {
            d->SetDataChanged(false);
            if (slot[i] != kNotHeld) e.lastText = std::move(stored[slot[i]].second);
            else e.lastText = std::string();
        }
    }
    return WriteResult::Written;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup) {
    return WriteScrambled(fileName, data, hasBackup);
}

// data is scrambled in place, so the caller's buffer no longer holds readable text afterwards.
// Folder and name are joined without a separator, which means the save path has to end in a slash.
// Exceptions become a log entry and false.
bool SaveGameManager::WriteScrambled(const std::string& fileName, std::span<uint8_t> data, bool hasBackup) {
    try {
        const std::string key = Utility::GetUDID();
        if (key.empty()) {
            engine::Log::Error("save '", fileName, "' skipped: no device id");
            return false;
        }
        const std::string folder = Utility::GetSavePath();
        if (folder.empty()) {
            engine::Log::Error("save '", fileName, "' skipped: no data folder");
            return false;
        }
        SaveFile::EnsureFolder(folder);
        Scramble(data, key);
        SaveFile::WriteAtomic(folder + fileName, data, hasBackup ? folder + "_" + fileName : std::string());
        return true;
    } catch (const std::exception& ex) {
        engine::Log::Error("save '", fileName, "' failed: ", ex.what());
    } catch (...) {
        engine::Log::Error("save '", fileName, "' failed");
    }
    return false;
}

// ---- loading -----------------------------------------------------------------------------------------------

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data, bool /*hasBackup*/) {
    try {
        const std::string key = Utility::GetUDID();
        if (key.empty()) {
            engine::Log::Error("load '", fileName, "' skipped: no device id");
            return false;
        }
        const std::string folder = Utility::GetSavePath();
        if (folder.empty()) {
            engine::Log::Error("load '", fileName, "' skipped: no data folder");
            return false;
        }
        std::string path = folder + fileName;
        // Takes the main file, or the one with the "_" prefix when the main file does not exist.
        // The content is not judged here, unlike in LoadSet.
        if (!SaveFile::Exists(path)) {
            path = folder + "_" + fileName;
            if (!SaveFile::Exists(path)) return false;
        }
        data = SaveFile::ReadAll(path);
        Scramble(data, key);
        return true;
    } catch (const std::exception& ex) {
        engine::Log::Error("load '", fileName, "' failed: ", ex.what());
    } catch (...) {
        engine::Log::Error("load '", fileName, "' failed");
    }
    return false;
}

// ---- judging the copies of a set ------------------------------------------------------------------------

namespace {
// Best copy first. The index is used as the copy's role by CopyRole, and index 0 as the main file
// in LoadSet and HandBlock, so the order must stay.
const char* const kCopyPrefixes[] = {"", "_", "__"};

const char* CopyRole(size_t index) {
    switch (index) {
    case 0: return "the main file";
    case 1: return "the backup";
    default: return "the last-resort copy";
    }
}

// A block is readable when its text is a JSON object (every block is a record): anything else cannot be one.
bool BlockReadable(const std::string& text, std::string* why) {
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(text, json, &error, false)) {
        if (why) *why = "not JSON: " + engine::Log::Printable(error);
        return false;
    }
    if (!json.is_object()) {
        if (why) *why = std::string(engine::JsonTypeName(json)) + ", not a record";
        return false;
    }
    return true;
}

bool Opens(const std::vector<uint8_t>& scrambled, const std::string& id) {
    // Works on a copy of the bytes, since Scramble changes them in place and the caller may try
    // another id on the same file. With a wrong id the result would have to pass Parse by chance.
    std::vector<uint8_t> bytes = scrambled;
    SaveGameManager::Scramble(bytes, id);
    SaveGameManager::LoadGameDictionary dictionary;
    return SaveGameManager::LoadGameDictionary::Parse(std::string(bytes.begin(), bytes.end()), dictionary, nullptr);
}
} // namespace

std::vector<SaveGameManager::Copy> SaveGameManager::ReadCopies(const std::string& folder, const std::string& key,
                                                               const std::string& fileName) {
    std::vector<Copy> copies;
    // Adds one entry per prefix even for a file that is absent, which keeps index and role in
    // step.
    for (const char* prefix : kCopyPrefixes) {
        Copy c;
        c.name = prefix + fileName;
        c.path = folder + c.name;
        c.exists = SaveFile::Exists(c.path);
        if (c.exists) {
            try {
                std::vector<uint8_t> bytes = SaveFile::ReadAll(c.path);
                Scramble(bytes, key);
                std::string error;
                c.parsed = LoadGameDictionary::Parse(std::string(bytes.begin(), bytes.end()), c.dictionary, &error);
                if (!c.parsed) c.problem = "is not a whole save set (" + engine::Log::Printable(error) + ")";
            } catch (const std::exception& ex) {
                c.problem = std::string("cannot be read (") + ex.what() + ")";
            }
        } else if (std::filesystem::is_directory(c.path)) {
            // Exists answers false for a folder; marking it as existing with a problem makes
            // LoadSet report it as damage rather than as a missing file.
            c.exists = true;
            c.problem = "is a folder, not a file";
        }
        copies.push_back(std::move(c));
    }
    return copies;
}

// A block can be readable in a copy that is damaged elsewhere, which is what lets HandBlock rescue
// single blocks. The verdict is remembered in copy.readable, so a text is parsed once here however
// often it is asked for. The pointer leads into the copy's dictionary and is good as long as that
// is.
const std::string* SaveGameManager::ReadableBlock(const Copy& copy, const std::string& key) {
    if (!copy.parsed) return nullptr;
    const std::optional<std::string>* stored = copy.dictionary.Find(key);
    if (!stored || !*stored || (*stored)->empty()) return nullptr;
    auto known = copy.readable.find(key);
    if (known == copy.readable.end()) known = copy.readable.emplace(key, BlockReadable(**stored, nullptr)).first;
    return known->second ? &**stored : nullptr;
}

// With blocks A and B, a main file that has lost B is damaged if the backup holds B readable. If
// no copy holds B, its absence alone is no damage: it may be a block the set has never stored.
void SaveGameManager::JudgeCopies(std::vector<Copy>& copies, const std::vector<std::string>& keys) {
    // The blocks the set must hold: every registered one that some copy holds readable.
    std::vector<std::string> expected;
    for (const std::string& k : keys)
        for (const Copy& c : copies)
            if (ReadableBlock(c, k)) {
                expected.push_back(k);
                break;
            }
    for (Copy& c : copies) {
        if (!c.parsed) continue;
        std::vector<std::string> problems;
        bool lacksOne = false;
        for (const std::string& k : keys) {
            const std::optional<std::string>* stored = c.dictionary.Find(k);
            const bool held = stored && *stored && !(*stored)->empty();
            std::string why;
            if (held && !ReadableBlock(c, k) && !BlockReadable(**stored, &why))
                problems.push_back("block '" + k + "' is " + why);
            else if (!held && std::find(expected.begin(), expected.end(), k) != expected.end())
                problems.push_back("block '" + k + "' is missing");
            if (!held) lacksOne = true;
        }
        // A key we do not know where one of ours is missing: most likely that key's name was damaged.
        if (lacksOne && problems.empty())
            for (const auto& [k, v] : c.dictionary.Entries())
                if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
                    problems.push_back("it holds an unknown block '" + engine::Log::Printable(k, 60) +
                                       "' where one of ours is missing");
                    break;
                }
        if (problems.empty()) continue;
        c.problem = "is damaged: ";
        for (size_t i = 0; i < problems.size(); ++i) c.problem += (i ? "; " : "") + problems[i];
    }
}

// keptAs remembers the outcome, so a copy is set aside once although LoadSet and several blocks
// may ask for it. A failure is turned into text for the log and does not stop the load.
std::string SaveGameManager::KeepAside(Copy& copy) {
    if (!copy.keptAs.empty()) return copy.keptAs;
    if (!SaveFile::Exists(copy.path)) return copy.keptAs = "'" + copy.path + "' (a folder, left where it is)";
    try {
        copy.keptAs = "'" + SaveFile::KeepAside(copy.path) + "'";
    } catch (const std::exception& ex) {
        copy.keptAs = std::string("nowhere (") + ex.what() + ")";
    }
    return copy.keptAs;
}

bool SaveGameManager::FilesOpenWith(const std::string& folder, const std::string& fileName, const std::string& id) {
    if (id.empty()) return false;
    for (const char* prefix : kCopyPrefixes) {
        const std::string path = folder + prefix + fileName;
        // A copy that cannot be read is passed over, since another may still open.
        try {
            if (SaveFile::Exists(path) && Opens(SaveFile::ReadAll(path), id)) return true;
        } catch (const std::exception&) {
        }
    }
    return false;
}

std::string SaveGameManager::RecoverDeviceId(const std::string& folder, const std::string& fileName,
                                             const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    // A set written by this game begins with its keys in registry order.
    std::string known = R"({"_keys":[)";
    for (size_t i = 0; i < keys.size(); ++i) known += (i ? "," : "") + engine::DumpJson(engine::Json(keys[i]));
    // SaveSet stores strings, never null, so the first value opens with a quote.
    known += R"(],"_values":[")";
    for (const char* prefix : kCopyPrefixes) {
        const std::string path = folder + prefix + fileName;
        std::vector<uint8_t> bytes;
        try {
            if (!SaveFile::Exists(path)) continue;
            bytes = SaveFile::ReadAll(path);
        } catch (const std::exception&) {
            continue;
        }
        // XORing a file with the text it is known to start with leaves the repeated id. A stream
        // of "abcabcab" has no period of 1 or 2, and at 3 each letter equals the one three before
        // it, so "abc" is tried. Lengths near the end of the stream have little or nothing left to
        // compare, so IsPlausible and Opens make the decision.
        const size_t n = std::min(bytes.size(), known.size());
        std::string stream(n, '\0');
        for (size_t i = 0; i < n; ++i) stream[i] = static_cast<char>(bytes[i] ^ static_cast<uint8_t>(known[i]));
        // The key repeats: its length is the shortest period of the stream that opens the file.
        for (size_t length = 1; length <= n; ++length) {
            bool periodic = true;
            for (size_t i = length; i < n && periodic; ++i) periodic = stream[i] == stream[i - length];
            if (!periodic) continue;
            const std::string id = stream.substr(0, length);
            if (engine::DeviceId::IsPlausible(id) && Opens(bytes, id)) return id;
        }
    }
    return {};
}

// ---- loading ------------------------------------------------------------------------------------------------

void SaveGameManager::HandBlock(SaveGameDictionary::Entry& e, size_t chosen, std::vector<Copy>& copies,
                                SetState& state, const std::string& fileName) {
    ISaveData* d = e.Live();
    // The texts to try, best first: the chosen copy's, then the other copies' in order.
    std::vector<size_t> order;
    if (chosen < copies.size() && ReadableBlock(copies[chosen], e.key)) order.push_back(chosen);
    for (size_t i = 0; i < copies.size(); ++i)
        if (i != chosen && ReadableBlock(copies[i], e.key)) order.push_back(i);
    // lastText is set even when the block is already gone, so that SaveSet can carry the stored
    // text into the next file instead of dropping it.
    const std::string first = order.empty() ? std::string() : *ReadableBlock(copies[order.front()], e.key);
    e.lastText = first.empty() ? std::nullopt : std::optional<std::string>(first);
    if (!d) return;

    std::string rejected;
    for (size_t at : order) {
        const std::string& text = *ReadableBlock(copies[at], e.key);
        try {
            d->SetData(text);
            e.lastText = text;
            if (!rejected.empty())
                engine::Log::Warning("save '", fileName, "': block '", e.key, "' ", rejected, "; loaded it from '",
                                     copies[at].name, "' instead");
            return;
        } catch (const std::exception& ex) {
            // Whatever the block could not take stays on disk for a later look.
            const std::string kept = KeepAside(copies[at]);
            // Index 0 is the main file. With mainTrusted off, the next save replaces it without
            // moving it over the backup.
            if (at == 0) state.mainTrusted = false;
            rejected += (rejected.empty() ? "" : "; ") + std::string("rejected its data in '") + copies[at].name +
                        "' (" + engine::Log::Printable(ex.what()) + "; kept as " + kept + ")";
        }
    }
    try {
        // Reached when no copy had a readable text or the block rejected them all; empty text
        // makes it build its defaults.
        d->SetData("");
        if (!rejected.empty())
            engine::Log::Error("save '", fileName, "': block '", e.key, "' ", rejected, "; it starts from its defaults");
    } catch (const std::exception& ex) {
        engine::Log::Error("save '", fileName, "': block '", e.key, "' ", rejected, rejected.empty() ? "" : "; ",
                           "cannot build its defaults: ", engine::Log::Printable(ex.what()));
    }
    // No stored text was accepted, so SaveSet has nothing to carry forward if this block goes away
    // before it is saved.
    e.lastText.reset();
}

void SaveGameManager::LoadSet(SaveGameDictionary& set, SetState& state, const std::string& fileName) {
    const std::string folder = Utility::GetSavePath();
    if (!folder.empty() && set.Count() > 0) {
        // Asked only if the device id's own copies disagree or are lost: the files here know their id.
        if (FrameworkPlatform* platform = FrameworkPlatform::Current()) {
            const std::vector<std::string> keys = set.Keys();
            // Has to be set before GetUDID is called below, which may need the checks to settle
            // the id. The lambdas hold their own copies of folder, name and keys, so they do not
            // depend on the locals of this call.
            platform->SetDeviceIdCheck({
                [folder, fileName](const std::string& id) { return FilesOpenWith(folder, fileName, id); },
                [folder, fileName, keys] { return RecoverDeviceId(folder, fileName, keys); },
            });
        }
    }
    const std::string key = Utility::GetUDID();
    std::vector<Copy> copies;
    if (key.empty() || folder.empty()) {
        engine::Log::Error("load '", fileName, "' skipped: ", key.empty() ? "no device id" : "no data folder",
                           "; the blocks start from defaults and the file is left alone");
        // SaveSet refuses to write while this is set, so defaults cannot replace a file that was
        // not read. copies stays empty, and HandBlock then finds nothing to try and gives
        // defaults.
        state.loadSkipped = true;
    } else {
        state.loadSkipped = false;
        copies = ReadCopies(folder, key, fileName);
        JudgeCopies(copies, set.Keys());
    }
    state.mainTrusted = true;

    // copies.size() stands for no whole copy. If the main file is damaged and the backup is whole,
    // chosen becomes 1, and the loop further down keeps index 0 aside and clears mainTrusted. If
    // the main file is merely absent, it is skipped there and mainTrusted stays true.
    size_t chosen = copies.size();
    for (size_t i = 0; i < copies.size(); ++i)
        if (copies[i].parsed && copies[i].problem.empty()) {
            chosen = i;
            break;
        }
    const bool anyExists = std::any_of(copies.begin(), copies.end(), [](const Copy& c) { return c.exists; });
    // Every copy before the one loaded (all of them when none is whole) is damaged: kept aside.
    std::string damage, kept;
    for (size_t i = 0; i < copies.size() && i < chosen; ++i) {
        if (!copies[i].exists) continue;
        if (i == 0) state.mainTrusted = false;
        damage += (damage.empty() ? "" : "; ") + std::string(CopyRole(i)) + " '" + copies[i].name + "' " + copies[i].problem;
        kept += (kept.empty() ? "" : ", ") + KeepAside(copies[i]);
    }

    if (set.Count() > 0 && !copies.empty()) {
        if (chosen < copies.size() && chosen > 0) {
            engine::Log::Warning("save '", fileName, "': loaded ", CopyRole(chosen), " '", copies[chosen].name,
                                 "' because ", damage.empty() ? "the main file is missing" : damage,
                                 kept.empty() ? "" : "; kept aside as " + kept);
        } else if (chosen == copies.size() && anyExists) {
            std::string taken;
            // Names the copy HandBlock will try first for each block, since without a chosen copy
            // it goes through them in this same order.
            for (const auto& e : set.Entries())
                for (const Copy& c : copies)
                    if (ReadableBlock(c, e.key)) {
                        taken += (taken.empty() ? "" : ", ") + e.key + " from '" + c.name + "'";
                        break;
                    }
            if (taken.empty())
                engine::Log::Error("starting a new game: no readable save in ", folder, " (", damage, "); kept aside as ", kept);
            else
                engine::Log::Warning("save '", fileName, "': no copy holds the whole set (", damage, "); loaded ", taken,
                                     ", the other blocks start from defaults; kept aside as ", kept);
        } else if (!anyExists) {
            engine::Log::Info("starting a new game: no save in ", folder);
        }
    }

    for (auto& e : set.Entries()) HandBlock(e, chosen, copies, state, fileName);
}

// The requested sets are both loaded before a block is notified, so OnAllDataLoaded in a mandatory
// block can count on the optional blocks having been handed their data when both were asked for. A
// std::exception thrown there is logged and the remaining blocks are still notified.
void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    if (mandatory) LoadSet(mMandatory, mMandatoryState, MANDATORY_SAVE_NAME);
    if (optional) LoadSet(mOptional, mOptionalState, OPTIONAL_SAVE_NAME);
    if (!notification) return;
    auto notify = [](SaveGameDictionary& set) {
        for (auto& e : set.Entries()) {
            ISaveData* d = e.Live();
            if (!d) continue;
            try {
                d->OnAllDataLoaded();
            } catch (const std::exception& ex) {
                engine::Log::Error("save block '", e.key, "' failed after loading: ", ex.what());
            }
        }
    };
    if (mandatory) notify(mMandatory);
    if (optional) notify(mOptional);
}

} // namespace KFramework
