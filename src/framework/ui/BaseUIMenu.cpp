/*
 * Supplies the default behaviour of a screen, whose closing goes through CanvasManager's stack.
 */
#include "framework/ui/BaseUIMenu.h"

#include <utility>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseAnimationOpenOrHide.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(KFramework::BaseUIMenu)

namespace KFramework {

void BaseUIMenu::Init(const OptionalInitParams&) {}

// Passing false keeps the instance for the next push instead of destroying it.
void BaseUIMenu::Pop() { CanvasManager::PopSelf(this, false); }

void BaseUIMenu::HideThenPop(BaseAnimationOpenOrHide& transition, UIAction& continuation, AfterHide order) {
    engine::Ref<BaseUIMenu> self(this);
    UIAction* slot = &continuation; // a member of this screen: alive while self is
    transition.PlayAnimHide(
        [self, slot, order] {
            // The hide may end after the screen is gone, and slot points into it, so this test
            // must come first.
            if (!self) return;
            // Emptied before anything else runs, so a new continuation stored during Pop or the
            // action is kept.
            UIAction action = std::exchange(*slot, UIAction{});
            if (order == AfterHide::PopThenContinue) {
                self->Pop();
                if (action) action();
                return;
            }
            if (action) action();
            if (self) self->Pop(); // the continuation may have destroyed the screen
        },
        true);
}

} // namespace KFramework
