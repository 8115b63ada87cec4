/*
 * Turns saved text into a usable record in three stages: parse it, read each field leniently over
 * the defaults, then repair values that have the right type but break a rule or lie outside the
 * game's tables. Damage at any stage adds a warning and costs as little as possible, and even a
 * record started afresh goes through Repair. Reading must come first, because Repair checks values
 * against each other and against the limits. Clone gives a copy whose builds and unlock entries
 * can change independently.
 */
#include "data/record/SaveGameData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

using engine::Json;
using Warnings = std::vector<std::string>;

// Types with their own JSON reader are left out, as they must be read whole and not field by
// field.
template <class T> constexpr bool IsPlainRecord = engine::Reflected<T> && !engine::CustomJson<T>;
template <class T> struct RecordPointer : std::false_type {};
template <class T> struct RecordPointer<std::shared_ptr<T>> : std::bool_constant<IsPlainRecord<T>> {};
template <class T> constexpr bool IsRecord = IsPlainRecord<T> || RecordPointer<T>::value;

// Reads what can be read and keeps the default for the rest, so one damaged value costs only itself. The
// path is put into words only for a warning.
template <class T> void ReadLenient(const Json& j, T& out, const engine::JsonPath& path, Warnings& w) {
    // The leaf case: plain values and types with custom JSON are read in one go. The read goes
    // into a copy, so a failure partway cannot leave a half-changed value in out.
    if constexpr (engine::CustomJson<T> || !(engine::IsSharedPtr<T>::value || engine::IsVectorLike<T>::value ||
                                             engine::IsStdArray<T>::value || engine::Reflected<T>)) {
        engine::JsonReader r(path);
        T value = out;
        if (engine::ReadJson(j, value, r)) out = std::move(value);
        else w.push_back(engine::Log::Concat(r.ErrorText(), "; kept the default"));
    } else if constexpr (engine::IsSharedPtr<T>::value) {
        using E = typename T::element_type;
        if (j.is_null()) {
            w.push_back(engine::Log::Concat(path.Text(), ": no record; kept the default"));
            return;
        }
        // Reading into a copy leaves other holders of the old object untouched, while fields
        // absent from the JSON keep their present values.
        auto copy = out ? std::make_shared<E>(*out) : std::make_shared<E>();
        ReadLenient(j, *copy, path, w);
        out = std::move(copy);
    } else if constexpr (engine::IsVectorLike<T>::value) {
        if (!j.is_array()) {
            w.push_back(
                engine::Log::Concat(path.Text(), ": expected an array, got ", engine::JsonTypeName(j), "; kept the default"));
            return;
        }
        // A stored array replaces the list completely, so an empty one also clears a list whose
        // default has entries.
        T result;
        for (size_t i = 0; i < j.size(); ++i) {
            const engine::JsonPath itemPath = path.Index(i);
            using Item = typename T::value_type;
            Item item{};
            if constexpr (IsRecord<Item>) {
                // Records carry their own ids, so one that is not even an object is dropped.
                if (!j[i].is_object()) {
                    // Dropping closes the gap: an array of a record, the number 5 and another
                    // record gives a list of two.
                    w.push_back(engine::Log::Concat(itemPath.Text(), ": expected an object, got ", engine::JsonTypeName(j[i]),
                                                    "; dropped"));
                    continue;
                }
                if constexpr (engine::IsSharedPtr<Item>::value) item = std::make_shared<typename Item::element_type>();
                ReadLenient(j[i], item, itemPath, w);
            } else {
                // Plain values keep their place (a claim list is indexed by column), so a bad one takes the
                // type's default instead of being dropped.
                engine::JsonReader r(itemPath);
                if (!engine::ReadJson(j[i], item, r)) {
                    w.push_back(engine::Log::Concat(r.ErrorText(), "; took the default"));
                    // Set again because the failed read may have written part of the item.
                    item = typename T::value_type{};
                }
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
    } else if constexpr (engine::IsStdArray<T>::value) {
        if (!j.is_array()) {
            w.push_back(
                engine::Log::Concat(path.Text(), ": expected an array, got ", engine::JsonTypeName(j), "; kept the default"));
            return;
        }
        // The size is fixed, so a mismatch is only reported. With six slots and four stored items,
        // slots 0 to 3 are read and 4 and 5 keep their defaults.
        if (j.size() != out.size())
            w.push_back(engine::Log::Concat(path.Text(), ": expected ", out.size(), " items, got ", j.size(),
                                            "; missing items keep their defaults, extra items are ignored"));
        for (size_t i = 0; i < out.size() && i < j.size(); ++i)
            ReadLenient(j[i], out[i], path.Index(i), w);
    } else {
        if (!j.is_object()) {
            w.push_back(
                engine::Log::Concat(path.Text(), ": expected an object, got ", engine::JsonTypeName(j), "; kept the default"));
            return;
        }
        // The walk follows the record's fields, not the JSON's members: a missing member silently
        // keeps its default, and an unknown one is ignored.
        engine::JsonMemberFinder members(j);
        engine::ForEachField(out, [&](const char* name, auto& member) {
            if (const Json* value = members.Find(name)) ReadLenient(*value, member, path.Key(name), w);
        });
    }
}

// A negative partCount means the table size is unknown, so only the lower bound is tested. With
// partCount 40, ids 0 to 39 pass; with -1, 40 passes too.
bool PartIdInRange(int id, int partCount) { return id >= 0 && (partCount < 0 || id < partCount); }

// Repairs slot by slot, so one bad part id does not cost the player the rest of the build. The
// build is changed in place, and every holder of the pointer sees the repair.
void RepairBuild(std::shared_ptr<CharacterPartsSave>& build, const std::array<int, PartSlotCount>& defaults,
                 const char* name, int partCount, Warnings& w) {
    if (!build) {
        build = std::make_shared<CharacterPartsSave>(defaults, false, false);
        w.push_back(engine::Log::Concat("$.", name, ": no build; took the default"));
        return;
    }
    for (size_t slot = 0; slot < build->partsId.size(); ++slot) {
        const int id = build->partsId[slot];
        if (PartIdInRange(id, partCount)) continue;
        build->partsId[slot] = defaults[slot];
        w.push_back(engine::Log::Concat("$.", name, ".partsId[", slot, "]: part ", id,
                                        " is not in the part table; took ", defaults[slot]));
    }
}

// The two overloads let DropBadParts read partId alike from lists of records and lists of shared
// pointers; the pointer form needs a non-null pointer.
template <class R> const R& Deref(const R& r) { return r; }
template <class R> const R& Deref(const std::shared_ptr<R>& r) { return *r; }

template <class R> void DropBadParts(std::vector<R>& list, const char* name, int partCount, Warnings& w) {
    std::vector<R> kept;
    for (size_t i = 0; i < list.size(); ++i) {
        // Null entries go without a warning, and must go before Deref reads through the pointer.
        if constexpr (engine::IsSharedPtr<R>::value)
            if (!list[i]) continue;
        const int id = Deref(list[i]).partId;
        if (PartIdInRange(id, partCount)) {
            kept.push_back(list[i]);
            continue;
        }
        // The index in the warning is the position in the list before anything was dropped, so it
        // can be matched with the list as it was read.
        w.push_back(engine::Log::Concat("$.", name, "[", i, "]: part ", id, " is not in the part table; dropped"));
    }
    list = std::move(kept);
}

// Must agree with DefaultModeDifficult: this one replaces a single bad entry, that one fills a
// whole list.
GameDifficult DefaultDifficultyFor(size_t mode) {
    return mode == static_cast<size_t>(GameMode::STORY) ? GameDifficult::MEDIUM : GameDifficult::EASY;
}

} // namespace

// Each record allocates its own two builds, so changing one record's build never reaches another
// new record.
SaveGameData::SaveGameData()
    : currentCharacter(std::make_shared<CharacterPartsSave>(DefaultCharacterParts, false, false)),
      currentEnemy(std::make_shared<CharacterPartsSave>(DefaultEnemyParts, false, false)),
      ModeDifficult(DefaultModeDifficult()) {}

std::vector<GameDifficult> SaveGameData::DefaultModeDifficult() {
    std::vector<GameDifficult> list(GameModeCount, GameDifficult::EASY);
    list[static_cast<size_t>(GameMode::STORY)] = GameDifficult::MEDIUM;
    return list;
}

SaveGameData SaveGameData::Clone() const {
    // The memberwise copy still shares the builds and unlock entries with the original; the lines
    // below replace each non-null one with its own object. A new shared_ptr member would need the
    // same step.
    SaveGameData copy = *this;
    if (currentCharacter) copy.currentCharacter = std::make_shared<CharacterPartsSave>(*currentCharacter);
    if (currentEnemy) copy.currentEnemy = std::make_shared<CharacterPartsSave>(*currentEnemy);
    for (auto& unlock : copy.partsUnlock)
        if (unlock) unlock = std::make_shared<PartUnlockSave>(*unlock);
    return copy;
}

SaveGameData SaveGameData::FromSavedText(const std::string& text, const Limits& limits, Warnings& warnings) {
    Json json;
    std::string error;
    if (!engine::ParseJson(text, json, &error, false)) {
        warnings.push_back(engine::Log::Concat("the saved text is not JSON (", error, "); started a new record"));
        SaveGameData fresh;
        // The defaults are checked too, since the limits come from the caller's tables and a
        // default part may lie outside them.
        fresh.Repair(limits, warnings);
        return fresh;
    }
    return FromSavedJson(json, limits, warnings);
}

SaveGameData SaveGameData::FromSavedJson(const Json& json, const Limits& limits, Warnings& warnings) {
    SaveGameData data;
    if (!json.is_object()) {
        warnings.push_back(
            engine::Log::Concat("$: expected an object, got ", engine::JsonTypeName(json), "; started a new record"));
    } else {
        ReadLenient(json, data, engine::JsonPath("$"), warnings);
        // An old record without the list gets the new player's; one of another length keeps what it has.
        auto stored = json.find("ModeDifficult");
        // The raw JSON is asked because, after the lenient read, a missing list looks just like
        // one that held the defaults. A stored list of three gets MEDIUM for modes 3 and 4, and a
        // longer one is cut to five, both before Repair checks the length.
        if (stored == json.end() || !stored->is_array()) data.ModeDifficult = DefaultModeDifficult();
        else if (data.ModeDifficult.size() != static_cast<size_t>(GameModeCount))
            data.ModeDifficult.resize(GameModeCount, GameDifficult::MEDIUM);
    }
    data.Repair(limits, warnings);
    return data;
}

// Expects nothing of the record beyond its types: pointers may be null and enums may hold unknown
// numbers. A negative limit turns off the matching upper bound.
void SaveGameData::Repair(const Limits& limits, Warnings& w) {
    RepairBuild(currentCharacter, DefaultCharacterParts, "currentCharacter", limits.partCount, w);
    RepairBuild(currentEnemy, DefaultEnemyParts, "currentEnemy", limits.partCount, w);
    DropBadParts(partsUnlock, "partsUnlock", limits.partCount, w);
    DropBadParts(listPartStoryInfo, "listPartStoryInfo", limits.partCount, w);

    if (!IsValidGameMode(static_cast<int>(CurrentGameMode))) {
        w.push_back(engine::Log::Concat("$.CurrentGameMode: unknown mode ", static_cast<int>(CurrentGameMode),
                                        "; took VERSUS"));
        CurrentGameMode = GameMode::VERSUS;
    }
    // The length is settled before the entries are checked, so the loop below covers exactly one
    // entry per mode.
    if (ModeDifficult.size() != static_cast<size_t>(GameModeCount)) {
        w.push_back(engine::Log::Concat("$.ModeDifficult: ", ModeDifficult.size(), " entries; kept the first ",
                                        GameModeCount, ", new ones MEDIUM"));
        ModeDifficult.resize(GameModeCount, GameDifficult::MEDIUM);
    }
    for (size_t mode = 0; mode < ModeDifficult.size(); ++mode) {
        if (IsValidGameDifficult(static_cast<int>(ModeDifficult[mode]))) continue;
        w.push_back(engine::Log::Concat("$.ModeDifficult[", mode, "]: unknown difficulty ",
                                        static_cast<int>(ModeDifficult[mode]), "; took the default"));
        ModeDifficult[mode] = DefaultDifficultyFor(mode);
    }

    std::vector<eRarity> rarities;
    for (size_t i = 0; i < listRarities.size(); ++i) {
        const int value = static_cast<int>(listRarities[i]);
        // IsValidRarity also accepts None (-1), which has no place in this list, hence the extra
        // lower bound at Common.
        if (value >= static_cast<int>(eRarity::Common) && IsValidRarity(value)) rarities.push_back(listRarities[i]);
        else w.push_back(engine::Log::Concat("$.listRarities[", i, "]: unknown rarity ", value, "; dropped"));
    }
    // Sorting follows the enum's numbers and keeps duplicates: 3, 0, 0 becomes 0, 0, 3.
    if (!std::is_sorted(rarities.begin(), rarities.end())) {
        w.push_back("$.listRarities: not in ascending order; sorted");
        std::sort(rarities.begin(), rarities.end());
    }
    listRarities = std::move(rarities);

    // The two claim lists run side by side; pad the shorter one so no claim is lost.
    if (listClaimedBP_New_Normal.size() != listClaimedBP_New_Special.size()) {
        w.push_back(engine::Log::Concat("$.listClaimedBP_New_Normal and $.listClaimedBP_New_Special differ in length (",
                                        listClaimedBP_New_Normal.size(), ", ", listClaimedBP_New_Special.size(),
                                        "); padded the shorter with unclaimed columns"));
        // With lengths 5 and 8 both lists end at 8, the shorter gaining three false entries at its
        // end, so existing claims keep their columns.
        const size_t n = std::max(listClaimedBP_New_Normal.size(), listClaimedBP_New_Special.size());
        listClaimedBP_New_Normal.resize(n, false);
        listClaimedBP_New_Special.resize(n, false);
    }

    // A balance below nothing cannot be earned: it is damage (or an edited file), not a debt.
    for (auto [value, path] : {std::pair{&SoftCurrency, "SoftCurrency"}, std::pair{&HardCurrency, "HardCurrency"}})
        if (*value < 0) {
            w.push_back(engine::Log::Concat("$.", path, ": ", *value, " is below 0; took 0"));
            *value = 0;
        }

    // With bigBossCount 10, indexes 0 to 9 stay and 10 falls back to 0; with a negative count only
    // negative indexes do.
    if (indexBigBoss < 0 || (limits.bigBossCount >= 0 && indexBigBoss >= limits.bigBossCount)) {
        w.push_back(engine::Log::Concat("$.indexBigBoss: ", indexBigBoss, " is not in the big-boss table; took 0"));
        indexBigBoss = 0;
    }

    const auto offerInRange = [&](int index) {
        return index >= 0 && (limits.offerMainCount < 0 || index < limits.offerMainCount);
    };
    // -1 is the record's own default index, so it passes without a warning although offerInRange
    // rejects it.
    if (offerMainSave.index != -1 && !offerInRange(offerMainSave.index)) {
        w.push_back(
            engine::Log::Concat("$.offerMainSave.index: ", offerMainSave.index, " is not in the offer table; took -1"));
        offerMainSave.index = -1;
    }
    // Unlike the current index, a bought entry of -1 is dropped. The entries that stay keep their
    // order and any repeats.
    std::vector<int> bought;
    for (size_t i = 0; i < offerMainSave.boughtList.size(); ++i) {
        if (offerInRange(offerMainSave.boughtList[i])) bought.push_back(offerMainSave.boughtList[i]);
        else
            w.push_back(engine::Log::Concat("$.offerMainSave.boughtList[", i, "]: offer ", offerMainSave.boughtList[i],
                                            " is not in the offer table; dropped"));
    }
    offerMainSave.boughtList = std::move(bought);
}
