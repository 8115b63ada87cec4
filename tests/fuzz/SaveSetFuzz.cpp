// A save-set file as it lies on disk (scrambled with the device id). Any bytes: the set either reads or is
// refused with a reason; one that reads writes back to a set that reads the same; the record block inside
// reads as a record; finding the device id from the file never fails hard.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/record/SaveGameData.h"
#include "framework/save/SaveGameManager.h"
#include "tests/fuzz/FuzzSupport.h"

using KFramework::SaveGameManager;

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kfight-fuzz-saveset-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fuzz::Fail("cannot make a temporary folder");
        return pattern + "/";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<uint8_t> bytes(data, data + size);
    SaveGameManager::Scramble(bytes, fuzz::kDeviceId);
    const std::string text(bytes.begin(), bytes.end());

    SaveGameManager::LoadGameDictionary set;
    std::string error;
    if (SaveGameManager::LoadGameDictionary::Parse(text, set, &error)) {
        const std::string written = set.ToJsonText();
        SaveGameManager::LoadGameDictionary back;
        if (!SaveGameManager::LoadGameDictionary::Parse(written, back, &error))
            fuzz::Fail("a set the game wrote does not read back", error);
        if (back.Entries() != set.Entries()) fuzz::Fail("a set read back holds other blocks", written);
        if (const auto* record = set.Find("SaveGameData"); record && *record) {
            std::vector<std::string> warnings;
            (void)SaveGameData::FromSavedText(**record, {}, warnings);
        }
    } else if (error.empty()) {
        fuzz::Fail("a set was refused without a reason");
    }

    const std::string name = SaveGameManager::MANDATORY_SAVE_NAME;
    {
        std::ofstream out(Folder() + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)SaveGameManager::FilesOpenWith(Folder(), name, fuzz::kDeviceId);
    const std::string recovered = SaveGameManager::RecoverDeviceId(Folder(), name, {"SaveGameData", "remote_config"});
    if (!recovered.empty() && !SaveGameManager::FilesOpenWith(Folder(), name, recovered))
        fuzz::Fail("the id recovered from a file does not open it", recovered);
    return 0;
}
