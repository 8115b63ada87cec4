#pragma once
// The interface sounds the audio manager plays, and the music tracks. Asset files may name them ("CLICK")
// or give their numbers; they are written as names.
#include <string>

#include "engine/data/Json.h"

namespace KFramework {

enum class MenuSoundIndex : int {
    None = -1,
    BACK = 0,
    CLICK = 1,
    CHOOSE = 2,
    READY = 3,
    FIGHT = 4,
    KO = 5,
    PART_BODY = 6,
    PART_HEAD = 7,
    PART_ARM = 8,
    PART_LEG = 9,
    PART_MOVE = 10,
    VS = 11,
    COIN_FLY = 12,
    CLOCK_TICTOK = 13,
    CLOCK_5To1 = 14,
    SPIN_ARROW = 15,
};

enum class MusicIndex : int {
    None = -1,
    MAIN = 0,
    ARCADE = 1,
    VERUS = 2,
    PREPARE = 3,
    CHOOSE_FIGHTER = 4,
    BATTLE = 5,
    BATTLE_BIG_BOSS = 6,
};

inline constexpr int kMenuSoundCount = 16; // BACK..SPIN_ARROW
inline constexpr int kMusicCount = 7;      // MAIN..BATTLE_BIG_BOSS

// "None" for -1, the enumerator's name otherwise; "" for a value that names nothing.
std::string MenuSoundIndexName(MenuSoundIndex index);
std::string MusicIndexName(MusicIndex index);

void WriteJsonValue(engine::Json& out, const MenuSoundIndex& v);
bool ReadJsonValue(const engine::Json& j, MenuSoundIndex& v, engine::JsonReader& r);
void WriteJsonValue(engine::Json& out, const MusicIndex& v);
bool ReadJsonValue(const engine::Json& j, MusicIndex& v, engine::JsonReader& r);

} // namespace KFramework
