#pragma once
// A scene singleton: I() gives the stored instance, else the first active T in the loaded scenes, else a new
// root object named "[@T]" carrying a T (not kept across scene loads). Main thread only.
//
//   class AudioManager : public KFramework::SingletonMono<AudioManager> { ... };
//   class GameAdsManager : public KFramework::SingletonMono<GameAds> {};   // accessor for a fixed base
#include "engine/core/Component.h"
#include "framework/singleton/SceneSingletonSlot.h"

namespace KFramework {

template <class T> class SingletonMono : public engine::Component {
public:
    static T* I() { return singleton.Get(); }
    static T* instance() { return singleton.Get(); }
    // Never finds or creates one.
    static bool IsInstanceValid() { return singleton.IsValid(); }
    static void ResetForTests() { singleton.Reset(); }

private:
    inline static SceneSingletonSlot<T> singleton;
};

} // namespace KFramework
