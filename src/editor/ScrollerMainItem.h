#pragma once
// The hub's part strip scroll view: a drag start makes newly bound cells click (the hub's isPlaySoundPart);
// a drag end starts a snap check that waits for the strip to stop gliding before it snaps the list view to
// its snap place, so a strip let go mid-glide snaps only once it has stopped. A new drag or disabling the
// view stops the check.
#include "engine/core/Routine.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"

class ScrollerMainItem : public engine::ui::ScrollRect {
public:
    // No fields of its own: the template sets the scroll view's.
    engine::RoutineHandle _CR_CheckSnap;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    engine::Routine CR_CheckSnap();

protected:
    void OnDisable() override;

private:
    void StopSnapCheck();
    // The hub's list view when a hub is open, else the one beside this view.
    engine::ui::ListView* List() const;
};
