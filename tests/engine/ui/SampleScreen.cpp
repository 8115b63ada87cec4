/*
 * Loads the sample screen's template from the test sources and instantiates it; text that gives no
 * template is reported under the root path "$" and returns null, while instantiation adds its own
 * errors to the same list.
 */
#include "SampleScreen.h"
#include "support/SourcePaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::ui::testing {

std::string SampleScreenFile() { return (kftest::TestsSourceDir() / "engine" / "ui" / "SampleScreen.json").string(); }

GameObject* BuildSampleScreen(std::vector<TemplateError>* errors) {
    std::ifstream in(SampleScreenFile());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto t = Template::FromText(text.str(), SampleScreenFile(), &error);
    if (!t) {
        if (errors) errors->push_back({SampleScreenFile(), "$", error});
        return nullptr;
    }
    return t->Instantiate(nullptr, errors);
}

} // namespace engine::ui::testing
