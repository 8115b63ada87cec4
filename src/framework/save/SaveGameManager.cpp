#include "framework/save/SaveGameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/save/SaveFile.h"
#include "framework/time/DateTime.h"
#include "framework/util/Utility.h"

namespace KFramework {

// ---- registries --------------------------------------------------------------------------------------------

ISaveData* SaveGameManager::SaveGameDictionary::Entry::Live() const {
    if (!data) return nullptr;
    if (!hasOwner) return data;
    auto o = owner.lock();
    return (o && !o->IsDestroyed()) ? data : nullptr;
}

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

void SaveGameManager::LoadGameDictionary::Set(const std::string& key, std::optional<std::string> value) {
    for (auto& [k, v] : mEntries)
        if (k == key) {
            v = std::move(value);
            return;
        }
    mEntries.emplace_back(key, std::move(value));
}

const std::optional<std::string>* SaveGameManager::LoadGameDictionary::Find(const std::string& key) const {
    for (const auto& [k, v] : mEntries)
        if (k == key) return &v;
    return nullptr;
}

std::string SaveGameManager::LoadGameDictionary::ToJsonText() const {
    std::string text;
    engine::WriteJsonTextKeyValues(text, mEntries);
    return text;
}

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
    if (keys == root.end() || values == root.end()) {
        out = std::move(result);
        return true;
    }
    if (!keys->is_array()) return fail("$._keys: expected an array");
    if (!values->is_array()) return fail("$._values: expected an array");
    for (size_t i = 0; i < keys->size(); ++i) {
        const engine::Json& k = (*keys)[i];
        if (!k.is_string()) return fail("$._keys[" + std::to_string(i) + "]: expected a string");
        std::optional<std::string> value;
        if (i < values->size()) {
            const engine::Json& v = (*values)[i];
            if (v.is_string()) value = v.get<std::string>();
            else if (!v.is_null()) return fail("$._values[" + std::to_string(i) + "]: expected a string");
        }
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
    if (key.empty()) return;
    // data[i] ^= key[i % n], a key's length at a time so the compiler can do it in wide steps.
    const size_t n = key.size();
    const auto* k = reinterpret_cast<const uint8_t*>(key.data());
    for (size_t start = 0; start < data.size(); start += n) {
        uint8_t* d = data.data() + start;
        const size_t len = std::min(n, data.size() - start);
        for (size_t i = 0; i < len; ++i) d[i] ^= k[i];
    }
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
    if (state.loadSkipped) {
        engine::Log::Error("save '", fileName, "' not written: it was never loaded (no device id or data folder)");
        return WriteResult::Failed;
    }

    LoadGameDictionary dictionary;
    std::vector<std::string> texts(set.Entries().size());
    try {
        for (size_t i = 0; i < set.Entries().size(); ++i) {
            auto& e = set.Entries()[i];
            if (ISaveData* d = e.Live()) {
                texts[i] = d->GetDataText();
                dictionary.Set(e.key, texts[i]);
            } else if (e.lastText) {
                // The block is gone: keep what it last stored.
                texts[i] = *e.lastText;
                dictionary.Set(e.key, texts[i]);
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

    const std::string text = dictionary.ToJsonText();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!SaveToFile(fileName, bytes, hasBackup)) return WriteResult::Failed; // flags stay set: the next save retries

    for (size_t i = 0; i < set.Entries().size(); ++i) {
        auto& e = set.Entries()[i];
        if (ISaveData* d = e.Live()) {
            d->SetDataChanged(false);
            e.lastText = texts[i];
        }
    }
    return WriteResult::Written;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup) {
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

void SaveGameManager::KeepAside(const std::string& path, const std::string& reason) {
    try {
        const std::string copy = SaveFile::KeepAside(path, DateTime::UtcNow().ToIsoString());
        engine::Log::Error("save file '", path, "' cannot be read (", reason, "); kept aside as '", copy, "'");
    } catch (const std::exception& ex) {
        engine::Log::Error("save file '", path, "' cannot be read (", reason, ") nor kept aside: ", ex.what());
    }
}

bool SaveGameManager::ReadDictionary(const std::string& folder, const std::string& key, const std::string& fileName,
                                     LoadGameDictionary& out, std::string& readPath) {
    for (const std::string& name : {fileName, "_" + fileName, "__" + fileName}) {
        const std::string path = folder + name;
        if (!SaveFile::Exists(path)) continue;
        std::string reason;
        try {
            std::vector<uint8_t> bytes = SaveFile::ReadAll(path);
            Scramble(bytes, key);
            const std::string text(bytes.begin(), bytes.end());
            if (LoadGameDictionary::Parse(text, out, &reason)) {
                readPath = path;
                return true;
            }
        } catch (const std::exception& ex) {
            reason = ex.what();
        }
        KeepAside(path, reason);
    }
    return false;
}

void SaveGameManager::LoadSet(SaveGameDictionary& set, SetState& state, const std::string& fileName) {
    LoadGameDictionary dictionary;
    std::string readPath;
    const std::string key = Utility::GetUDID();
    const std::string folder = Utility::GetSavePath();
    if (key.empty() || folder.empty()) {
        engine::Log::Error("load '", fileName, "' skipped: ", key.empty() ? "no device id" : "no data folder",
                           "; the blocks start from defaults and the file is left alone");
        state.loadSkipped = true;
    } else {
        state.loadSkipped = false;
        ReadDictionary(folder, key, fileName, dictionary, readPath);
    }

    bool keptAside = false;
    for (auto& e : set.Entries()) {
        const std::optional<std::string>* stored = dictionary.Find(e.key);
        const std::string text = (stored && *stored) ? **stored : std::string();
        e.lastText = text.empty() ? std::nullopt : std::optional<std::string>(text);
        ISaveData* d = e.Live();
        if (!d) continue;
        try {
            d->SetData(text);
        } catch (const std::exception& ex) {
            engine::Log::Error("save block '", e.key, "' cannot take its stored data: ", ex.what());
            // The block starts from defaults; the file it came from is kept so nothing is lost.
            if (!keptAside && !readPath.empty()) {
                KeepAside(readPath, "block '" + e.key + "' rejected its data");
                keptAside = true;
            }
            try {
                d->SetData("");
            } catch (const std::exception& again) {
                engine::Log::Error("save block '", e.key, "' cannot build its defaults: ", again.what());
            }
        }
    }
}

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
