#pragma once
// The launch screen ("Popup/FlashScreenPopup"). The common popups read isLoading: while it is set, they open
// without their Init work (the launch screen opens and closes them only to have them built and cached).
#include "framework/ui/BaseUIMenu.h"

class FlashScreenPopup : public KFramework::BaseUIMenu {
public:
    inline static bool isLoading = false;
};
