// The input-script file of the headless harness: any text is a script or one "input script F: ..." message.
#include "app/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    const auto script = InputScript::Parse("/nonexistent/fuzz.json", fuzz::Text(data, size), &error);
    if (!script && error.rfind("input script /nonexistent/fuzz.json: ", 0) != 0)
        fuzz::Fail("a refused script does not say which file", error);
    if (script)
        for (size_t i = 0; i < script->steps.size(); ++i) (void)script->StepError(i, "check");
    return 0;
}
