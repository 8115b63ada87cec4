/*
 * Runs the timed showcase of a part in the hub, and converts its event kinds to and from JSON.
 * PlayAnim picks the part type's set-up, starts the animations and resets the clock; Update then
 * lets CheckEventAction fire the set-up's events in list order until Finish closes the showcase.
 * While hub->initUpdatePart is set the events are timed but not run. The rig, the highlight object
 * and the saved stats are reached through the hub, which may be gone by the time a step needs it.
 */
#include "editor/AnimPartInfo.h"
#include "framework/helpers/GameHelper.h"

#include <array>

#include "data/record/GameData.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/OutlineHighlight.h"
#include "fight/FightServices.h"
#include "framework/audio/AudioManager.h"

KF_REGISTER_COMPONENT(AnimPartInfo)

namespace {

// Indexed by ePartType, so the order must match that enum. The grouped event names are built from
// these words too, and JSON that uses those names depends on them.
constexpr std::array<const char*, 6> kTypeNames = {"Body", "Head", "R_Hand", "L_Hand", "R_Foot", "L_Foot"};

// The part type a grouped event names, or Invalid when the kind is not in that group.
ePartType TypeIn(EventAnimPart kind, EventAnimPart first) {
    // Each group lists its six kinds in part-type order, so the distance from the group's first
    // kind is the part type: first + 2 gives R_Hand, while a distance of 6 or -1 gives Invalid.
    const int offset = static_cast<int>(kind) - static_cast<int>(first);
    return offset >= 0 && offset < 6 ? static_cast<ePartType>(offset) : ePartType::Invalid;
}


} // namespace

std::string EventAnimPartName(EventAnimPart kind) {
    const int v = static_cast<int>(kind);
    if (kind == EventAnimPart::None) return "None";
    if (v < 0 || v >= EventAnimPartCount) return {};
    const auto grouped = [&](EventAnimPart first, const char* prefix) -> std::string {
        const ePartType t = TypeIn(kind, first);
        return t == ePartType::Invalid ? std::string() : std::string(prefix) + kTypeNames[static_cast<size_t>(t)];
    };
    // The four groups are tried in turn; a kind belongs to at most one, so the first name that is
    // not empty is the answer.
    for (auto [first, prefix] : {std::pair{EventAnimPart::eventEnable_Body, "eventEnable_"},
                                 std::pair{EventAnimPart::eventDisable_Body, "eventDisable_"},
                                 std::pair{EventAnimPart::eventUpdatePartMesh_Body, "eventUpdatePartMesh_"},
                                 std::pair{EventAnimPart::eventEnableHighLight_Body, "eventEnableHighLight_"}})
        if (std::string name = grouped(first, prefix); !name.empty()) return name;
    switch (kind) {
    case EventAnimPart::eventPlaySound: return "eventPlaySound";
    case EventAnimPart::eventEnable_R_Arm_Weapon: return "eventEnable_R_Arm_Weapon";
    case EventAnimPart::eventEnable_L_Arm_Weapon: return "eventEnable_L_Arm_Weapon";
    case EventAnimPart::eventDisable_R_Arm_Weapon: return "eventDisable_R_Arm_Weapon";
    case EventAnimPart::eventDisable_L_Arm_Weapon: return "eventDisable_L_Arm_Weapon";
    default: return {};
    }
}

void WriteJsonValue(engine::Json& out, const EventAnimPart& v) {
    const std::string name = EventAnimPartName(v);
    // A value without a name is written as its number, a form that ReadJsonValue also takes when
    // it is in range.
    if (name.empty()) out = static_cast<int>(v);
    else out = name;
}

bool ReadJsonValue(const engine::Json& j, EventAnimPart& v, engine::JsonReader& r) {
    if (j.is_number_integer()) {
        const auto raw = j.get<int64_t>();
        if (raw < -1 || raw >= EventAnimPartCount) return r.Fail(engine::Log::Concat("not a showcase event: ", raw)), false;
        v = static_cast<EventAnimPart>(raw);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Names are matched by building each one from -1 up, so reading follows EventAnimPartName
        // and needs no second table.
        for (int i = -1; i < EventAnimPartCount; ++i)
            if (EventAnimPartName(static_cast<EventAnimPart>(i)) == s) {
                v = static_cast<EventAnimPart>(i);
                return true;
            }
        return r.Fail(engine::Log::Concat("not a showcase event: \"", s, "\"")), false;
    }
    return r.Fail(engine::Log::Concat("expected a showcase event name or number, got ", engine::JsonTypeName(j))), false;
}

std::string AnimPartInfo::ConverAnimBase(ePartType partType) {
    switch (partType) {
    case ePartType::Body: return "custom_01";
    case ePartType::Head: return "custom_02";
    case ePartType::R_Hand:
    case ePartType::L_Hand: return "custom_03";
    case ePartType::R_Foot:
    case ePartType::L_Foot: return "custom_04";
    default: return {};
    }
}

const PartInfo* AnimPartInfo::SetupOf(ePartType partType) const {
    // A type outside the table gives null, which callers must test; DurationOf turns it into 0.
    const int slot = static_cast<int>(partType);
    if (slot < 0 || slot >= static_cast<int>(arrayPartInfo.size())) return nullptr;
    return &arrayPartInfo[static_cast<size_t>(slot)];
}

float AnimPartInfo::DurationOf(ePartType partType) const {
    const PartInfo* setup = SetupOf(partType);
    return setup ? setup->durationAnimParent : 0.0f;
}

void AnimPartInfo::TakePropMesh(const ConfigPart& part) {
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    if (!rig) return;
    // A hand or foot brings both sides: the right one to its set-up, the left one to the next.
    std::vector<ePartType> types;
    switch (part.partType) {
    case ePartType::R_Hand:
    case ePartType::L_Hand: types = {ePartType::R_Hand, ePartType::L_Hand}; break;
    case ePartType::R_Foot:
    case ePartType::L_Foot: types = {ePartType::R_Foot, ePartType::L_Foot}; break;
    default: types = {part.partType}; break;
    }
    for (ePartType t : types) {
        const PartInfo* setup = SetupOf(t);
        // The mesh comes from the rig for the part's character and this side; a side without a
        // set-up or mesh is skipped and the other still goes on.
        engine::SkinnedMeshRenderer* mesh = rig->GetMeshPart(part.characterId, t);
        if (!setup || !mesh) continue;
        if (engine::ShapeRenderer* filter = setup->partMeshFilter.Get()) filter->SetSharedMesh(mesh->SharedMesh());
        if (engine::ShapeRenderer* renderer = setup->partMeshRenderer.Get()) {
            if (const engine::Material* m = mesh->GetMaterial()) renderer->SetMaterial(*m);
            renderer->color = mesh->color;
        }
    }
}

void AnimPartInfo::PlayAnim(std::shared_ptr<const ConfigPart> configPart) {
    if (!configPart) return;
    // 1.-2.
    mListPartHighLight.clear();
    // Finish sends the matching true, so a showcase has to reach it.
    EditHeroMenu::eventFadeObjWhenMergePart.Invoke(false);
    currentConfigPart = configPart;
    // 3.-4.
    TakePropMesh(*configPart);
    currentPartInfo = SetupOf(configPart->partType);
    mRunDeltaTime = 0.0;
    mIndexAction = 0;
    // Set before the early return below, so a part without a set-up or animation name still
    // reaches Finish through Update.
    mCanPlayAnim = true;
    // 5.-7.
    if (!currentPartInfo || currentPartInfo->nameAnim.empty()) return;
    if (engine::Animator* model = hub ? hub->HubAnimator() : nullptr) {
        const std::string state = ConverAnimBase(configPart->partType);
        if (!state.empty()) model->CrossFade(state, currentPartInfo->blendStartAnimParent, 0.0f);
    }
    const bool reveal = hub && hub->initUpdatePart;
    if (!reveal && colectPart) {
        colectPart->GetGameObject()->SetActive(true);
        if (colectPart->HasState(currentPartInfo->nameAnim)) colectPart->Play(currentPartInfo->nameAnim, true);
    }
}

void AnimPartInfo::Update() {
    if (!mCanPlayAnim) return;
    // The events are checked before the clock moves, so one timed at 0 fires on the first Update.
    CheckEventAction();
    mRunDeltaTime += engine::Time::DeltaTime();
}

void AnimPartInfo::CheckEventAction() {
    const bool reveal = hub && hub->initUpdatePart;
    if (currentPartInfo && mIndexAction < static_cast<int>(currentPartInfo->arrayEventAnimPartConfig.size())) {
        const EventAnimPartConfig& e = currentPartInfo->arrayEventAnimPartConfig[static_cast<size_t>(mIndexAction)];
        // At most one event fires per frame, and a later one waits for those before it: with times
        // 1.0 and 0.4, the second fires on the frame after the first.
        if (mRunDeltaTime < e.durationEvent) return;
        const PartInfo* running = currentPartInfo;
        if (!reveal) {
            // An event that throws a std::exception is logged and then passed over, so the
            // showcase still moves on to Finish.
            try {
                RunEvent(e);
            } catch (const std::exception& error) {
                engine::Log::Error("hub showcase: event ", EventAnimPartName(e.eventAnimPart), " failed: ", error.what());
            }
        }
        // An event may have started a new showcase; the old one is over then.
        if (currentPartInfo != running || !mCanPlayAnim) return;
        ++mIndexAction;
        if (mIndexAction < static_cast<int>(currentPartInfo->arrayEventAnimPartConfig.size())) return;
        Finish();
        return;
    }
    // No set-up or no event: the showcase ends here and, as after its last event, the lock goes off (else the
    // strip, the cells and the model taps would stay locked until the hub opens again).
    Finish();
}

// With a full character the stats wait for the callback handed to eventFullPartChar, and a running
// highlight is stopped; otherwise they are shown here at once. When initUpdatePart is set,
// eventFullPartChar is not sent and colectPart is left alone, as PlayAnim did not switch it on.
void AnimPartInfo::Finish() {
    const bool reveal = hub && hub->initUpdatePart;
    GameData* data = GameData::I();
    const bool full = data && data->IsLoaded() && data->CurrentCharacter() && data->CurrentCharacter()->isFullPartChar();
    // Cleared before the events below, so a listener that starts a new showcase turns it on again
    // and keeps it.
    mCanPlayAnim = false;
    if (colectPart && !reveal) colectPart->GetGameObject()->SetActive(false);
    if (reveal || !full) {
        if (hub) hub->ShowSavedStats();
    } else if (cR_EventEnableHighLight) {
        StopCoroutine(cR_EventEnableHighLight);
        cR_EventEnableHighLight = {};
    }
    EditHeroMenu::eventFadeObjWhenMergePart.Invoke(true);
    if (reveal) return;
    // The callback may run later, so it carries its own Ref to the hub and tests it.
    engine::Ref<EditHeroMenu> owner = hub;
    EditHeroMenu::eventFullPartChar.Invoke(full, [owner] {
        if (owner) owner->ShowSavedStats();
    });
}

void AnimPartInfo::RunEvent(const EventAnimPartConfig& e) {
    using K = EventAnimPart;
    const K kind = e.eventAnimPart;
    // Grouped kinds are tried first and a match returns at once; the switch handles the single
    // ones and ignores the rest.
    if (ePartType t = TypeIn(kind, K::eventEnable_Body); t != ePartType::Invalid) return EventEnableObj(t);
    if (ePartType t = TypeIn(kind, K::eventDisable_Body); t != ePartType::Invalid) return EventDisableObj(t);
    if (ePartType t = TypeIn(kind, K::eventUpdatePartMesh_Body); t != ePartType::Invalid) return EventUpdatePartMesh(t);
    if (ePartType t = TypeIn(kind, K::eventEnableHighLight_Body); t != ePartType::Invalid) return PlayAnimHighLight(e, t);
    switch (kind) {
    case K::eventPlaySound: return EventPlaySound(e);
    case K::eventEnable_R_Arm_Weapon: return EventEnableObjArmWeaponRight();
    case K::eventEnable_L_Arm_Weapon: return EventEnableObjArmWeaponLeft();
    case K::eventDisable_R_Arm_Weapon: return EventDisableObjArmWeaponRight();
    case K::eventDisable_L_Arm_Weapon: return EventDisableObjArmWeaponLeft();
    default: return;
    }
}

void AnimPartInfo::EventEnableObj(ePartType partType) {
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    // The type is used as an index unchecked, so it must be one of the six; RunEvent passes on
    // only what TypeIn accepted.
    if (rig) GameHelper::SetShown(rig->currentParts[static_cast<size_t>(partType)], true);
}

void AnimPartInfo::EventDisableObj(ePartType partType) {
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    if (rig) GameHelper::SetShown(rig->currentParts[static_cast<size_t>(partType)], false);
}

void AnimPartInfo::EventPlaySound(const EventAnimPartConfig& eventActionSkill) {
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlaySound(eventActionSkill.nameSound);
}

void AnimPartInfo::EventUpdatePartMesh(ePartType partType) {
    FightServices::GameManager().Vibration();
    if (!hub || !currentConfigPart) return;
    // The left side is taken as the id after the shown part's: with partId 12 the left hand or
    // foot becomes 13. The other types put on the shown part itself.
    if (partType == ePartType::L_Hand || partType == ePartType::L_Foot) {
        hub->ChangePartCustom(currentConfigPart->partId + 1, partType);
        return;
    }
    GameData* data = GameData::I();
    SkinMapping* rig = hub->skinMapping.Get();
    if (!rig || !data || !data->CurrentCharacter()) return;
    CharacterPartsSave& saved = *data->CurrentCharacter();
    rig->ChangePart(*currentConfigPart, saved, saved.isWeaponPart, false);
}

void AnimPartInfo::EventEnableObjArmWeaponRight() {
    GameData* data = GameData::I();
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    // Showing a weapon needs isWeaponPart on the saved character, while the hide events below look
    // at backupPartWeapon instead.
    if (rig && data && data->CurrentCharacter() && data->CurrentCharacter()->isWeaponPart) GameHelper::SetShown(rig->objWeaponARM_R, true);
}

void AnimPartInfo::EventEnableObjArmWeaponLeft() {
    GameData* data = GameData::I();
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    if (rig && data && data->CurrentCharacter() && data->CurrentCharacter()->isWeaponPart) GameHelper::SetShown(rig->objWeaponARM_L, true);
}

void AnimPartInfo::EventDisableObjArmWeaponRight() {
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    if (rig && !EditHeroMenu::backupPartWeapon) GameHelper::SetShown(rig->objWeaponARM_R, false);
}

void AnimPartInfo::EventDisableObjArmWeaponLeft() {
    SkinMapping* rig = hub ? hub->skinMapping.Get() : nullptr;
    if (rig && !EditHeroMenu::backupPartWeapon) GameHelper::SetShown(rig->objWeaponARM_L, false);
}

void AnimPartInfo::PlayAnimHighLight(const EventAnimPartConfig& eventActionSkill, ePartType partType) {
    // An older highlight still waiting would switch the object off in the middle of the new one.
    if (cR_EventEnableHighLight) StopCoroutine(cR_EventEnableHighLight);
    cR_EventEnableHighLight = StartCoroutine(EventEnableHighLight(partType, eventActionSkill.durationShowHighLight));
}

engine::Routine AnimPartInfo::EventEnableHighLight(ePartType partType, float duration) {
    EditHeroMenu* owner = hub.Get();
    if (!owner) co_return;
    owner->StopFullCharHighLight();
    // The list grows through one showcase and PlayAnim empties it: a Body event followed by a Head
    // event highlights both.
    mListPartHighLight.push_back(partType);
    if (SkinMapping* rig = owner->skinMapping.Get()) rig->ShowNotify(mListPartHighLight);
    GameHelper::SetShown(owner->highlightEffect, true);
    co_await engine::WaitSeconds(duration);
    // The hub may have gone during the wait, so it is fetched again after each one.
    owner = hub.Get();
    if (!owner) co_return;
    auto* outline = owner->highlightEffect ? owner->highlightEffect->GetComponent<engine::OutlineHighlight>() : nullptr;
    if (outline) outline->SetOn(false);
    // The object stays on until the outline has faded: a fade of 0.4 gives 0.5 seconds, and no
    // outline gives 0.1.
    co_await engine::WaitSeconds((outline ? outline->fadeOutDuration : 0.0f) + 0.1f);
    owner = hub.Get();
    if (owner) GameHelper::SetShown(owner->highlightEffect, false);
    // Forgets the finished routine, so that nothing tries to stop it later.
    cR_EventEnableHighLight = {};
}
