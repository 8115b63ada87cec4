#pragma once
// The scene-singleton accessor of GameAds (whose own base is the ads manager).
#include "framework/singleton/SingletonMono.h"
#include "services/GameAds.h"

class GameAdsManager : public KFramework::SingletonMono<GameAds> {};
