#pragma once
// A key and a text of the platform build settings; nothing reads it at run time.
#include <string>

#include "engine/data/Reflect.h"

class KeyStringConfig {
public:
    std::string key;
    std::string value;
    KF_FIELDS(KeyStringConfig, key, value)
};
