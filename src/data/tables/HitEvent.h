#pragma once
// The hit record of a combo step or a skill: which damage it deals, its hit box, its knock-back per weight
// class, the punches it gives, the reactions it starts and the effect it shows.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/EffectData.h"
#include "data/tables/TableEnums.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

// A push: impulse (x, y) and how long it lasts (0 or less: no timer).
struct ForceInfo {
    glm::vec2 force{0.0f, 0.0f};
    float durationForce = 0.0f;

    KF_FIELDS(ForceInfo, force, durationForce)
};

// The push a hit gives a fighter of one weight class; matched by exact weight.
struct HitForceOnWeightInfo {
    float weight = 0.0f;
    ForceInfo forceInfo;

    KF_FIELDS(HitForceOnWeightInfo, weight, forceInfo)
};

// The hit box of a combo step, placed relative to the fighter.
struct HitColliderInfo {
    glm::vec3 localPos{0.0f, 0.0f, 0.0f};
    glm::vec3 localRot{0.0f, 0.0f, 0.0f}; // Euler angles, degrees
    glm::vec2 size{0.0f, 0.0f};

    KF_FIELDS(HitColliderInfo, localPos, localRot, size)
};

// A reaction: the clip that times it, the slot that plays, and when the body hits the ground (real seconds).
struct HittedAnimInfo {
    std::string nameAnim;
    std::string nameAnimBase;
    std::vector<float> listDurationCheckHitGround;

    KF_FIELDS(HittedAnimInfo, nameAnim, nameAnimBase, listDurationCheckHitGround)
};

struct PunchShakeInfo {
    glm::vec2 directorShake{0.0f, 0.0f};
    float durationShake = 0.0f;
    int32_t vibrato = 10;
    engine::Ease easeType = engine::Ease::Unset; // Unset: the tween library's default

    KF_FIELDS(PunchShakeInfo, directorShake, durationShake, vibrato, easeType)
};

struct HitEvent {
    HitDataIndexName hitIndex = HitDataIndexName::NONE;
    std::string nameSoundHitted;
    float plusDurationStun = 0.0f;
    float durationCheckHitted = 0.0f;
    float durationEffectHitted = 0.0f;
    HitColliderInfo hitCollider;
    std::vector<HitForceOnWeightInfo> listHittedForceInfo;
    std::vector<HitForceOnWeightInfo> listForceOnWall;
    PunchShakeInfo cameraShakeHitted;
    PunchShakeInfo shakeOpponentOnHitted;
    HittedAnimInfo hitAnimNormal;
    HittedAnimInfo hitAnimOnWall;
    HittedAnimInfo hitAnimDead;
    HittedAnimInfo hitAnimDeadOnWall;
    std::string wakeUpAnim;
    std::string wakeUpAnimBase;
    HitType hitType = HitType::Normal;
    EffectData effectHitData;

    KF_FIELDS(HitEvent, hitIndex, nameSoundHitted, plusDurationStun, durationCheckHitted, durationEffectHitted,
              hitCollider, listHittedForceInfo, listForceOnWall, cameraShakeHitted, shakeOpponentOnHitted,
              hitAnimNormal, hitAnimOnWall, hitAnimDead, hitAnimDeadOnWall, wakeUpAnim, wakeUpAnimBase, hitType,
              effectHitData)
};
