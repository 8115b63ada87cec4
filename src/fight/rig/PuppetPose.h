#pragma once
// The pose of a fighter puppet as a pure function: which family of clips an animator state belongs to, and
// where each of the six parts sits at a normalised time of that family's clip. The same state and time give
// the same pose, so pictures of a pose repeat exactly.
//
// Poses are in the model's own space (metres, +x the way the model faces, +y up, feet on y = 0); a negative
// x scale on the body mirrors them. Each part has a position, a turn about z (degrees) and a scale.
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "data/record/RecordEnums.h"

enum class ePuppetFamily {
    Idle,
    WalkForward,
    WalkBackward,
    Guard,
    Combat,
    Skill,
    Ultimate,
    HitNormal,
    HitHard, // ends on the floor
    HitSkill,
    HitUltimate,
    WakeUp,
    Dead,
    Collect,   // menu clips: menu idles, show-off poses and intros
    CollectPart, // the collect clips: a part of one type merging into the model (variant: body, head, hands, feet)
    PartAlone, // the idle of a part shown on its own: every part at the model's origin
    Count
};

struct PuppetPartPose {
    glm::vec2 position{0.0f};
    float angle = 0.0f; // degrees about z
    glm::vec2 scale{1.0f};
};

struct PuppetPose {
    std::array<PuppetPartPose, PartSlotCount> parts{};

    PuppetPartPose& operator[](ePartType t) { return parts[static_cast<size_t>(t)]; }
    const PuppetPartPose& operator[](ePartType t) const { return parts[static_cast<size_t>(t)]; }
};

class PuppetPoses {
public:
    // The family of a state, from its effective clip when that is a menu clip, else from its slot name
    // ("combat_03", "beaten_Hard_02" ...). Unknown slots pose as idle. `variant` is the slot's number minus
    // one (0 when it has none), so combat_01 and combat_02 strike differently.
    static ePuppetFamily FamilyOf(std::string_view stateName, std::string_view clipName, int* variant = nullptr);
    static const char* FamilyName(ePuppetFamily family);

    // The standing rest pose every family starts from.
    static PuppetPose Rest();
    // The pose of a family at a normalised time (its fraction is used; loops repeat).
    static PuppetPose Evaluate(ePuppetFamily family, int variant, float normalizedTime);
    // Blend of two poses, t = 0 gives a, 1 gives b.
    static PuppetPose Blend(const PuppetPose& a, const PuppetPose& b, float t);
    // Turns the head toward a point (model space) by a weight 0..1.
    static void LookAt(PuppetPose& pose, glm::vec2 target, float weight);
};
