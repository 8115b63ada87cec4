/*
 * Checks that the asset validator's "screens" run accepts the shipped UI templates and reports
 * exactly one error when a template is missing or lacks the screen's component. The failing cases
 * point the global resource root at a temporary tree of links while the test runs, so the shipped
 * files stay as they are. Root and cache are static state, which is why AssetsBut clears the cache
 * at each switch and restores the old root when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped assets made of links, with one file left out or replaced.
class AssetsBut {
public:
    AssetsBut(const std::string& file, const std::string* replacement = nullptr) : mReal(engine::Resources::Root()) {
        Link(mReal, mTemp.Path(), file);
        // Link leaves this path out but makes its parent a real folder, so the stream creates a
        // new file and does not write through a link into the shipped assets.
        if (replacement) std::ofstream(fs::path(mTemp.Path()) / file) << *replacement;
        engine::Resources::SetRoot(mTemp.Path());
        engine::Resources::ClearCache();
    }
    ~AssetsBut() {
        engine::Resources::SetRoot(mReal);
        engine::Resources::ClearCache();
    }

private:
    // Links everything under from into to, except the path `skip` (relative), whose folders are copied open.
    static void Link(const fs::path& from, const fs::path& to, const fs::path& skip) {
        // With skip UI/Menu/EditHeroMenu.json, UI and then Menu become real folders; in the last
        // call the file itself matches but is no directory, so nothing is made for it.
        const fs::path first = *skip.begin();
        for (const auto& e : fs::directory_iterator(from)) {
            const fs::path name = e.path().filename();
            if (name != first) {
                // A relative target would be resolved from the link's own folder, hence the
                // absolute path.
                fs::create_symlink(fs::absolute(e.path()), to / name);
            } else if (e.is_directory()) {
                fs::create_directory(to / name);
                Link(e.path(), to / name, skip.lexically_relative(first));
            }
        }
    }
    kftest::TempFolder mTemp;
    std::string mReal;
};

TEST(ScreenValidator, TheShippedScreensAllResolve) {
    const auto errors = engine::AssetValidator::Run("screens");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST(ScreenValidator, AScreenOfTheGameWithoutItsTemplateIsAnError) {
    AssetsBut assets("UI/Menu/EditHeroMenu.json");
    const auto errors = engine::AssetValidator::Run("screens");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/UI/Menu/EditHeroMenu.json: $: missing: the game pushes the screen 'Menu/EditHeroMenu' "
                             "(EditHeroMenu) and builds it from this template"),
              std::string::npos)
        << errors[0];
}

TEST(ScreenValidator, ATemplateWithoutTheScreensComponentIsAnError) {
    const std::string other = R"({"components": [{"type": "RectTransform"}]})";
    AssetsBut assets("UI/Popup/SettingPopup.json", &other);
    const auto errors = engine::AssetValidator::Run("screens");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/UI/Popup/SettingPopup.json: $.components: the root has no SettingPopup component"),
              std::string::npos)
        << errors[0];
}

} // namespace
