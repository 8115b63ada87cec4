#pragma once
// The launch screen (being built): only its loading flag so far.
#include "engine/core/Component.h"

class FlashScreenPopup : public engine::Component {
public:
    inline static bool isLoading = true;
};
