/*
 * Gives the save tests a block whose data, failures and callbacks a test can steer and watch, plus
 * helpers for raw save files. A test edits the record, GetData turns it into Json, and SetData
 * fills it again from text while logging what arrived. The file helpers work on bytes directly, so
 * a test can prepare or inspect a file without going through the block.
 */
#pragma once
// Saved blocks for the save manager tests: a small record with a counter, a name and a map.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "framework/save/ISaveData.h"
#include "framework/save/SaveGameManager.h"

namespace kftest {

// The file name of the mandatory save.
inline const std::string Main = KFramework::SaveGameManager::MANDATORY_SAVE_NAME;

struct BlockRecord {
    int counter = 0;
    std::string name;
    std::map<std::string, int> items;
    KF_FIELDS(BlockRecord, counter, name, items)
};

class TestBlock : public KFramework::ISaveData {
public:
    explicit TestBlock(std::string key = "block") : mKey(std::move(key)) {}

    BlockRecord record;
    std::vector<std::string> received; // every SetData text, in order
    int allLoadedCalls = 0;
    bool throwInGetData = false;
    bool throwInSetData = false;
    std::string rejectText; // SetData throws for this text only

    // Sets the changed flag along with the value; writing to record directly leaves that flag
    // alone.
    void Change(int counter) {
        record.counter = counter;
        SetDataChanged(true);
    }

    engine::Json GetData() override {
        if (throwInGetData) throw std::runtime_error("record is being rebuilt");
        return engine::ToJson(record);
    }
    // The text is logged before the checks, so refused texts appear in received too, and a refusal
    // leaves record as it was. Empty text passes both checks and resets record to its defaults.
    void SetData(const std::string& data) override {
        received.push_back(data);
        if ((throwInSetData && !data.empty()) || (!rejectText.empty() && data == rejectText))
            throw std::runtime_error("record does not fit");
        record = BlockRecord{};
        if (!data.empty()) engine::FromJsonText(data, record);
    }
    void OnAllDataLoaded() override { ++allLoadedCalls; }
    void RegisterSaveData() override { KFramework::SaveGameManager::I().RegisterMandatoryData(mKey, this); }

private:
    std::string mKey;
};

// A block that lives on a scene object.
class BlockComponent : public engine::Component, public TestBlock {};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The key repeats over the text: with a 3-byte key, byte 4 uses key[1]. The key must not be empty,
// as its size is the divisor.
inline std::vector<uint8_t> Xor(const std::string& text, const std::string& key) {
    std::vector<uint8_t> out(text.begin(), text.end());
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    return out;
}

// XOR undoes itself, so the key given to Xor restores the text.
inline std::string Unxor(const std::vector<uint8_t>& bytes, const std::string& key) {
    std::string out(bytes.begin(), bytes.end());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

// With the error_code overload, a missing folder yields an empty list instead of an exception.
// Sorting is needed because directory order is unspecified.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kftest
