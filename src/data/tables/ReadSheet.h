#pragma once
// The spreadsheet import: a table's tab is downloaded as CSV, split into rows, and each data row becomes one
// record by matching the column headers (row 0) to the record's field names. Row 1 holds notes; data rows
// start at row 2 and end at the first row whose first cell is empty.
//
// The CSV path (SplitCsvGrid / RecordsFromRows) works on text alone; the download is behind ISheetService,
// whose address host is a setting (empty: no request is made). Numbers and booleans parse the same on every
// machine, whatever its locale.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "data/tables/AssetRef.h"
#include "data/tables/ColorRGBA.h"
#include "data/tables/EnumNames.h"
#include "data/tables/ISheetService.h"
#include "data/tables/TextParse.h"
#include "engine/data/Json.h"

using SheetCell = std::optional<std::string>;          // nullopt: no cell there
using SheetGrid = std::vector<std::vector<SheetCell>>; // [column][line]
using SheetRows = std::vector<std::vector<SheetCell>>; // [line][column]

// A cell that does not convert to its field's type; the import stops and hands nothing back.
class SheetImportError : public std::runtime_error {
public:
    explicit SheetImportError(const std::string& what) : std::runtime_error(what) {}
};

namespace SheetDetail {

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};

std::string RemoveCarriageReturns(std::string_view s);
[[noreturn]] void Fail(const std::string& field, size_t row, const std::string& cell, const std::string& why);
void LogElementType(std::string_view typeName);

// Scalar text -> value; false when the text does not convert.
template <class V> bool ParseScalar(const std::string& text, V& out) {
    if constexpr (std::is_same_v<V, bool>) {
        auto v = TextParse::ParseBool(text);
        if (v) out = *v;
        return v.has_value();
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (NamedEnum<V>) {
            std::string_view t = TextParse::Trim(text);
            if (auto named = EnumFromName<V>(t)) {
                out = *named;
                return true;
            }
            // A number is also a value of the enum, as the spreadsheet tools write it.
            if (auto n = TextParse::ParseInt64(t)) {
                out = static_cast<V>(*n);
                return true;
            }
            return false;
        } else {
            return false;
        }
    } else if constexpr (std::is_integral_v<V>) {
        auto v = TextParse::ParseInt64(text);
        if (!v) return false;
        if constexpr (std::is_signed_v<V>) {
            if (*v < static_cast<int64_t>(std::numeric_limits<V>::min()) || *v > static_cast<int64_t>(std::numeric_limits<V>::max()))
                return false;
        } else {
            if (*v < 0 || static_cast<uint64_t>(*v) > static_cast<uint64_t>(std::numeric_limits<V>::max())) return false;
        }
        out = static_cast<V>(*v);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        auto v = TextParse::ParseDouble(text);
        if (v) out = static_cast<V>(*v);
        return v.has_value();
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = text;
        return true;
    } else {
        return false;
    }
}

// "(x,y)" or "(x,y,z)". A comma inside a cell always splits the cell (the quotes are gone by then), so a
// sheet writes vectors with ';' between the parts: "(1.5;2)".
template <class Vec> bool ParseVector(const std::string& text, Vec& out) {
    std::string s;
    for (char c : text)
        if (c != '(' && c != ')') s += c == ';' ? ',' : c;
    auto parts = TextParse::Split(s, ',');
    if (parts.size() < static_cast<size_t>(Vec::length())) return false;
    Vec v{};
    for (glm::length_t i = 0; i < Vec::length(); ++i) {
        auto f = TextParse::ParseFloat(parts[static_cast<size_t>(i)]);
        if (!f) return false;
        v[i] = *f;
    }
    out = v;
    return true;
}

// Sets one field from a non-empty cell (carriage returns already removed).
template <class F> void SetField(F& field, const std::string& cell, const std::string& name, size_t row) {
    if constexpr (IsStdVector<F>::value) {
        using E = typename F::value_type;
        if constexpr (IsAssetRef<E>::value) {
            return; // references to engine assets are wired in the tool, not by the sheet
        } else if constexpr (std::is_same_v<E, std::string>) {
            F result;
            for (auto& piece : TextParse::Split(cell, '\n'))
                if (!piece.empty()) result.push_back(piece);
            field = std::move(result);
        } else if constexpr (std::is_arithmetic_v<E> || std::is_enum_v<E>) {
            if constexpr (std::is_enum_v<E>) {
                if constexpr (NamedEnum<E>) LogElementType(EnumNames<E>::typeName);
            }
            F result;
            for (auto& piece : TextParse::Split(cell, '\n')) {
                E v{};
                if (!ParseScalar(piece, v)) Fail(name, row, cell, "an item does not convert");
                result.push_back(v);
            }
            field = std::move(result);
        } else {
            return; // lists of records are not read from a sheet
        }
    } else if constexpr (IsAssetRef<F>::value) {
        return;
    } else if constexpr (std::is_same_v<F, ColorRGBA>) {
        // The cell as it is: anything but an HTML colour text is transparent black.
        field = ColorRGBA::ParseHtml(cell).value_or(ColorRGBA{});
    } else if constexpr (engine::IsGlmVec<F>::value) {
        if (!ParseVector(cell, field)) Fail(name, row, cell, "expected a vector such as (1.5,2)");
    } else if constexpr (std::is_arithmetic_v<F> || std::is_enum_v<F> || std::is_same_v<F, std::string>) {
        if (!ParseScalar(cell, field)) {
            if constexpr (std::is_same_v<F, bool>) Fail(name, row, cell, "expected True or False");
            else if constexpr (std::is_enum_v<F>) Fail(name, row, cell, "not a value name of the enum");
            else if constexpr (std::is_integral_v<F>) Fail(name, row, cell, "expected a whole number");
            else Fail(name, row, cell, "expected a number");
        }
    } else {
        Fail(name, row, cell, "this field cannot be read from text");
    }
}

} // namespace SheetDetail

class ReadSheet {
public:
    // Seconds a download may take before it counts as failed.
    static constexpr double DownloadTimeoutSeconds = 30.0;

    // ---- settings (one set per run; ResetForTests forgets them) ----
    // Base address of the spreadsheet service, e.g. "https://sheets.example.com/". Unset, the running
    // engine's setting "endpoints.spreadsheet" is used; empty there too: no request is made.
    static void SetHost(const std::string& host);
    static std::string Host();
    // The network side; unset, the engine's HTTP client and URL opener (EngineSheetService).
    static void SetService(std::shared_ptr<ISheetService> service);
    static void ResetForTests();

    // Addresses; empty when the host is unset or an id holds characters that do not belong in one
    // (a sheet id is letters, digits, '-' and '_'; a tab id is digits).
    static std::string CsvUrl(const std::string& id, const std::string& gridId);
    static std::string EditUrl(const std::string& sheetId, const std::string& gridId);

    // ---- network ----
    // Downloads and parses the tab and calls calBack with the records; on a failed download or a cell that
    // does not convert the error is logged and calBack is not called.
    template <class T>
    static void FillData(const std::string& id, const std::string& gridId, const std::function<void(std::vector<T>)>& calBack) {
        GetTable(id, gridId, [&](const SheetRows& rows) {
            std::vector<T> records;
            try {
                records = RecordsFromRows<T>(rows);
            } catch (const SheetImportError& e) {
                LogImportError(id, gridId, e.what());
                return;
            }
            if (calBack) calBack(std::move(records));
        });
    }
    static void GetTable(const std::string& id, const std::string& gridId, const std::function<void(const SheetRows&)>& callBack);
    static void LoadWebClient(const std::string& id, const std::string& gridId, const std::function<void(const std::string&)>& callBack);
    static void LoadWebClient3(const std::string& url, const std::function<void(const std::string&)>& callBack);
    // Opens the tab's edit page in the system browser; false when no address or no browser.
    static bool OpenUrl(const std::string& sheetId, const std::string& gridId);

    // ---- CSV ----
    static std::vector<std::string> SmartSplit(std::string_view text);
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    static SheetGrid SplitCsvGrid(std::string_view text);
    static SheetRows GridToRows(const SheetGrid& grid);
    static SheetRows ParseTable(std::string_view text) { return GridToRows(SplitCsvGrid(text)); }

    // Records from rows; throws SheetImportError naming the row, the column and the cell.
    template <class T> static std::vector<T> RecordsFromRows(const SheetRows& rows) {
        std::vector<T> records;
        if (rows.empty()) return records;
        for (size_t r = 2; r < rows.size(); ++r) {
            if (rows[r].empty() || !rows[r][0] || rows[r][0]->empty()) break;
            records.emplace_back();
        }
        const auto& header = rows[0];
        for (size_t col = 0; col < header.size(); ++col) {
            if (!header[col] || header[col]->empty()) continue;
            const std::string name = SheetDetail::RemoveCarriageReturns(*header[col]);
            for (size_t k = 0; k < records.size(); ++k) {
                const auto& row = rows[k + 2];
                std::string cell = col < row.size() && row[col] ? SheetDetail::RemoveCarriageReturns(*row[col]) : std::string();
                if (cell.empty()) continue;
                engine::ForEachField(records[k], [&](const char* fieldName, auto& member) {
                    if (name == fieldName) SheetDetail::SetField(member, cell, name, k + 2);
                });
            }
        }
        return records;
    }
    template <class T> static std::vector<T> RecordsFromCsv(std::string_view text) { return RecordsFromRows<T>(ParseTable(text)); }

private:
    static void LogImportError(const std::string& id, const std::string& gridId, const std::string& what);
};
