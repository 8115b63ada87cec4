/*
 * Drives the hub's stats panel from two sides: direct calls with the build's values, and the hub's
 * static full-set event, heard while the panel is enabled. Both stats go through one counter,
 * which compares the new value with the remembered one, starts the text tween and sets the arrow.
 * The remembered value is the target of the last count, not the number on screen at that moment.
 */
#include "editor/EditHeroInfo.h"

#include <cmath>

#include "data/record/GameData.h"
#include "editor/EditHeroMenu.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(EditHeroInfo)

namespace {

// The colour fields hold bare digits, so the "#" is added here; digits that do not parse give
// white.
engine::ui::Color HexColor(const std::string& digits) {
    return engine::ui::Color::Parse("#" + digits).value_or(engine::ui::Color::White());
}

} // namespace

void EditHeroInfo::OnEnable() {
    engine::Ref<EditHeroInfo> self(this);
    // The event is static and can outlive the panel, so the listener holds a Ref and tests it
    // before use.
    mListen = EditHeroMenu::eventFullPartChar.Add([self](bool status, std::function<void()> action) {
        if (self) self->EventFadeObjWhenMergePart(status, action);
    });
}

void EditHeroInfo::OnDisable() {
    EditHeroMenu::eventFullPartChar.Remove(mListen);
    mListen = 0;
}

void EditHeroInfo::UpdateUI(int valueHp, int valueDmg, bool canShowBonus) {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || data->GetMatchCount() == 0) return;
    CheckCounterValueStat(textValueHp.Get(), imgArrowHpBg.Get(), imgArrowHp.Get(), _backupValueHp, valueHp);
    CheckCounterValueStat(textValueDmg.Get(), imgArrowDmgBg.Get(), imgArrowDmg.Get(), _backupValueDmg, valueDmg);
    if (objHolderBonus) objHolderBonus->SetActive(canShowBonus);
}

void EditHeroInfo::CheckCounterValueStat(engine::ui::Text* textValue, engine::ui::Image* imgArrowBg,
                                         engine::ui::Image* imgArrow, int& backupValue, int value) {
    // A call during a running count restarts from the last target: with 100 to 150 under way, a
    // new value of 130 puts the text at 150 and counts down to 130. An equal value leaves text and
    // arrow as they are.
    const int from = backupValue;
    if (from == value) return;
    if (textValue) {
        engine::Tweens::Kill(textValue, false);
        engine::Ref<engine::ui::Text> text(textValue);
        auto shown = std::make_shared<float>(static_cast<float>(from));
        textValue->SetText(std::to_string(from));
        engine::Tweens::To<float>(
            [shown] { return *shown; },
            [shown, text](const float& v) {
                *shown = v;
                if (text) text->SetText(std::to_string(static_cast<int>(std::lround(v))));
            },
            static_cast<float>(value), CountSeconds, textValue)
            ->SetEase(engine::Ease::Linear);
    }
    const bool rising = from < value;
    if (imgArrowBg) {
        imgArrowBg->SetColor(HexColor(rising ? hexColorGreenBg : hexColorRedBg));
        engine::GameObject* arrow = imgArrowBg->GetGameObject();
        arrow->SetActive(true);
        engine::Tweens::Kill(arrow, false);
        // A y scale of -1 flips the arrow for a fall.
        arrow->GetTransform().SetLocalScale({1.0f, rising ? 1.0f : -1.0f, 1.0f});
    }
    if (imgArrow) imgArrow->SetColor(HexColor(rising ? hexColorGreen : hexColorRed));
    backupValue = value;
}

void EditHeroInfo::EventFadeObjWhenMergePart(bool status, const std::function<void()>& action) {
    // With status false neither the bounce nor the action happens; otherwise the action below runs
    // at once, ahead of the delayed bounce.
    if (!status) return;
    engine::Ref<engine::ui::Image> bg = imgBg;
    engine::Tweens::DelayedCall(
        BounceDelay,
        [bg] {
            if (!bg) return;
            engine::GameObject* panel = bg->GetGameObject();
            engine::Transform& t = panel->GetTransform();
            // A bounce still running would work on the same scale, so it is killed first.
            engine::Tweens::Kill(panel, false);
            auto up = engine::Tweens::Scale(t, 1.1f, 0.2f);
            up->SetEase(engine::Ease::OutBack);
            auto down = engine::Tweens::Scale(t, 1.0f, 0.2f);
            down->SetEase(engine::Ease::OutBack);
            engine::Tweens::NewSequence(panel)->Append(up).Append(down);
        },
        false, this);
    if (action) action();
}
