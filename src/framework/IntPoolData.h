#pragma once
// One pool to build for a fighter: the name the fight spawns it by, the template's resource path and how
// many copies to make up front. Stored inside tuning assets (combo moves, skills, effects).
#include <string>

#include "engine/data/Reflect.h"

struct IntPoolData {
    std::string namePoolObject;
    std::string templateLink;
    int num = 1;

    IntPoolData() = default;
    IntPoolData(std::string name, std::string link, int number)
        : namePoolObject(std::move(name)), templateLink(std::move(link)), num(number) {}

    KF_FIELDS(IntPoolData, namePoolObject, templateLink, num)
};
