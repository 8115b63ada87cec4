// Clip libraries, animator controllers and override sets (the first byte picks the kind): any JSON reads or
// gives errors with their JSON paths, both through the strict reader and the one that keeps what it can.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideSet.h"
#include "engine/animation/ClipLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class T> void ReadBoth(const engine::Json& json) {
    std::vector<std::string> errors;
    const auto strict = T::Parse("Fuzz", json, errors);
    if (!strict && errors.empty()) fuzz::Fail("an asset was refused without a reason");
    if (strict && !errors.empty()) fuzz::Fail("an asset with errors was made", errors.front());
    errors.clear();
    (void)T::Read("Fuzz", json, errors);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const size_t kind = fuzz::Choose(data, size, 3);
    engine::Json json;
    if (!engine::ParseJson(fuzz::Text(data, size), json)) return 0;
    if (kind == 0) ReadBoth<engine::ClipLibrary>(json);
    else if (kind == 1) ReadBoth<engine::AnimatorController>(json);
    else ReadBoth<engine::AnimatorOverrideSet>(json);
    return 0;
}
