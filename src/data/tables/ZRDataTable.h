#pragma once
// Base of every tuning table: an ordered list of records of one type, found by the key field the asset names
// (`primaryKeyName`), plus the content-tool hooks that refill the list from the table's spreadsheet tab.
//
// Lookups hand out pointers into `records`: the table owns its records and the game never copies them.
// GetRecord / GetRecordIndex scan from the start (the first equal key wins); GetRecords bisects, so it needs
// `records` sorted by the key, and returns the whole run of equal keys around the bisection hit (the ones
// before the hit first, nearest first, then the hit and the ones after it).
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/tables/ISheetFunc.h"
#include "data/tables/ReadSheet.h"
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"

// The searched value and the key field cannot be compared (different kinds).
class TableKeyCastError : public std::invalid_argument {
public:
    explicit TableKeyCastError(const std::string& what) : std::invalid_argument(what) {}
};

// A comparison failed inside the bisection; the original error is nested.
class TableCompareError : public std::logic_error {
public:
    TableCompareError() : std::logic_error("Comparing threw an exception.") {}
};

namespace TableKey {

// The shared spreadsheet of the tables and the tab a new table points at until its asset says otherwise.
inline constexpr const char* DefaultSheetId = "1kFightTuningTablesSharedSheetK0000000000000";
inline constexpr const char* DefaultGridId = "0";

template <class V> using Plain = std::remove_cvref_t<std::decay_t<V>>;

template <class V>
constexpr bool IsStringLike = std::is_same_v<Plain<V>, std::string> || std::is_same_v<Plain<V>, std::string_view> ||
                              std::is_same_v<Plain<V>, const char*> || std::is_same_v<Plain<V>, char*>;

// -1, 0 or 1; throws TableKeyCastError when the two cannot be compared.
template <class F, class V> int Compare(const F& key, const V& value, const char* fieldName) {
    using PF = Plain<F>;
    using PV = Plain<V>;
    if constexpr (IsStringLike<PF> && IsStringLike<PV>) {
        int c = std::string_view(key).compare(std::string_view(value));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if constexpr (std::is_enum_v<PF> || std::is_enum_v<PV>) {
        if constexpr (std::is_same_v<PF, PV>) {
            auto a = static_cast<std::underlying_type_t<PF>>(key);
            auto b = static_cast<std::underlying_type_t<PV>>(value);
            return a < b ? -1 : (a > b ? 1 : 0);
        } else {
            throw TableKeyCastError(std::string("key field '") + fieldName + "' cannot be compared with the searched value");
        }
    } else if constexpr (std::is_same_v<PF, bool> || std::is_same_v<PV, bool>) {
        if constexpr (std::is_same_v<PF, PV>) return key == value ? 0 : (key ? 1 : -1);
        else throw TableKeyCastError(std::string("key field '") + fieldName + "' cannot be compared with the searched value");
    } else if constexpr (std::is_integral_v<PF> && std::is_integral_v<PV>) {
        auto a = static_cast<int64_t>(key);
        auto b = static_cast<int64_t>(value);
        return a < b ? -1 : (a > b ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<PF> && std::is_floating_point_v<PV>) {
        auto a = static_cast<double>(key);
        auto b = static_cast<double>(value);
        return a < b ? -1 : (a > b ? 1 : 0);
    } else {
        throw TableKeyCastError(std::string("key field '") + fieldName + "' cannot be compared with the searched value");
    }
}

} // namespace TableKey

template <class T> class ZRDataTable : public ISheetFunc {
public:
    using Record = T;

    std::string sheetId = TableKey::DefaultSheetId;
    std::string gridId = TableKey::DefaultGridId;
    std::vector<T> records;
    std::string primaryKeyName;
    // Index of the key field among T's fields, found on the first search that needs it (not saved).
    mutable std::optional<size_t> primaryKeyInfo;

    ZRDataTable() = default;
    ZRDataTable(const ZRDataTable&) = default;
    ZRDataTable& operator=(const ZRDataTable&) = default;
    ~ZRDataTable() override = default;

    // First record whose key equals the value, or null.
    template <class V> T* GetRecord(const V& value) {
        int i = GetRecordIndex(value);
        return i < 0 ? nullptr : &records[static_cast<size_t>(i)];
    }
    template <class V> const T* GetRecord(const V& value) const {
        int i = GetRecordIndex(value);
        return i < 0 ? nullptr : &records[static_cast<size_t>(i)];
    }

    // Index of that record, or -1.
    template <class V> int GetRecordIndex(const V& value) const {
        const size_t key = KeyIndex();
        for (size_t i = 0; i < records.size(); ++i)
            if (CompareKey(records[i], key, value) == 0) return static_cast<int>(i);
        return -1;
    }

    // Every record of the run of equal keys found by bisection, or nullopt when the bisection finds none.
    template <class V> std::optional<std::vector<T*>> GetRecords(const V& value) {
        const size_t key = KeyIndex();
        auto compare = [&](size_t i) {
            try {
                return CompareKey(records[i], key, value);
            } catch (...) {
                std::throw_with_nested(TableCompareError());
            }
        };
        int64_t lo = 0, hi = static_cast<int64_t>(records.size()) - 1, hit = -1;
        while (hi >= lo) {
            int64_t mid = lo + (hi - lo) / 2;
            int c = compare(static_cast<size_t>(mid));
            if (c == 0) {
                hit = mid;
                break;
            }
            if (c > 0) hi = mid - 1;
            else lo = mid + 1;
        }
        if (hit < 0) return std::nullopt;
        std::vector<T*> out;
        for (int64_t i = hit - 1; i >= 0 && CompareKey(records[static_cast<size_t>(i)], key, value) == 0; --i)
            out.push_back(&records[static_cast<size_t>(i)]);
        for (size_t i = static_cast<size_t>(hit); i < records.size() && CompareKey(records[i], key, value) == 0; ++i)
            out.push_back(&records[i]);
        return out;
    }

    // Refills the records from the table's tab (content tool); on failure the old records stay.
    void Sync() override {
        ReadSheet::FillData<T>(sheetId, gridId, [this](std::vector<T> rows) {
            records.clear();
            for (auto& r : rows) records.push_back(std::move(r));
            MarkChanged();
        });
    }
    void OpenSheet() override { ReadSheet::OpenUrl(sheetId, gridId); }

    // Set when a tool changed the records, so the tool writes the asset back.
    bool Changed() const { return mChanged; }
    void MarkChanged() { mChanged = true; }

    KF_FIELDS(ZRDataTable, sheetId, gridId, records, primaryKeyName)

private:
    size_t KeyIndex() const {
        if (primaryKeyInfo) return *primaryKeyInfo;
        size_t index = 0;
        bool found = false;
        std::apply(
            [&](const auto&... field) {
                size_t i = 0;
                ((found = found || (primaryKeyName == field.name ? (index = i, true) : false), ++i), ...);
            },
            T::Fields());
        if (!found)
            throw engine::NullReferenceError("table key field '" + primaryKeyName + "' is not a field of its records");
        primaryKeyInfo = index;
        return index;
    }

    template <class V> static int CompareKey(const T& record, size_t keyIndex, const V& value) {
        int result = 0;
        bool done = false;
        std::apply(
            [&](const auto&... field) {
                size_t i = 0;
                (([&] {
                     if (!done && i == keyIndex) {
                         result = TableKey::Compare(record.*(field.member), value, field.name);
                         done = true;
                     }
                     ++i;
                 }()),
                 ...);
            },
            T::Fields());
        return result;
    }

    bool mChanged = false;
};
