#pragma once
// Whether the launch screen is still up: true from process start until the launch screen hands over to the
// hub (boot/FlashScreenPopup.cpp clears it; FlashScreenPopup::isLoading is the same flag). While it is set
// the common popups skip their Init, so nothing opens over start-up. A reset puts it back to true.
namespace KFramework {

class StartupScreen {
public:
    inline static bool isLoading = true;
};

} // namespace KFramework
