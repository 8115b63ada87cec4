#pragma once
// A screen of the menu stack. The stack opens it (activate, Init, reset its front time) and closes it (into
// the cache of its identifier, or destroyed). Its template fields say where it lives and how it is kept.
#include <string>

#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/InitParams.h"
#include "framework/ui/eUILayer.h"

namespace KFramework {

class BaseAnimationOpenOrHide;

class BaseUIMenu : public BaseUIComp {
public:
    eUILayer _UILayer = eUILayer::Menu;
    bool _Unique = true;      // kept for templates: the stack itself does not consult it
    bool _canDestroy = false; // a cached instance DestroyAllUICanDestroy may destroy
    bool _trackMenu = false;  // a Menu-layer screen that reports its front time when it closes
    KF_FIELDS(BaseUIMenu, _UILayer, _Unique, _canDestroy, _trackMenu)

    // Set by the stack right after the instance is built.
    std::string UIIdentifier;
    // Real seconds this screen has been the topmost Menu-layer screen since it was last opened.
    float MenuActiveTime = 0.0f;

    eUILayer UILayer() const { return _UILayer; }
    bool IsUnique() const { return _Unique; }
    bool CanDestroy() const { return _canDestroy; }
    bool TrackMenu() const { return _trackMenu; }

    // The push's parameters (nullopt when none were given). Overrides call the base first.
    virtual void Init(const OptionalInitParams& initParams);
    // Closes this screen into its cache.
    virtual void Pop();
    // The back key while this screen is the key target.
    virtual void HandleSafeChoice() {}
    // The Return key.
    virtual void HandleNextChoice() {}
    // Any other key.
    virtual void HandleOtherKeys() {}

    // The usual close: plays the hide on the screen's transition (with its input block), then pops this screen
    // and runs the continuation it was opened with, in the order given. The continuation is taken when the
    // hide ends, so one opening runs it once however often the close is asked; a screen destroyed before then
    // runs nothing.
    enum class AfterHide { PopThenContinue, ContinueThenPop };
    void HideThenPop(BaseAnimationOpenOrHide& transition, UIAction& continuation,
                     AfterHide order = AfterHide::PopThenContinue);

    void UpdateActiveTime(float delta) { MenuActiveTime += delta; }
    void ResetActiveTime() { MenuActiveTime = 0.0f; }
};

} // namespace KFramework
