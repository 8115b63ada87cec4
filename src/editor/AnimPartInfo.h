#pragma once
// The part showcase on the hub model. When a part is put on (equip, try-on, the reveal of a fresh hub) the
// model cross-fades into the collect state of the part's type while the prop shows the incoming part, and a
// timed list of events (set per part type in the hub template) shows and hides the model's parts, plays
// sounds, swaps the new part in, shows or hides the weapon arms and outlines parts. While it runs the hub's
// merge lock is on; the last event releases it and shows the saved build's stats (and the full-set glow).
//
// Events are timed from the showcase's start in game time, and at most one fires a frame, so events due at
// the same time fire on consecutive frames in their order. During the reveal events are counted but do
// nothing, the prop stays still and no full-set event is raised.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record/RecordEnums.h"
#include "data/tables/ConfigPart.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "engine/data/Reflect.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/audio/MenuSoundIndex.h"

class EditHeroMenu;

// What an event does. In each group of six the kinds follow the part types Body, Head, R_Hand, L_Hand,
// R_Foot, L_Foot.
enum class EventAnimPart : int {
    None = -1,
    eventEnable_Body = 0,        // 0..5: show the model's current part of the type
    eventDisable_Body = 6,       // 6..11: hide it
    eventPlaySound = 12,
    eventUpdatePartMesh_Body = 13, // 13..18: the showcased part (or its left twin) goes onto the model
    eventEnable_R_Arm_Weapon = 19,
    eventEnable_L_Arm_Weapon = 20,
    eventDisable_R_Arm_Weapon = 21,
    eventDisable_L_Arm_Weapon = 22,
    eventEnableHighLight_Body = 23, // 23..28: outline the type for durationShowHighLight
};
inline constexpr int EventAnimPartCount = 29;
// Content names events like "eventDisable_R_Hand" (or by number).
std::string EventAnimPartName(EventAnimPart kind);
void WriteJsonValue(engine::Json& out, const EventAnimPart& v);
bool ReadJsonValue(const engine::Json& j, EventAnimPart& v, engine::JsonReader& r);

struct EventAnimPartConfig {
    EventAnimPart eventAnimPart = EventAnimPart::None;
    KFramework::MenuSoundIndex nameSound = KFramework::MenuSoundIndex::None;
    float durationEvent = 0.0f;         // seconds from the showcase's start
    float durationShowHighLight = 0.0f; // how long a highlight keeps its outline on
    KF_FIELDS(EventAnimPartConfig, eventAnimPart, nameSound, durationEvent, durationShowHighLight)
};

// The showcase of one part type.
struct PartInfo {
    std::string nameAnim;             // the prop's state; empty starts no animation (events still run)
    float durationAnimParent = 0.0f;  // the showcase's length; the equip routines wait this long
    float blendStartAnimParent = 0.0f; // the model's cross-fade into the collect state (fraction of its length)
    std::vector<EventAnimPartConfig> arrayEventAnimPartConfig; // in firing order
    // The prop's shape and material take the incoming part's.
    engine::Ref<engine::ShapeRenderer> partMeshFilter;
    engine::Ref<engine::ShapeRenderer> partMeshRenderer;
    KF_FIELDS(PartInfo, nameAnim, durationAnimParent, blendStartAnimParent, arrayEventAnimPartConfig, partMeshFilter,
              partMeshRenderer)
};

class AnimPartInfo : public engine::Component {
public:
    engine::Ref<engine::Animator> colectPart; // the prop's animator
    std::vector<PartInfo> arrayPartInfo;      // six, by ePartType
    KF_FIELDS(AnimPartInfo, colectPart, arrayPartInfo)

    // The hub this showcase plays for (set by the hub).
    engine::Ref<EditHeroMenu> hub;

    // Run state.
    const PartInfo* currentPartInfo = nullptr;
    std::shared_ptr<const ConfigPart> currentConfigPart;
    bool mCanPlayAnim = false;
    double mRunDeltaTime = 0.0;
    int mIndexAction = 0;
    engine::RoutineHandle cR_EventEnableHighLight;
    std::vector<ePartType> mListPartHighLight;

    // Starts the showcase of a part; a running one is abandoned (its remaining events never fire).
    void PlayAnim(std::shared_ptr<const ConfigPart> configPart);
    // Looks at the next event; runs every frame while a showcase plays.
    virtual void CheckEventAction();
    // The model's collect state of a type: "custom_01" body, "custom_02" head, "custom_03" hands,
    // "custom_04" feet; empty otherwise.
    static std::string ConverAnimBase(ePartType partType);
    // The set-up of a type (null when the template has none).
    const PartInfo* SetupOf(ePartType partType) const;
    // The showcase length of a type (0 without a set-up).
    float DurationOf(ePartType partType) const;

    // The event actions.
    void EventEnableObj(ePartType partType);
    void EventDisableObj(ePartType partType);
    void EventPlaySound(const EventAnimPartConfig& eventActionSkill);
    void EventUpdatePartMesh(ePartType partType);
    void EventEnableObjArmWeaponRight();
    void EventEnableObjArmWeaponLeft();
    void EventDisableObjArmWeaponRight();
    void EventDisableObjArmWeaponLeft();
    void PlayAnimHighLight(const EventAnimPartConfig& eventActionSkill, ePartType partType);
    engine::Routine EventEnableHighLight(ePartType partType, float duration);

protected:
    void Update() override;

private:
    void RunEvent(const EventAnimPartConfig& e);
    // The end of a showcase: the stats of the saved build, the lock off, the full-set event.
    void Finish();
    void TakePropMesh(const ConfigPart& part);
};
