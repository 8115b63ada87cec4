// Equipping a part into the saved build and trying one on. The part showcase on the hub model (the merge and
// its timed mesh swap) is not in the game yet: a change takes effect at once, a right hand or foot brings its
// left twin in the same step, and the merge lock is released a frame later.
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"

namespace {

bool FirstRun(const GameData& data) { return data.GetMatchCount() == 0 && data.stepTutorialEditHero() == 0; }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A right hand or foot is followed by its left twin in the part table.
bool HasLeftTwin(ePartType type) { return type == ePartType::R_Hand || type == ePartType::R_Foot; }

} // namespace

void EditHeroMenu::StartChangePart(std::shared_ptr<const ConfigPart> configPart, std::function<void()> action) {
    if (cR_ChangePart) StopCoroutine(cR_ChangePart);
    cR_ChangePart = StartCoroutine(CRChangePart(std::move(configPart), std::move(action)));
}

void EditHeroMenu::StartTryOn(int partId, std::function<void()> action) {
    if (cR_ChangePart02) StopCoroutine(cR_ChangePart02);
    cR_ChangePart02 = StartCoroutine(CRChangePart(partId, std::move(action)));
}

CharacterPartsSave EditHeroMenu::BuildTrial(const CharacterPartsSave& saved, const ConfigPart& part) {
    std::array<int, PartSlotCount> ids;
    ids.fill(-1);
    for (int slot = 0; slot < PartSlotCount; ++slot) {
        if (ids[static_cast<size_t>(slot)] != -1) continue;
        if (slot != static_cast<int>(part.partType)) {
            ids[static_cast<size_t>(slot)] = saved.partsId[static_cast<size_t>(slot)];
            continue;
        }
        ids[static_cast<size_t>(slot)] = part.partId;
        if (HasLeftTwin(part.partType)) ids[static_cast<size_t>(slot + 1)] = part.partId + 1;
    }
    const ConfigPart* body = FindPart(ids[0]);
    bool fullSet = body != nullptr;
    for (int id : ids) {
        const ConfigPart* p = FindPart(id);
        fullSet = fullSet && p && p->characterId == body->characterId;
    }
    const bool weapon = part.partType == ePartType::R_Hand ? part.isWeaponPart : saved.isWeaponPart;
    return CharacterPartsSave(ids, weapon, fullSet);
}

engine::Routine EditHeroMenu::CRChangePart(std::shared_ptr<const ConfigPart> configPart, std::function<void()> action) {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || !data->CurrentCharacter()) co_return;
    _isDoneAnimMergePart = false;
    eventFadeObjWhenMergePart.Invoke(false);
    backupPartWeapon = data->CurrentCharacter()->isWeaponPart;
    MissingOnce("the part showcase: parts change at once");
    if (initUpdatePart) {
        // The reveal of a fresh hub: the saved build as it is (the default hero's body on the first run).
        StopIdleLoop();
        if (FirstRun(*data)) ChangePartCustom(GlobalInfo::charDefault[0], ePartType::Body);
        SetShown(highlightEffect, true);
        SetShown(particleFullBody, true);
        co_await engine::NextFrame();
        SetShown(highlightEffect, false);
        SetShown(particleFullBody, false);
        PlayIdleAnim();
        initUpdatePart = false;
        cR_ChangePart = {};
        co_return;
    }
    if (!configPart) co_return;
    const ConfigPart& part = *configPart;
    try {
        data->UpdateCurrentCharacterPart(part);
    } catch (const std::exception& e) {
        engine::Log::Error("hub: part ", part.partId, " cannot be worn: ", e.what());
        PlayIdleAnim();
        cR_ChangePart = {};
        co_return;
    }
    data->SetDataChanged(true);
    RefreshVisibleCells();
    StopIdleLoop();
    // The showcase's left-part event, at once.
    if (HasLeftTwin(part.partType))
        ChangePartCustom(part.partId + 1, static_cast<ePartType>(static_cast<int>(part.partType) + 1));
    co_await engine::NextFrame();
    PlayIdleAnim();
    cR_ChangePart = {};
    if (action) action();
}

engine::Routine EditHeroMenu::CRChangePart(int partId, std::function<void()> action) {
    GameData* data = GameData::I();
    const ConfigPart* part = FindPart(partId);
    if (!data || !data->IsLoaded() || !data->CurrentCharacter() || !part) {
        engine::Log::Error("hub: part ", partId, " cannot be tried on");
        co_return;
    }
    _isDoneAnimMergePart = false;
    eventFadeObjWhenMergePart.Invoke(false);
    SetShown(highlightEffect, false);
    SetShown(particleFullBody, false);
    GlobalInfo::characterPartsSaveTrial = std::make_shared<CharacterPartsSave>(BuildTrial(*data->CurrentCharacter(), *part));
    RefreshVisibleCells();
    StopIdleLoop();
    SetShown(highlightEffect, true);
    SetShown(particleFullBody, true);
    co_await engine::NextFrame();
    PlayIdleAnim();
    cR_ChangePart02 = {};
    if (action) action();
}

void EditHeroMenu::ChangePartCustom(int partId, ePartType) {
    const ConfigPart* row = FindPart(partId);
    GameData* data = GameData::I();
    if (!row || !data) {
        engine::Log::Error("hub: no part ", partId, " to put on");
        return;
    }
    if (!GlobalInfo::characterPartsSaveTrial) data->UpdateCurrentCharacterPart(*row);
}

void EditHeroMenu::PlayIdleAnim() {
    _isDoneAnimMergePart = true;
    eventFadeObjWhenMergePart.Invoke(true);
}
