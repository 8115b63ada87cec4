#pragma once
// A map scene's fog: applies its values to the renderer's global fog whenever it is enabled. The map's day
// or night light colour, when the map has one, is applied after it (MapInfo's Start), so only the mode and
// distances stay from here.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderSettings.h"

class MapFogSetting : public engine::Component {
public:
    bool fogStatus = true;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;

    KF_FIELDS(MapFogSetting, fogStatus, fogColor, fogMode, fogStartDistance, fogEndDistance, fogDensity)

    void UpdateFogSetting() const;

protected:
    void OnEnable() override { UpdateFogSetting(); }
};
