// Equipping a part into the saved build and trying one on. Each change plays the part showcase on the hub
// model (AnimPartInfo), whose timed events swap the new part in (a right hand or foot brings its left twin at
// its own event) and whose end releases the merge lock; the routines wait the showcase's length and then
// restart the idle loop.
#include "data/record/GameData.h"
#include "framework/helpers/GameHelper.h"
#include "data/record/GlobalInfo.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/core/Log.h"

namespace {

bool FirstRun(const GameData& data) { return data.GetMatchCount() == 0 && data.stepTutorialEditHero() == 0; }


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

// The table row of a part as the strip holds it (shared with the cells), else a view of the table's row.
std::shared_ptr<const ConfigPart> EditHeroMenu::SharedPart(int partId) const {
    for (const auto& cell : _listAllPart)
        if (cell && cell->configPart && cell->configPart->partId == partId) return cell->configPart;
    const ConfigPart* row = FindPart(partId);
    // The tables live for the whole run: a view without ownership is safe.
    return row ? std::shared_ptr<const ConfigPart>(std::shared_ptr<const ConfigPart>(), row) : nullptr;
}

// The showcase of a part, or (without a showcase on the hub) its effect at once.
float EditHeroMenu::PlayShowcase(const std::shared_ptr<const ConfigPart>& part) {
    AnimPartInfo* show = AnimInfo();
    if (show) {
        show->PlayAnim(part);
        return show->DurationOf(part->partType);
    }
    if (!initUpdatePart && HasLeftTwin(part->partType))
        ChangePartCustom(part->partId + 1, static_cast<ePartType>(static_cast<int>(part->partType) + 1));
    eventFadeObjWhenMergePart.Invoke(true);
    return 0.0f;
}

void EditHeroMenu::ShowWeaponArms() {
    if (!skinMapping) return;
    GameHelper::SetShown(skinMapping->objWeaponARM_R, true);
    GameHelper::SetShown(skinMapping->objWeaponARM_L, true);
}

engine::Routine EditHeroMenu::CRChangePart(std::shared_ptr<const ConfigPart> configPart, std::function<void()> action) {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || !data->CurrentCharacter()) co_return;
    _isDoneAnimMergePart = false;
    StopTutorialStepDisplay();
    backupPartWeapon = data->CurrentCharacter()->isWeaponPart;
    if (initUpdatePart) {
        // The reveal of a fresh hub: the saved build as it is (the default hero's body on the first run).
        StopIdleLoop();
        if (FirstRun(*data)) {
            LoadHero(*data->CurrentCharacter(), backupPartWeapon, ePartType::Invalid, -1);
            ChangePartCustom(GlobalInfo::charDefault[0], ePartType::Body);
        }
        float wait = 0.0f;
        if (auto body = SharedPart(data->CurrentCharacter()->partsId[0])) wait = PlayShowcase(body);
        else eventFadeObjWhenMergePart.Invoke(true);
        GameHelper::SetShown(highlightEffect, true);
        GameHelper::SetShown(particleFullBody, true);
        co_await engine::WaitSeconds(wait);
        if (auto* outline = highlightEffect ? highlightEffect->GetComponent<engine::OutlineHighlight>() : nullptr)
            outline->SetOn(false);
        GameHelper::SetShown(highlightEffect, false);
        GameHelper::SetShown(particleFullBody, false);
        PlayIdleAnim();
        initUpdatePart = false;
        cR_ChangePart = {};
        co_return;
    }
    if (!configPart) co_return;
    const ConfigPart& part = *configPart;
    CharacterPartsSave& saved = *data->CurrentCharacter();
    const int oldPart = saved.partsId[static_cast<size_t>(part.partType)];
    const ConfigCharacter* heroBefore = GetMappingId(saved);
    try {
        data->UpdateCurrentCharacterPart(part);
    } catch (const std::exception& e) {
        engine::Log::Error("hub: part ", part.partId, " cannot be worn: ", e.what());
        eventFadeObjWhenMergePart.Invoke(true);
        PlayIdleAnim();
        cR_ChangePart = {};
        co_return;
    }
    if (GetMappingId(saved) == heroBefore) {
        if (rotateModel) rotateModel->ResetRotation();
    } else if (data->GetMatchCount() != 0 && data->stepTutorialEditHero() != 0) {
        // Another hero: its model, still showing the old part in this slot until the showcase swaps it.
        LoadHero(saved, backupPartWeapon, part.partType, oldPart);
        if (backupPartWeapon) ShowWeaponArms();
    }
    data->SetDataChanged(true);
    if (FirstRun(*data)) CountTutorialPick(part);
    RefreshVisibleCells();
    StopIdleLoop();
    const float wait = PlayShowcase(configPart);
    co_await engine::WaitSeconds(wait);
    PlayIdleAnim();
    cR_ChangePart = {};
    if (action) action();
}

engine::Routine EditHeroMenu::CRChangePart(int partId, std::function<void()> action) {
    GameData* data = GameData::I();
    std::shared_ptr<const ConfigPart> part = SharedPart(partId);
    if (!data || !data->IsLoaded() || !data->CurrentCharacter() || !part) {
        engine::Log::Error("hub: part ", partId, " cannot be tried on");
        co_return;
    }
    _isDoneAnimMergePart = false;
    if (auto* outline = highlightEffect ? highlightEffect->GetComponent<engine::OutlineHighlight>() : nullptr)
        outline->SetOn(false);
    GameHelper::SetShown(highlightEffect, false);
    GameHelper::SetShown(particleFullBody, false);
    const CharacterPartsSave& saved = *data->CurrentCharacter();
    GlobalInfo::characterPartsSaveTrial = std::make_shared<CharacterPartsSave>(BuildTrial(saved, *part));
    CharacterPartsSave& trial = *GlobalInfo::characterPartsSaveTrial;
    const int oldPart = trial.partsId[static_cast<size_t>(part->partType)];
    if (GetMappingId(saved) == GetMappingId(trial)) {
        if (rotateModel) rotateModel->ResetRotation();
    } else if (data->GetMatchCount() != 0 && data->stepTutorialEditHero() != 0) {
        LoadHero(trial, backupPartWeapon, part->partType, oldPart);
        if (backupPartWeapon) ShowWeaponArms();
    }
    RefreshVisibleCells();
    StopIdleLoop();
    const float wait = PlayShowcase(part);
    GameHelper::SetShown(highlightEffect, true);
    GameHelper::SetShown(particleFullBody, true);
    co_await engine::WaitSeconds(wait);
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
    std::shared_ptr<CharacterPartsSave> fightBuild = GlobalInfo::GetCharacterPartsSave();
    if (skinMapping && fightBuild) skinMapping->ChangePart(*row, *fightBuild, fightBuild->isWeaponPart, false);
}
