/*
 * Converts sound and music indices to and from JSON through two name tables in which a name's
 * position is its number. Both enums share the templates NameOf and ReadIndex; the typed functions
 * pick the table and cast. Writing prefers the name and falls back to the number, while reading
 * takes either form.
 */
#include "framework/audio/MenuSoundIndex.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"

namespace KFramework {

namespace {

// The order must match the enumerators, since position is value: "CLICK" at position 1 is
// MenuSoundIndex::CLICK. Extra names fail to compile, but a missing one only leaves an empty entry
// at the end.
constexpr std::array<std::string_view, kMenuSoundCount> kSoundNames = {
    "BACK",      "CLICK",     "CHOOSE",   "READY", "FIGHT",    "KO",           "PART_BODY",  "PART_HEAD",
    "PART_ARM",  "PART_LEG",  "PART_MOVE", "VS",   "COIN_FLY", "CLOCK_TICTOK", "CLOCK_5To1", "SPIN_ARROW"};
constexpr std::array<std::string_view, kMusicCount> kMusicNames = {
    "MAIN", "ARCADE", "VERUS", "PREPARE", "CHOOSE_FIGHTER", "BATTLE", "BATTLE_BIG_BOSS"};

// An empty result tells the writers below that the value has no name.
template <size_t N> std::string NameOf(int value, const std::array<std::string_view, N>& names) {
    if (value == -1) return "None";
    if (value < 0 || value >= static_cast<int>(N)) return {};
    return std::string(names[static_cast<size_t>(value)]);
}

template <size_t N>
bool ReadIndex(const engine::Json& j, int& out, const std::array<std::string_view, N>& names, const char* what,
               engine::JsonReader& r) {
    if (j.is_number_integer()) {
        // Read as 64 bits so that the range check comes before the narrowing: 4294967297 is
        // refused instead of wrapping to 1.
        const auto v = j.get<int64_t>();
        if (v < -1 || v >= static_cast<int64_t>(N))
            return r.Fail(engine::Log::Concat("not a ", what, ": ", v)), false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "None") {
            out = -1;
            return true;
        }
        // The match is exact, so "click" does not find "CLICK" and ends in the failure below.
        for (size_t i = 0; i < N; ++i)
            if (names[i] == s) {
                out = static_cast<int>(i);
                return true;
            }
        return r.Fail(engine::Log::Concat("not a ", what, ": \"", s, "\"")), false;
    }
    return r.Fail(engine::Log::Concat("expected a ", what, " name or number, got ", engine::JsonTypeName(j))), false;
}

} // namespace

std::string MenuSoundIndexName(MenuSoundIndex index) { return NameOf(static_cast<int>(index), kSoundNames); }
std::string MusicIndexName(MusicIndex index) { return NameOf(static_cast<int>(index), kMusicNames); }

void WriteJsonValue(engine::Json& out, const MenuSoundIndex& v) {
    const std::string name = MenuSoundIndexName(v);
    // An unnamed value such as 16 is written as a number, but ReadIndex takes only -1 to 15 for
    // sounds.
    if (name.empty()) out = static_cast<int>(v);
    else out = name;
}

bool ReadJsonValue(const engine::Json& j, MenuSoundIndex& v, engine::JsonReader& r) {
    int raw = 0;
    // The enum is assigned only after success, so a failed read leaves the caller's value as it
    // was.
    if (!ReadIndex(j, raw, kSoundNames, "MenuSoundIndex", r)) return false;
    v = static_cast<MenuSoundIndex>(raw);
    return true;
}

void WriteJsonValue(engine::Json& out, const MusicIndex& v) {
    const std::string name = MusicIndexName(v);
    if (name.empty()) out = static_cast<int>(v);
    else out = name;
}

bool ReadJsonValue(const engine::Json& j, MusicIndex& v, engine::JsonReader& r) {
    int raw = 0;
    if (!ReadIndex(j, raw, kMusicNames, "MusicIndex", r)) return false;
    v = static_cast<MusicIndex>(raw);
    return true;
}

} // namespace KFramework
