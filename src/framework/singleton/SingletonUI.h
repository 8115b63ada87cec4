#pragma once
// The scene-singleton accessor for screens: the same lookup as SingletonMono, kept apart per T.
// The accessor class itself is an empty component (EditHeroMenuSingleton over EditHeroMenu); callers use
// SingletonUI<EditHeroMenu>::I(), which finds the screen's own component.
#include "engine/core/Component.h"
#include "framework/singleton/SceneSingletonSlot.h"

namespace KFramework {

template <class T> class SingletonUI : public engine::Component {
public:
    static T* I() { return singleton.Get(); }
    static T* instance() { return singleton.Get(); }
    static bool IsInstanceValid() { return singleton.IsValid(); }
    static void ResetForTests() { singleton.Reset(); }

private:
    inline static SceneSingletonSlot<T> singleton;
};

} // namespace KFramework
