#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetValidator.h"

using namespace engine;

namespace {

// The game's own input, sound, language and animation files pass their checks (the same ones --validate runs).
TEST(ShippedAssets, InputSoundsLanguagesAndAnimationValidate) {
    for (const char* name : {"input", "sounds", "localization", "animation"}) {
        const std::vector<std::string> errors = AssetValidator::Run(name);
        EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
    }
}

} // namespace
