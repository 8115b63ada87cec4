/*
 * Keeps one input block screen on CanvasManager's stack and remembers it in a reference shared by
 * the static calls.
 */
#include "framework/ui/BlockUI.h"

#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(KFramework::BlockUI)

namespace KFramework {

namespace {

void Remember() {
    // The static initialiser runs once, so repeated calls add a single reset.
    static const bool registered = (ProcessState::AddReset([] { BlockUI::ResetForTests(); }), true);
    (void)registered;
}

BlockUI* AsBlock(BaseUIMenu* screen) {
    // Null passes through as null, but a screen of another class throws.
    auto* block = dynamic_cast<BlockUI*>(screen);
    if (screen && !block) throw UIError("the screen \"" + BlockUI::Identifier + "\" is not an input block");
    return block;
}

} // namespace

BlockUI* BlockUI::I() {
    Remember();
    if (BlockUI* b = i.Get()) return b;
    // One that Show already opened, or one waiting in the cache, is the block.
    if (BaseUIMenu* known = CanvasManager::GetMenu(Identifier)) {
        i.Reset(AsBlock(known));
        return i.Get();
    }
    BlockUI* built = AsBlock(CanvasManager::Push(Identifier));
    i.Reset(built);
    // Push was needed to build it; popping at once leaves it closed in the cache.
    built->Pop();
    return built;
}

void BlockUI::Show() {
    Remember();
    if (CanvasManager::IsSpecificUIShown(Identifier)) return;
    BlockUI* opened = AsBlock(CanvasManager::Push(Identifier));
    // An instance already remembered is kept, even if Push opened another.
    if (!i) i.Reset(opened);
}

void BlockUI::Hide() {
    if (BaseUIMenu* open = CanvasManager::IsSpecificUIShown(Identifier)) open->Pop();
}

bool BlockUI::IsShown() { return CanvasManager::IsSpecificUIShown(Identifier) != nullptr; }

} // namespace KFramework
