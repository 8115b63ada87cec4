/*
 * Waits for the strip to come to rest after a drag, then snaps it. Releasing a drag starts the
 * check as a coroutine; a new drag or disabling the component cancels it, so at most one check is
 * pending.
 */
#include "editor/ScrollerMainItem.h"

#include "editor/EditHeroMenu.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(ScrollerMainItem)

void ScrollerMainItem::OnBeginDrag(engine::ui::PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    StopSnapCheck();
    if (EditHeroMenu* hub = EditHeroMenu::I()) hub->isPlaySoundPart = true;
}

void ScrollerMainItem::OnEndDrag(engine::ui::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    StopSnapCheck();
    _CR_CheckSnap = StartCoroutine(CR_CheckSnap());
}

engine::Routine ScrollerMainItem::CR_CheckSnap() {
    while (true) {
        co_await engine::EndOfFrame();
        engine::ui::ListView* list = List();
        if (!list) break;
        // Either zero velocity or neither scrolling nor tweening counts as rest.
        if (list->Velocity() == 0.0f || (!list->IsScrolling() && !list->IsTweening())) {
            co_await engine::EndOfFrame();
            // Fetched again because the list may have gone during the extra frame.
            if (engine::ui::ListView* still = List()) still->Snap();
            break;
        }
    }
    // Clears the handle so StopSnapCheck does not stop a finished routine.
    _CR_CheckSnap = {};
}

void ScrollerMainItem::OnDisable() {
    ScrollRect::OnDisable();
    StopAllCoroutines();
    _CR_CheckSnap = {};
}

void ScrollerMainItem::StopSnapCheck() {
    if (_CR_CheckSnap) StopCoroutine(_CR_CheckSnap);
    _CR_CheckSnap = {};
}

engine::ui::ListView* ScrollerMainItem::List() const {
    if (EditHeroMenu* hub = EditHeroMenu::I(); hub && hub->partScroller) return hub->partScroller.Get();
    return GetGameObject()->GetComponent<engine::ui::ListView>();
}
