#pragma once
// The map of a battle scene: the arena's extent, the spawn points, the invisible limits that keep the
// fighters inside the camera's view ("MapCollider": floor, ceiling and two walls that follow the view edges),
// the day or night look of the map meshes, and the map's share of the ultimate presentation (a backdrop
// object beside the fighter, the decoration hidden while a backdrop is up).
//
// Its late update runs after the battle camera's, so the walls sit on the edges of this frame's view.
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/tables/ConfigMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "fight/arena/MapBounds.h"
#include "framework/ui/BaseUIComp.h"

class BattleCamera;

enum class eCombineMeshType { None = -1, Ground = 0, First = 1, Second = 2, Third = 3, Fourth = 4, Length = 5 };

class MapInfo : public KFramework::BaseUIComp {
public:
    // Late in the frame, after the battle camera (which runs at 100).
    static constexpr int kExecutionOrder = 110;
    int ExecutionOrder() const override { return kExecutionOrder; }

    glm::vec4 backupMapFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float left = -10.0f;
    float right = 10.0f;
    float sky = 10.0f;
    float ground = 0.0f;
    engine::Ref<engine::GameObject> p1SpawmPoint;
    engine::Ref<engine::GameObject> p2SpawmPoint;
    // The fighters' light: hidden when the map wakes, shown by the hub once the battle is loaded.
    engine::Ref<engine::GameObject> charLight;
    // The map meshes by eCombineMeshType index. A mesh's material slots are the shape renderers on its
    // object, in order (the first is the mesh itself, a second one its glass).
    std::vector<engine::Ref<engine::ShapeRenderer>> arrayCombinedMesh;
    engine::Ref<engine::GameObject> VFX_X2_Damage;
    // Decoration hidden while an ultimate backdrop is up.
    std::vector<engine::Ref<engine::GameObject>> mapObjs;
    engine::Ref<engine::GameObject> Cutscene_UltiSkill_P1;
    engine::Ref<engine::GameObject> Cutscene_UltiSkill_P2;
    bool mCanHideCutsceneP1 = true;
    bool mCanHideCutsceneP2 = true;
    float durationShowCutscene = 0.3f; // not read
    float durationHideCutscene = 0.5f; // not read
    float plusPosX_EffectBgUltimate = -3.5f;
    MapBounds MapBound;
    engine::Ref<engine::BoxCollider2D> botCollider;
    engine::Ref<engine::BoxCollider2D> topCollider;
    engine::Ref<engine::BoxCollider2D> leftCollider;
    engine::Ref<engine::BoxCollider2D> rightCollider;
    float ColliderSize = 10.0f; // not read

    KF_FIELDS(MapInfo, backupMapFogColor, left, right, sky, ground, p1SpawmPoint, p2SpawmPoint, charLight,
              arrayCombinedMesh, VFX_X2_Damage, mapObjs, Cutscene_UltiSkill_P1, Cutscene_UltiSkill_P2,
              plusPosX_EffectBgUltimate, ColliderSize)

    // The materials of one map mesh with `length` slots: Ground -> [ground]; First..Fourth -> [that one] plus
    // its glass when length > 1; any other type -> none.
    static std::vector<MaterialRef> GetMaterialMeshMap(int length, eCombineMeshType meshType,
                                                       const CollectMaterialMap& collectMaterial);
    // Dresses the meshes with a material set and takes its light colour for fog, backdrop and camera.
    void ApplyMaterialSet(const CollectMaterialMap& set);

    void UpdateX2Damge();
    void UpdateBlackSceenP1(const glm::vec4& colour, bool status, engine::Transform* parent);
    void UpdateBlackSceenP2(const glm::vec4& colour, bool status, engine::Transform* parent);

    // The backdrop routine of a side is running.
    bool BackdropRoutineRunning(int side) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The battle camera of this map, found once.
    BattleCamera* Camera();
    engine::BoxCollider2D* Limit(engine::GameObject* holder, const char* name, const glm::vec3& position,
                                 const glm::vec2& size, const glm::vec2& offset, const char* layer);
    void UpdateBlackSceen(int side, bool status, engine::Transform* parent);
    engine::Routine CRShowEffectUltimateSkill(int side, bool status, engine::Ref<engine::GameObject> parent);

    engine::RoutineHandle mCR_ShowEffectUltimateSkill_P1;
    engine::RoutineHandle mCR_ShowEffectUltimateSkill_P2;
    engine::Ref<BattleCamera> mCamera;
    int mX2Listener = 0;
    int mP1Listener = 0;
    int mP2Listener = 0;
};
