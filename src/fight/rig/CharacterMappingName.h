#pragma once
// One hero's six parts on a parts rig, by ePartType (Body, Head, R_Hand, L_Hand, R_Foot, L_Foot). An entry
// is empty when the hero has no part of that type.
#include <string>
#include <vector>

#include "data/record/RecordEnums.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CharacterMappingName {
public:
    std::string name; // the hero's characterName
    std::vector<engine::Ref<engine::GameObject>> parts;

    CharacterMappingName() = default;
    explicit CharacterMappingName(std::string inName) : name(std::move(inName)) {}

    // The part of a slot; null when the entry is empty or the list is shorter.
    engine::GameObject* Part(ePartType type) const;
    engine::GameObject* Body() const { return Part(ePartType::Body); }
    engine::GameObject* Head() const { return Part(ePartType::Head); }
    engine::GameObject* R_Hand() const { return Part(ePartType::R_Hand); }
    engine::GameObject* L_Hand() const { return Part(ePartType::L_Hand); }
    engine::GameObject* R_Foot() const { return Part(ePartType::R_Foot); }
    engine::GameObject* L_Foot() const { return Part(ePartType::L_Foot); }

    // Shows or hides every part the entry has.
    void SetActiveAll(bool active) const;

    KF_FIELDS(CharacterMappingName, name, parts)
};
