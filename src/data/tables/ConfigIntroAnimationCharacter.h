/*
 * Keeps two animation lists per hero, one for the menu and one for fight intros. An intro entry is
 * an ordinary animation entry extended with a sound and its delay, so both lists share the same
 * timing fields. GetByCharacter hands out a pointer into the table's own records, which stays
 * valid only while that list is unchanged.
 */
#pragma once
// The heroes' menu animations (element 0 is the hub's idle) and pre-fight intros, by hero mapping name.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "data/tables/AssetRef.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigAnimationCharacterRecord {
    std::string nameAnim;
    std::string nameAnimBase;
    float durationAnim = 0.0f;
    glm::vec2 animStartWithFrame{0.0f, 0.0f};
    float durationStartWithFrame = 0.0f;
    float speed = 1.0f;
    float delay = 0.0f;
    float valueSmoothAnim = 0.1f;
    int32_t loopTime = 1;

    KF_FIELDS(ConfigAnimationCharacterRecord, nameAnim, nameAnimBase, durationAnim, animStartWithFrame,
              durationStartWithFrame, speed, delay, valueSmoothAnim, loopTime)
};

// The derived field list names the base struct and adds just the two sound fields, so fields of
// the base are listed in one place.
struct ConfigAnimationCharacterIntroFightRecord : ConfigAnimationCharacterRecord {
    AudioClipRef sound;
    float delayPlaySound = 0.0f;

    KF_FIELDS_DERIVED(ConfigAnimationCharacterIntroFightRecord, ConfigAnimationCharacterRecord, sound, delayPlaySound)
};

struct AnimationCharacterInfoRecord {
    std::string nameCharacter; // a hero's mappingName
    std::vector<ConfigAnimationCharacterRecord> listAnimInfo;
    std::vector<ConfigAnimationCharacterIntroFightRecord> listAnimIntroFightInfo;

    KF_FIELDS(AnimationCharacterInfoRecord, nameCharacter, listAnimInfo, listAnimIntroFightInfo)
};

class ConfigIntroAnimationCharacter : public ZRDataTable<AnimationCharacterInfoRecord> {
public:
    // This is the same field that GetByCharacter compares.
    ConfigIntroAnimationCharacter() { primaryKeyName = "nameCharacter"; }

    // The record of a hero by its mapping name, or null.
    const AnimationCharacterInfoRecord* GetByCharacter(const std::string& mappingName) const;
};
