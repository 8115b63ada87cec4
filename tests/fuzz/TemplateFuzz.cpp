// UI and prefab templates: any text is a template or a parse error, and checking it (building a copy that
// runs no lifecycle call) reports problems as errors and never fails hard.
#include "engine/core/Engine.h"
#include "engine/data/Template.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static engine::Engine engine;
    std::string error;
    const auto t = engine::Template::FromText(fuzz::Text(data, size), "fuzz.json", &error);
    if (!t) {
        if (error.empty()) fuzz::Fail("a template was refused without a reason");
        return 0;
    }
    for (const engine::TemplateError& e : t->Check()) (void)e.Text();
    return 0;
}
