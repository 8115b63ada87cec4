// The spreadsheet import: splitting lines and grids never fails, and rows become records of a table (the first
// byte picks it) or a SheetImportError naming the row, the column and the cell; nothing else is thrown.
#include "data/tables/ReadSheet.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableTypes.h"

namespace {

template <class T> constexpr bool kHasRecords = requires(T& t) { t.records; };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const size_t kind = fuzz::Choose(data, size, std::tuple_size_v<fuzz::TableTypes>);
    const std::string text = fuzz::Text(data, size);
    (void)ReadSheet::SmartSplit(text);
    (void)ReadSheet::SplitCsvLine(text);
    const SheetRows rows = ReadSheet::ParseTable(text);
    fuzz::WithTableType(kind, [&]<class T>(T*) {
        if constexpr (kHasRecords<T>) {
            using Record = typename decltype(T::records)::value_type;
            try {
                (void)ReadSheet::RecordsFromRows<Record>(rows);
            } catch (const SheetImportError&) {
            }
        }
    });
    return 0;
}
