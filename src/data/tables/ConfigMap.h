#pragma once
// The maps a battle can take place on (`id` is the map scene's build index) and the day and night material
// sets every map is dressed with.
#include <cstdint>
#include <string>

#include "data/tables/AssetRef.h"
#include "data/tables/ColorRGBA.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigMapItem {
    int32_t id = 0;
    std::string nameMap;

    KF_FIELDS(ConfigMapItem, id, nameMap)
};

struct CollectMaterialMap {
    ColorRGBA colorLightMap; // fog and camera background
    MaterialRef ground;
    MaterialRef first;
    MaterialRef firstGlass;
    MaterialRef second;
    MaterialRef secondGlass;
    MaterialRef third;
    MaterialRef thirdGlass;
    MaterialRef fourth;
    MaterialRef fourthGlass;

    KF_FIELDS(CollectMaterialMap, colorLightMap, ground, first, firstGlass, second, secondGlass, third, thirdGlass,
              fourth, fourthGlass)
};

class ConfigMap : public ZRDataTable<ConfigMapItem> {
public:
    CollectMaterialMap allMatLight;
    CollectMaterialMap allMatNight;

    ConfigMap() { primaryKeyName = "id"; }

    KF_FIELDS_DERIVED(ConfigMap, ZRDataTable<ConfigMapItem>, allMatLight, allMatNight)
};
