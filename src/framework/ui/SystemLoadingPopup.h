#pragma once
// The "Loading..." overlay the ads layer and the cross-promotion player put over everything while they wait
// for the system. CanvasManager::ShowSystemLoadingPopup builds it in code, outside the four layers; it keeps
// itself the canvas's last child so it draws above every layer and the banner strip. Its dots count the real
// seconds: one, two and three dots for one second each, the text keeping its length.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"

namespace KFramework {

class SystemLoadingPopup : public BaseUIMenu {
public:
    inline static const std::string WaitText = "Loading...";

    engine::Ref<engine::ui::Text> mWaitText;

    // The text shown at a real time.
    static std::string TextAt(double realSeconds);

protected:
    void Start() override;
    void Update() override;
};

} // namespace KFramework
