#pragma once
// One combat move (a combo step of a hero, a move of a big boss): its clip and timing, pushes, hit window,
// chaining and effects. Two kinds: a strike with a hit record (ConfigHitDataCombat) and a move that fires
// pooled bullets (ConfigHitDataBullet). In an asset a move is an object whose "type" names its kind
// ("ConfigHitDataCombat" when absent).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "data/tables/EffectData.h"
#include "data/tables/HitEvent.h"
#include "engine/data/Json.h"
#include "engine/data/Reflect.h"
#include "framework/pool/IntPoolData.h"

// Dash toward the opponent before the strike; speed 0 or less: no dash.
struct MoveToNearOpponentInfo {
    float speed = 0.0f;
    float plusPosX = 0.0f;

    KF_FIELDS(MoveToNearOpponentInfo, speed, plusPosX)
};

class BaseConfigHitData {
public:
    virtual ~BaseConfigHitData() = default;
    virtual const char* TypeName() const { return "BaseConfigHitData"; }

    std::string nameAnim;
    std::string nameAnimOriginal;
    std::string nameAnimBase;
    bool canForceNextActionAtk = false;
    glm::vec2 animStartWithFrame{0.0f, 0.0f};
    float durationStartWithFrame = 0.0f;
    float speedAnimOnStart = 1.0f;
    MoveToNearOpponentInfo moveToNearOpponentInfo;
    ForceInfo forceOnStartState;
    ForceInfo moreForceHittedOp;
    float delayMoreForce = 0.0f;
    glm::vec2 checkEventHitted{0.0f, 0.0f}; // hit window: start x, end y, clip seconds
    float duationNextCombat = 0.0f;
    float duationNextCombatMiss = 0.0f;
    bool canNextCombatWhenHittedOp = false;
    float plusDuarationToIdle = 0.0f;
    float valueSmoothAnim = 0.1f;
    std::vector<std::string> listNameSoundStart;
    bool isUserExpenCollider = false;
    glm::vec2 expenSizeCollider{0.0f, 0.0f};
    std::vector<EffectDataWithCheckTime> listEffectAnim;

    KF_FIELDS(BaseConfigHitData, nameAnim, nameAnimOriginal, nameAnimBase, canForceNextActionAtk, animStartWithFrame,
              durationStartWithFrame, speedAnimOnStart, moveToNearOpponentInfo, forceOnStartState, moreForceHittedOp,
              delayMoreForce, checkEventHitted, duationNextCombat, duationNextCombatMiss, canNextCombatWhenHittedOp,
              plusDuarationToIdle, valueSmoothAnim, listNameSoundStart, isUserExpenCollider, expenSizeCollider,
              listEffectAnim)
};

class ConfigHitDataCombat : public BaseConfigHitData {
public:
    const char* TypeName() const override { return "ConfigHitDataCombat"; }

    HitEvent hitEvent;

    KF_FIELDS_DERIVED(ConfigHitDataCombat, BaseConfigHitData, hitEvent)
};

class ConfigHitDataBullet : public BaseConfigHitData {
public:
    const char* TypeName() const override { return "ConfigHitDataBullet"; }

    std::vector<KFramework::IntPoolData> listBulletData;

    KF_FIELDS_DERIVED(ConfigHitDataBullet, BaseConfigHitData, listBulletData)
};

// Moves are shared, never copied: lists hold them by shared pointer.
using HitDataPtr = std::shared_ptr<BaseConfigHitData>;

void WriteJsonValue(engine::Json& out, const HitDataPtr& v);
bool ReadJsonValue(const engine::Json& j, HitDataPtr& out, engine::JsonReader& r);
