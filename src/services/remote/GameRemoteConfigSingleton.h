#pragma once
// The scene-singleton accessor of GameRemoteConfig.
#include "framework/singleton/SingletonMono.h"
#include "services/remote/GameRemoteConfig.h"

class GameRemoteConfigSingleton : public KFramework::SingletonMono<GameRemoteConfig> {};
