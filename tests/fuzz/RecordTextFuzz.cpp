// The player record's saved text: any bytes give a record (never an exception), and that record, written and
// read again, needs no repair and writes the same text (what a save keeps is what the next start reads).
#include "data/record/SaveGameData.h"
#include "engine/data/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const SaveGameData::Limits limits{.partCount = 200, .bigBossCount = 3, .offerMainCount = 8};
    std::vector<std::string> warnings;
    const SaveGameData record = SaveGameData::FromSavedText(fuzz::Text(data, size), limits, warnings);
    const std::string written = engine::ToJsonText(record);
    std::vector<std::string> again;
    const SaveGameData back = SaveGameData::FromSavedText(written, limits, again);
    if (!again.empty()) fuzz::Fail("a record the game wrote needed repair when read back", again.front() + "\n" + written);
    if (engine::ToJsonText(back) != written) fuzz::Fail("a record read back writes different text", written);
    return 0;
}
