/*
 * Shows the tutorial overlay's lessons one after another, moves the pointing hand to each lesson's
 * target and lets a tap end the running lesson. CheckShowStepTutorial runs after the opening
 * transition and again on each shared event. It fades the items out, records the one at indexStep
 * in currentStep, runs its start action and calls PlayAnimStep, which places the hand and then
 * raises indexStep. From there on currentStep, not indexStep, names the lesson on screen, and both
 * the hand routine and the tap check read it.
 */
#include "editor/TutorialEditHeroMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/ProcessState.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(TutorialEditHeroMenu)
KF_REGISTER_COMPONENT(TutorialEditHeroMenuItem)
KF_REGISTER_RESET(TutorialEditHeroMenu::ResetForTests)

namespace {

void SetAlpha(const engine::Ref<engine::ui::CanvasGroup>& group, float alpha) {
    if (engine::ui::CanvasGroup* g = group.Get()) {
        // A fade still running on the group is killed first, or it would write over the new alpha.
        engine::Tweens::Kill(g, false);
        g->alpha = alpha;
    }
}

} // namespace

void TutorialEditHeroMenu::ResetForTests() {
    counterChoosedPart = 0;
    listRemoveStepPart.clear();
    currentStep.Reset();
    eventCheckNextStepTutorial.Clear();
}

TutorialEditHeroMenu* TutorialEditHeroMenu::I() {
    return dynamic_cast<TutorialEditHeroMenu*>(KFramework::CanvasManager::GetMenu(Identifier, false));
}

std::vector<std::string> TutorialEditHeroMenu::RemainingStepParts() {
    std::vector<std::string> out;
    for (const std::string& text : listStepPart)
        if (std::find(listRemoveStepPart.begin(), listRemoveStepPart.end(), text) == listRemoveStepPart.end())
            out.push_back(text);
    return out;
}

TutorialEditHeroMenuItem* TutorialEditHeroMenu::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(arrayStepTutorial.size())) return nullptr;
    return arrayStepTutorial[static_cast<size_t>(index)].Get();
}

void TutorialEditHeroMenu::Awake() {
    SetAlpha(eventAnimTween.canvasHolder, 0.0f);
    for (const auto& item : arrayStepTutorial)
        if (item) SetAlpha(item->canvasHolder, 0.0f);
    if (imgBlock) imgBlock->SetActive(false);
}

void TutorialEditHeroMenu::OnEnable() {
    engine::Ref<TutorialEditHeroMenu> self(this);
    // The event is static and outlives this overlay; the kept id lets OnDisable take the listener
    // off again.
    mListenNext = eventCheckNextStepTutorial.Add([self] {
        if (self) self->CheckShowStepTutorial();
    });
}

void TutorialEditHeroMenu::OnDisable() {
    eventCheckNextStepTutorial.Remove(mListenNext);
    mListenNext = 0;
    if (mCR_ShowHand) StopCoroutine(mCR_ShowHand);
    mCR_ShowHand = {};
}

void TutorialEditHeroMenu::Init(const KFramework::OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    StopRing();
    // Starting the hand from alpha 0 makes PlayAnimStep fade it in over durationShow instead of at
    // once.
    SetAlpha(canvasHand, 0.0f);
    if (TutorialEditHeroMenuItem* first = Item(0)) SetAlpha(first->imgContentBg, 0.0f);
    // A tap seen before the overlay opened ends nothing.
    if (const auto* p = engine::ui::EventSystem::Current().Pointer(0)) mSeenPress = p->clickTime;
    engine::Ref<TutorialEditHeroMenu> self(this);
    eventAnimTween.PlayAnimShow(
        [self] {
            if (self) self->CheckShowStepTutorial();
        },
        false);
}

void TutorialEditHeroMenu::FadeItem(TutorialEditHeroMenuItem& item, float alpha, bool takesInput) {
    engine::ui::CanvasGroup* group = item.canvasHolder.Get();
    if (!group) return;
    // Input switches at once while the alpha takes 0.3 s, so an item fading out no longer catches
    // clicks.
    group->interactable = takesInput;
    group->blocksRaycasts = takesInput;
    // The old fade must go first: CheckShowStepTutorial fades every item out and may fade one of
    // them back in straight away.
    engine::Tweens::Kill(group, false);
    engine::UiTweens::Fade(*group, alpha, ItemFadeSeconds)->SetEase(engine::Ease::Linear);
}

void TutorialEditHeroMenu::CheckShowStepTutorial() {
    // 1.
    for (const auto& item : arrayStepTutorial)
        if (item) FadeItem(*item, 0.0f, false);
    // 2.
    TutorialEditHeroMenuItem* item = Item(indexStep);
    if (!item) return;
    currentStep.Reset(item);
    // Without a start action the lesson stays hidden and indexStep stays put, so the next event
    // tries the same lesson again.
    if (!item->eventStartStepAction) return;
    // 3.
    KFramework::BlockUI::Show();
    engine::Ref<TutorialEditHeroMenu> self(this);
    engine::Ref<TutorialEditHeroMenuItem> shown(item);
    if (item->delayShow > 0.0f) {
        // 4.
        eventAnimTween.PlayAnimHide(
            [self, shown] {
                if (!self || !shown) return;
                // The overlay is hidden by now, so the item and the hand are set up out of sight.
                // After delayShow the overlay shows again, and only then does the start action run
                // and the input block lift.
                self->FadeItem(*shown, 1.0f, true);
                self->PlayAnimStep();
                engine::Tweens::DelayedCall(
                    shown->delayShow,
                    [self, shown] {
                        if (!self || !shown) return;
                        self->eventAnimTween.PlayAnimShow(
                            [shown] {
                                if (shown && shown->eventStartStepAction) shown->eventStartStepAction();
                                KFramework::BlockUI::Hide();
                            },
                            false);
                    },
                    false, self.Get());
            },
            false);
        return;
    }
    // 5.
    FadeItem(*item, 1.0f, true);
    // The block lifts when the item's fade has ended.
    engine::Tweens::DelayedCall(ItemFadeSeconds, [] { KFramework::BlockUI::Hide(); }, false, this);
    // The start action runs here with indexStep still on this lesson; in the delayed branch
    // PlayAnimStep has already moved it on.
    if (item->eventStartStepAction) item->eventStartStepAction();
    PlayAnimStep();
}

void TutorialEditHeroMenu::PlayAnimStep() {
    TutorialEditHeroMenuItem* item = Item(indexStep);
    if (engine::ui::CanvasGroup* hand = canvasHand.Get()) {
        const float duration = hand->alpha >= 1.0f ? 0.0f : eventAnimTween.durationShow;
        engine::Ref<TutorialEditHeroMenu> self(this);
        engine::Tweens::Kill(hand, false);
        engine::UiTweens::Fade(*hand, 1.0f, duration)->SetEase(engine::Ease::OutQuad).OnComplete([self] {
            if (!self || !self->GetGameObject()->ActiveInHierarchy()) return;
            if (self->mCR_ShowHand) self->StopCoroutine(self->mCR_ShowHand);
            self->mCR_ShowHand = self->StartCoroutine(self->CRShowHand(0.3f));
        });
    }
    if (item && item->posTarget && rectTransHand) {
        const engine::ui::RectTransform& target = *item->posTarget;
        rectTransHand->SetAnchors(target.anchorMin, target.anchorMax);
        rectTransHand->SetAnchoredPosition(target.anchoredPosition);
        glm::vec3 scale = rectTransHand->GetTransform().LocalScale();
        // The sign comes from the target and the size from the hand: a hand at -0.8 over an
        // unmirrored target becomes 0.8, so mirroring doesn't carry over to the next lesson.
        const float sign = target.GetTransform().LocalScale().x < 0.0f ? -1.0f : 1.0f;
        scale.x = sign * std::abs(scale.x);
        rectTransHand->GetTransform().SetLocalScale(scale);
    }
    ++indexStep;
}

engine::Routine TutorialEditHeroMenu::CRShowHand(float bubbleDelay) {
    co_await engine::WaitSeconds(0.075f);
    if (vFX_Ring) vFX_Ring->SetActive(true);
    TutorialEditHeroMenuItem* item = currentStep.Get();
    if (item && item->imgContentBg && item->rectTransContentBg) {
        engine::ui::CanvasGroup& bubble = *item->imgContentBg;
        engine::ui::RectTransform& rect = *item->rectTransContentBg;
        engine::Tweens::Kill(&bubble, false);
        bubble.alpha = 0.0f;
        glm::vec2 at = rect.anchoredPosition;
        at.y = BubbleLowY;
        rect.SetAnchoredPosition(at);
        // Only the fade waits for bubbleDelay; the rise starts at once. With a delay of 0.3 s the
        // bubble begins to appear 60% into the 0.5 s rise, when OutQuad has covered 84% of the
        // way, at about 396 of 412.
        engine::UiTweens::Fade(bubble, 1.0f, 0.25f)->SetDelay(bubbleDelay).SetEase(engine::Ease::OutQuad);
        engine::UiTweens::AnchorPosY(rect, BubbleHighY, 0.5f)->SetEase(engine::Ease::OutQuad);
    }
    mCR_ShowHand = {};
}

void TutorialEditHeroMenu::StopRing() {
    if (vFX_Ring) vFX_Ring->SetActive(false);
}

void TutorialEditHeroMenu::HideAndPop() {
    // Cleared first, so a tap during the hide transition can't run an end action.
    canTouchScreen = false;
    engine::Ref<TutorialEditHeroMenu> self(this);
    eventAnimTween.PlayAnimHide(
        [self] {
            if (self) KFramework::CanvasManager::PopSelf(self.Get(), false);
        },
        true);
}

void TutorialEditHeroMenu::LateUpdate() {
    // A press that has been released since the last look (a click sets the press time at once).
    const auto* p = engine::ui::EventSystem::Current().Pointer(0);
    if (!p || p->pressed || p->clickTime == mSeenPress) return;
    // Recorded even while taps are off, so such a tap doesn't end a lesson once canTouchScreen is
    // set.
    mSeenPress = p->clickTime;
    if (!canTouchScreen) return;
    TutorialEditHeroMenuItem* item = currentStep.Get();
    if (item && item->eventEndStepAction) {
        // The action runs from a copy, because a new eventEndStepAction set on the item meanwhile
        // would destroy the function while it runs.
        auto end = item->eventEndStepAction;
        end();
    }
}
