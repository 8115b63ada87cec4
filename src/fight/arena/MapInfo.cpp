/*
 * Dresses a battle map, fences it in and shows the backdrops of the ultimates. Awake picks the day
 * or night set and keeps its light colour in backupMapFogColor, which Start writes again after
 * building four limit colliders. LateUpdate then moves the side walls with the camera. BattleMenu
 * events, subscribed only while the object is enabled, drive the damage effect and one backdrop
 * routine per side.
 */
#include "fight/arena/MapInfo.h"

#include <cmath>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "fight/BattleCamera.h"
#include "fight/BattleMenu.h"

KF_REGISTER_COMPONENT(MapInfo)

namespace {
// Far enough that a wall never starts inside the arena before its first late update.
constexpr float kWallParkX = 9999.0f;

glm::vec4 ToVec4(const ColorRGBA& c) { return glm::vec4(c.r, c.g, c.b, c.a); }
} // namespace

// Keeps the camera it found in a Ref, so the search runs again only when none was found or the
// known one was destroyed. The result can still be null, and callers have to check it.
BattleCamera* MapInfo::Camera() {
    if (BattleCamera* known = mCamera.Get()) return known;
    // The camera of this map's scene first; never a new one made on the spot.
    BattleCamera* camera = nullptr;
    if (engine::GameObject* root = GetGameObject()->Root()) camera = root->GetComponentInChildren<BattleCamera>();
    if (camera == nullptr) camera = engine::Engine::I().FindObjectOfType<BattleCamera>();
    mCamera.Reset(camera);
    return camera;
}

// Gives the materials for one combined mesh in slot order: the main one, then the glass one when
// the mesh has more than one renderer. Ground has no glass, and an unknown type gives an empty
// list, which leaves that mesh's materials untouched.
std::vector<MaterialRef> MapInfo::GetMaterialMeshMap(int length, eCombineMeshType meshType,
                                                     const CollectMaterialMap& set) {
    const auto pair = [length](const MaterialRef& main, const MaterialRef& glass) {
        std::vector<MaterialRef> list{main};
        if (length > 1) list.push_back(glass);
        return list;
    };
    switch (meshType) {
    case eCombineMeshType::Ground: return {set.ground};
    case eCombineMeshType::First: return pair(set.first, set.firstGlass);
    case eCombineMeshType::Second: return pair(set.second, set.secondGlass);
    case eCombineMeshType::Third: return pair(set.third, set.thirdGlass);
    case eCombineMeshType::Fourth: return pair(set.fourth, set.fourthGlass);
    default: return {};
    }
}

void MapInfo::ApplyMaterialSet(const CollectMaterialMap& set) {
    // The array index is used as the eCombineMeshType, so arrayCombinedMesh must be filled in the
    // enum's order. Entries beyond Length are ignored.
    const size_t count = std::min(arrayCombinedMesh.size(), static_cast<size_t>(eCombineMeshType::Length));
    for (size_t i = 0; i < count; ++i) {
        engine::ShapeRenderer* mesh = arrayCombinedMesh[i].Get();
        if (mesh == nullptr) continue;
        // Each renderer on the object is one material slot. With three renderers on the First
        // mesh, the first gets the main material, the second the glass, and the third keeps its
        // own.
        std::vector<engine::ShapeRenderer*> slots = mesh->GetGameObject()->GetComponents<engine::ShapeRenderer>();
        const std::vector<MaterialRef> materials =
            GetMaterialMeshMap(static_cast<int>(slots.size()), static_cast<eCombineMeshType>(i), set);
        for (size_t s = 0; s < slots.size() && s < materials.size(); ++s) slots[s]->material = materials[s].name;
    }
    const glm::vec4 light = ToVec4(set.colorLightMap);
    engine::RenderSettings::Current().fogColor = light;
    // Kept for Start, which has to write the fog colour a second time.
    backupMapFogColor = light;
    if (BattleCamera* camera = Camera(); camera != nullptr && camera->gameCam)
        camera->gameCam->backgroundColor = light;
}

void MapInfo::Awake() {
    // A big boss keeps the scene's own look.
    if (!GlobalInfo::canShowBigBoss) {
        const auto& maps = ConfigDataManager::configMap;
        if (maps) {
            // One roll decides for the whole map, so the meshes, fog and camera background come
            // from the same set.
            const bool day = engine::Random::Global().Range(0, 100) < 50;
            ApplyMaterialSet(day ? maps->allMatLight : maps->allMatNight);
        } else {
            engine::Log::Warning("map: the map table is not loaded; the scene keeps its own materials");
        }
    }
    // Runs for boss maps too. The damage effect and both backdrops stay off until their events
    // switch them on.
    for (engine::GameObject* o : {VFX_X2_Damage.Get(), Cutscene_UltiSkill_P1.Get(), Cutscene_UltiSkill_P2.Get(),
                                  charLight.Get()})
        if (o != nullptr) o->SetActive(false);
}

// The listeners capture this object, so each handle is kept and OnDisable removes it; otherwise an
// event could call into a map that is gone.
void MapInfo::OnEnable() {
    mX2Listener = BattleMenu::EventUpdateX2Damge.Add([this] { UpdateX2Damge(); });
    mP1Listener = BattleMenu::EventUpdateBlackSceenP1.Add(
        [this](glm::vec4 colour, bool status, engine::Transform* parent) { UpdateBlackSceenP1(colour, status, parent); });
    mP2Listener = BattleMenu::EventUpdateBlackSceenP2.Add(
        [this](glm::vec4 colour, bool status, engine::Transform* parent) { UpdateBlackSceenP2(colour, status, parent); });
}

void MapInfo::OnDisable() {
    BattleMenu::EventUpdateX2Damge.Remove(mX2Listener);
    BattleMenu::EventUpdateBlackSceenP1.Remove(mP1Listener);
    BattleMenu::EventUpdateBlackSceenP2.Remove(mP2Listener);
    // The routines stop with the object; only the handles are forgotten.
    mCR_ShowEffectUltimateSkill_P1 = {};
    mCR_ShowEffectUltimateSkill_P2 = {};
}

void MapInfo::Start() {
    // A scene fog setting may have written its colour at wake-up: the map's light colour is applied last.
    if (!GlobalInfo::canShowBigBoss && ConfigDataManager::configMap)
        engine::RenderSettings::Current().fogColor = backupMapFogColor;

    engine::GameObject* holder = engine::GameObject::Create("MapCollider", GetGameObject());
    holder->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The extra length makes the limits overlap far beyond the corners. A map from -20 to 20 gets
    // a floor and ceiling 1040 wide.
    const float width = right - left + 1000.0f;
    const float midY = 0.5f * (ground + sky);
    const float height = sky - ground + 500.0f;
    // The box is 10 high and centred 5 below ground, so its upper face lies exactly at ground; the
    // top limit mirrors this at sky.
    botCollider.Reset(Limit(holder, "bottom", glm::vec3(0.0f, ground - 5.0f, 0.0f), glm::vec2(width, 10.0f),
                            glm::vec2(0.0f), "GROUND"));
    topCollider.Reset(Limit(holder, "top", glm::vec3(0.0f, sky + 5.0f, 0.0f), glm::vec2(width, 10.0f), glm::vec2(0.0f),
                            "MAP"));
    // The offset of half the width puts the wall's inner face at the object's own x. LateUpdate
    // can therefore set the position straight to the edge it wants, and the box extends outwards
    // from there.
    leftCollider.Reset(Limit(holder, "left", glm::vec3(-kWallParkX, midY, 0.0f), glm::vec2(10.0f, height),
                             glm::vec2(-5.0f, 0.0f), "WALL"));
    rightCollider.Reset(Limit(holder, "right", glm::vec3(kWallParkX, midY, 0.0f), glm::vec2(10.0f, height),
                              glm::vec2(5.0f, 0.0f), "WALL"));
    // LateUpdate clamps the walls to this box. Left -12 and right 20 give centre 4 and width 32,
    // so its edges are -12 and 20 again; this works only while zero lies between left and right.
    MapBound.center = glm::vec3(0.5f * (left + right), 0.5f * (sky + ground), 0.0f);
    MapBound.size = glm::vec3(std::abs(left) + std::abs(right), std::abs(sky) + std::abs(ground), 1.0f);
}

// Makes one child object with a box collider. An unknown layer name only logs a warning, and the
// limit is still built on the layer the new object already has. The new object owns the returned
// box.
engine::BoxCollider2D* MapInfo::Limit(engine::GameObject* holder, const char* name, const glm::vec3& position,
                                      const glm::vec2& size, const glm::vec2& offset, const char* layer) {
    engine::GameObject* o = engine::GameObject::Create(name, holder);
    const int index = engine::Layers::NameToLayer(layer);
    if (index >= 0) o->SetLayer(index);
    else engine::Log::Warning("map: no layer \"", layer, "\" for the limit ", name);
    o->GetTransform().SetLocalPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    return box;
}

// Keeps the fighters inside both the view and the map by putting each wall at whichever edge is
// further in. With a map edge at -12, a camera edge at -8 puts the left wall at -8, and one at -15
// leaves it at -12. Without a camera the walls stay where they are, which at first is the parked
// position.
void MapInfo::LateUpdate() {
    BattleCamera* camera = Camera();
    if (camera == nullptr || !camera->gameCam) return;
    const float midY = 0.5f * (ground + sky);
    if (leftCollider) {
        const float x = std::max(camera->GetLeft(), MapBound.Min().x);
        leftCollider->GetTransform().SetPosition(glm::vec3(x, midY, 0.0f));
    }
    if (rightCollider) {
        const float x = std::min(camera->GetRight(), MapBound.Max().x);
        rightCollider->GetTransform().SetPosition(glm::vec3(x, midY, 0.0f));
    }
}

void MapInfo::UpdateX2Damge() {
    if (VFX_X2_Damage) VFX_X2_Damage->SetActive(true);
}

void MapInfo::UpdateBlackSceenP1(const glm::vec4& /*colour*/, bool status, engine::Transform* parent) {
    UpdateBlackSceen(1, status, parent);
}

void MapInfo::UpdateBlackSceenP2(const glm::vec4& /*colour*/, bool status, engine::Transform* parent) {
    UpdateBlackSceen(2, status, parent);
}

// Side 1 means P1 and any other value P2; the other helpers that take a side choose in the same
// way.
bool MapInfo::BackdropRoutineRunning(int side) const {
    return (side == 1 ? mCR_ShowEffectUltimateSkill_P1 : mCR_ShowEffectUltimateSkill_P2).IsRunning();
}

void MapInfo::UpdateBlackSceen(int side, bool status, engine::Transform* parent) {
    // True from an "on" request until the next "off", separately for each side.
    bool& canHide = side == 1 ? mCanHideCutsceneP1 : mCanHideCutsceneP2;
    engine::RoutineHandle& routine = side == 1 ? mCR_ShowEffectUltimateSkill_P1 : mCR_ShowEffectUltimateSkill_P2;
    // Already hidden: a second "off" changes nothing.
    if (!status && !canHide) return;
    // A newer request replaces the pending one. An "on" that arrives while an earlier "off" still
    // waits thus keeps that routine from bringing the decoration back.
    if (routine) StopCoroutine(routine);
    routine = {};
    // Recorded before the activity check, so the flag follows the last request even when the
    // object is inactive and no routine is started.
    canHide = status;
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // The routine resumes later, when the parent may already be destroyed; a Ref can be checked
    // then, a raw pointer could not.
    engine::Ref<engine::GameObject> owner(parent != nullptr ? parent->Owner() : nullptr);
    routine = StartCoroutine(CRShowEffectUltimateSkill(side, status, owner));
}

engine::Routine MapInfo::CRShowEffectUltimateSkill(int side, bool status, engine::Ref<engine::GameObject> parent) {
    // Waiting first also lets UpdateBlackSceen store the handle before the last line of this
    // routine clears it.
    co_await engine::EndOfFrame();
    engine::GameObject* backdrop = side == 1 ? Cutscene_UltiSkill_P1.Get() : Cutscene_UltiSkill_P2.Get();
    if (backdrop != nullptr) backdrop->SetActive(status);
    if (status) {
        for (auto& o : mapObjs)
            if (o) o->SetActive(false);
        if (backdrop != nullptr && parent) {
            const glm::vec3 scale = parent->GetTransform().LocalScale();
            backdrop->GetTransform().SetLocalScale(scale);
            glm::vec3 container(0.0f);
            if (BattleCamera* camera = Camera(); camera != nullptr && camera->cameraContainer)
                container = camera->cameraContainer->GetTransform().Position();
            // The sign of the parent's x scale gives its facing. With the camera container at x 4
            // and an offset of 3, a positive scale puts the backdrop at 1 and a negative one at 7.
            // Its own depth is kept.
            const float ahead = scale.x > 0.0f ? -plusPosX_EffectBgUltimate : plusPosX_EffectBgUltimate;
            const glm::vec3 own = backdrop->GetTransform().LocalPosition();
            backdrop->GetTransform().SetLocalPosition(glm::vec3(container.x + ahead, container.y, own.z));
        }
    } else {
        // The decoration comes back only once neither side's backdrop is up.
        co_await engine::WaitUntil([] { return !BattleMenu::IsUltimateP1 && !BattleMenu::IsUltimateP2; });
        co_await engine::WaitSeconds(0.5);
        for (auto& o : mapObjs)
            if (o) o->SetActive(true);
    }
    (side == 1 ? mCR_ShowEffectUltimateSkill_P1 : mCR_ShowEffectUltimateSkill_P2) = {};
}
