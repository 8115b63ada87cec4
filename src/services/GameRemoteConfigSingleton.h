#pragma once
// The scene-singleton accessor of GameRemoteConfig.
#include "framework/singleton/SingletonMono.h"
#include "services/GameRemoteConfig.h"

class GameRemoteConfigSingleton : public KFramework::SingletonMono<GameRemoteConfig> {};
