/*
 * Shows a single part of a hero by hiding the rest of a shared rig model. MakeModel creates the
 * copy once, normally from Awake, and Show then reuses it for each new part: it hides what was
 * visible, finds the part by its hero's name and its own mapping name, and places the whole model
 * by the pose table. The pose moves the model while the sway turns the holder above it, so the two
 * do not overwrite each other.
 */
#include "fight/rig/ShowPartItem.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ModelView.h"

KF_REGISTER_COMPONENT(ShowPartItem)

namespace {


// Prefers the template already held in the game's load data and loads it by path when the entry is
// absent or null.
CharacterTemplatePtr RigTemplate() {
    auto cached = GameLoadData::allCharacterPrefabs.find(ShowPartItem::TemplateName);
    if (cached != GameLoadData::allCharacterPrefabs.end() && cached->second) return cached->second;
    return engine::Template::Load(ConfigDataManager::CharacterPrefabPath(ShowPartItem::TemplateName));
}

} // namespace

// The result points into the table passed in, so it is valid only as long as that table lives and
// its lists do not change.
const ConfigPosAndSizePartUIRecord* ShowPartItem::FindPose(const ConfigPosAndSizePartUI& table, const ConfigPart& part,
                                                           bool underWeaponArm, bool inWinPopup) {
    const auto inView = [&](const ConfigPosAndSizePartUIRecord& r) { return inWinPopup ? r.inWinPopup : r.inMainMenu; };
    for (const auto& r : table.specialParts)
        if (r.partId == part.partId && inView(r)) return &r;
    // Table order matters: of several records that fit, the first one wins.
    const auto first = [&](auto&& match) -> const ConfigPosAndSizePartUIRecord* {
        for (const auto& r : table.records)
            if (r.partType == part.partType && inView(r) && match(r)) return &r;
        return nullptr;
    };
    // The first rule that applies decides alone. A part under the weapon arm with no weapon record
    // for its type and view gets null; it does not fall back to the animal or plain pose.
    if (underWeaponArm) return first([](const ConfigPosAndSizePartUIRecord& r) { return r.isWeapont; });
    if (part.isOtherPart) return first([](const ConfigPosAndSizePartUIRecord& r) { return r.isAnimalPart; });
    // Accepts the first record of the type in this view, whatever its weapon and animal flags, so
    // the order of the records decides which one a plain part gets.
    return first([](const ConfigPosAndSizePartUIRecord&) { return true; });
}

void ShowPartItem::Awake() { MakeModel(true); }

// Renderers are changed on the instantiated copy, not on the template. On failure the references
// stay unset, and Show then returns early because it finds no rig.
void ShowPartItem::MakeModel(bool noShadows) {
    engine::GameObject* holder = holderRotate.Get();
    if (!holder) {
        engine::Log::Error("ShowPartItem ", GetGameObject()->Name(), ": no holderRotate");
        return;
    }
    // The holder's rect shows the model.
    if (engine::GameObject* view = holderPart.Get(); view && !view->GetComponent<engine::ui::ModelView>())
        view->AddComponent<engine::ui::ModelView>();
    CharacterTemplatePtr rig = RigTemplate();
    engine::GameObject* copy = rig ? rig->Instantiate(holder) : nullptr;
    if (!copy) {
        engine::Log::Error("ShowPartItem: cannot make the part model from ", TemplateName);
        return;
    }
    mObjPart.Reset(copy);
    mSkinMapping.Reset(copy->GetComponent<SkinMapping>());
    if (!mSkinMapping) return;
    mSkinMapping->SetAnimOverridePart();
    for (const auto& collider : mSkinMapping->listPartCollider)
        if (engine::GameObject* c = collider.Get()) c->SetActive(false);
    if (!noShadows) return;
    // Passing true takes in inactive objects too, which matters as parts hidden now may be shown
    // later.
    for (engine::SkinnedMeshRenderer* mesh : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        mesh->castShadows = false;
        mesh->receiveShadows = false;
    }
}

void ShowPartItem::SetData(int partId, bool canPlayAnimRotate) { Show(partId, false, canPlayAnimRotate); }

void ShowPartItem::SetDataInWinPopup(int partId) {
    // Awake normally has the model ready, made without shadows. The model is made here, with its
    // shadow settings left alone, only when there is none yet.
    if (!mObjPart) MakeModel(false);
    Show(partId, true, true);
}

void ShowPartItem::Show(int partId, bool inWinPopup, bool rotate) {
    // Hides the group that the last call switched on. Without this, the parent of the former part
    // would stay active under the next one.
    if (engine::GameObject* old = mTransParent.Get()) old->SetActive(false);
    mTransParent.Reset();
    SkinMapping* rig = mSkinMapping.Get();
    if (!rig) return;
    // All heroes' parts are hidden before the new one is looked up, so a part with no hero on the
    // rig leaves nothing of the old one visible.
    for (const CharacterMappingName& entry : rig->characters) entry.SetActiveAll(false);

    const ConfigPart& part = ConfigDataManager::Characters().GetPartById(partId);
    const ConfigCharacter* hero = ConfigDataManager::Characters().GetCharacterById(part.characterId);
    const CharacterMappingName* entry = nullptr;
    if (hero)
        for (const CharacterMappingName& e : rig->characters)
            if (e.name == hero->characterName) {
                entry = &e;
                break;
            }
    if (!entry) {
        engine::Log::Warning("ShowPartItem: part ", partId, " has no hero on the rig; nothing to show");
        return;
    }
    engine::GameObject* firstPart = nullptr;
    bool shown = false;
    for (const auto& p : entry->parts) {
        engine::GameObject* o = p.Get();
        if (!o) continue;
        // Taken from the first listed part that exists, match or not, because its parent is needed
        // even when the wanted part is not in the list.
        if (!firstPart) firstPart = o;
        const bool match = o->Name() == part.mappingName;
        o->SetActive(match);
        shown = shown || match;
    }
    engine::GameObject* parent = firstPart ? firstPart->Parent() : nullptr;
    // Kept for the next call, which hides this group again.
    mTransParent.Reset(parent);
    if (parent) {
        // A part whose parent is inactive would stay invisible even when active itself.
        parent->SetActive(true);
        // A part the entry does not list (a hero's extra part) sits beside the listed ones.
        if (!shown)
            for (const auto& child : parent->Children())
                if (!child->IsDestroyed() && child->Name() == part.mappingName) child->SetActive(true);
    }

    const ConfigPosAndSizePartUIRecord* pose =
        ConfigDataManager::configPosAndSizePartUI
            ? FindPose(*ConfigDataManager::configPosAndSizePartUI, part, parent && parent->Name() == "Weapon_Arm", inWinPopup)
            : nullptr;
    if (!pose) {
        engine::Log::Error("ShowPartItem: no ", inWinPopup ? "win-screen" : "menu", " pose for part ", partId);
    } else if (engine::GameObject* model = mObjPart.Get()) {
        engine::Transform& t = model->GetTransform();
        t.SetLocalPosition(pose->pos);
        t.SetLocalEulerAngles(pose->rotate);
        t.SetLocalScale(glm::vec3(pose->size));
    }
    if (rotate) StartSway();
}

void ShowPartItem::StartSway() {
    engine::GameObject* holder = holderRotate.Get();
    if (!holder) return;
    // Removes a sway that is still running, so repeated calls do not stack loops on one holder.
    // The angle is then reset, so that the new swing starts from the front and not from where the
    // old one stopped.
    engine::Tweens::Kill(holder, false);
    holder->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    const GlobalInfo& info = *GlobalInfo::I();
    engine::Tweens::LocalRotate(holder->GetTransform(), info.rotateAnglePartMain, info.durationRotateAnglePartMain)
        ->SetEase(info.easeTypeRotateAnglePartMain)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// The tween must go before the angle is reset, or its next update would turn the holder away
// again.
void ShowPartItem::CheckKillRotatePart() {
    engine::GameObject* holder = holderRotate.Get();
    if (!holder) return;
    engine::Tweens::Kill(holder, false);
    holder->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
}
