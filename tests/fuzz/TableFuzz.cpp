// Every table asset (the first byte picks the table): any text is a table or an error naming the file and the
// JSON path; a table that reads writes back to text that reads again.
#include "data/tables/TableAssets.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const size_t kind = fuzz::Choose(data, size, std::tuple_size_v<fuzz::TableTypes>);
    engine::Json json;
    if (!engine::ParseJson(fuzz::Text(data, size), json)) return 0;
    fuzz::WithTableType(kind, [&]<class T>(T*) {
        std::string error;
        const auto table = TableAssets::FromJson<T>(json, "fuzz.json", &error);
        if (!table) {
            if (error.rfind("fuzz.json: ", 0) != 0) fuzz::Fail("a refused table does not name its file", error);
            return;
        }
        const std::string written = engine::ToJsonText(*table);
        engine::Json back;
        if (!engine::ParseJson(written, back, &error)) fuzz::Fail("a table the game wrote is not JSON", written);
        if (!TableAssets::FromJson<T>(back, "fuzz.json", &error)) fuzz::Fail("a table the game wrote does not read back", error);
    });
    return 0;
}
