// Timeline assets: any JSON reads (sorted and checked) or gives "path: message" lines; one that reads passes
// its own checks.
#include "engine/timeline/TimelineAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Json json;
    if (!engine::ParseJson(fuzz::Text(data, size), json)) return 0;
    engine::TimelineAsset asset;
    std::string error;
    if (!engine::TimelineAsset::Parse(json, asset, &error)) {
        if (error.empty()) fuzz::Fail("a timeline was refused without a reason");
        return 0;
    }
    if (const auto problems = asset.Validate(); !problems.empty()) fuzz::Fail("a timeline that read fails its checks", problems.front());
    (void)asset.Duration();
    return 0;
}
