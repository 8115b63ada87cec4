/*
 * Copies all six fields into the current render settings unconditionally, so among several writers
 * the last one decides the fog.
 */
#include "fight/arena/MapFogSetting.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(MapFogSetting)

void MapFogSetting::UpdateFogSetting() const {
    engine::RenderSettings& fog = engine::RenderSettings::Current();
    fog.fog = fogStatus;
    fog.fogColor = fogColor;
    fog.fogMode = fogMode;
    fog.fogStartDistance = fogStartDistance;
    fog.fogEndDistance = fogEndDistance;
    fog.fogDensity = fogDensity;
}
