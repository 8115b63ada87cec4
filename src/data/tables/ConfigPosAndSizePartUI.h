#pragma once
// Poses of part previews: one per part type and view flags, plus `specialParts` for single parts by id.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigPosAndSizePartUIRecord {
    ePartType partType = ePartType::Body;
    glm::vec3 pos{0.0f, 0.0f, 0.0f};
    glm::vec3 rotate{0.0f, 0.0f, 0.0f};
    float size = 1.0f;
    bool isWeapont = false;
    int32_t partId = -1;
    float holderRotatePosZ = 0.0f;
    bool inMainMenu = false;
    bool isAnimalPart = false;
    bool inWinPopup = false;
    float fillOfViewCam = 1.0f;

    KF_FIELDS(ConfigPosAndSizePartUIRecord, partType, pos, rotate, size, isWeapont, partId, holderRotatePosZ, inMainMenu,
              isAnimalPart, inWinPopup, fillOfViewCam)
};

class ConfigPosAndSizePartUI : public ZRDataTable<ConfigPosAndSizePartUIRecord> {
public:
    std::vector<ConfigPosAndSizePartUIRecord> specialParts;

    ConfigPosAndSizePartUI() { primaryKeyName = "partType"; }

    // The special pose of a part id, or null.
    const ConfigPosAndSizePartUIRecord* GetSpecialPart(int32_t partId) const;
    // The first pose of the type with these flags, or null.
    const ConfigPosAndSizePartUIRecord* GetPose(ePartType type, bool isWeapon, bool inMainMenu, bool isAnimalPart,
                                                bool inWinPopup) const;

    KF_FIELDS_DERIVED(ConfigPosAndSizePartUI, ZRDataTable<ConfigPosAndSizePartUIRecord>, specialParts)
};
