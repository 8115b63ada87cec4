#pragma once
// The full-screen input block ("BlockUI"), put up while a screen opens or closes so the player cannot tap
// into it half way. It is one screen, not a counter: the first Hide lowers it for everybody.
#include <string>

#include "engine/core/Ref.h"
#include "framework/ui/BaseUIMenu.h"

namespace KFramework {

class BlockUI : public BaseUIMenu {
public:
    inline static const std::string Identifier = "BlockUI";

    // The block, built (and closed again) on first use.
    static BlockUI* I();
    // Opens it unless it is open.
    static void Show();
    // Closes it when it is open.
    static void Hide();
    static bool IsShown();

    static void ResetForTests() { i.Reset(); }

private:
    inline static engine::Ref<BlockUI> i;
};

} // namespace KFramework
