#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A folder where a JSON file is expected is named as such, not reported as an empty or missing file.
TEST(ResourcesTest, AFolderWhereAJsonFileShouldBeSaysSo) {
    kftest::TempFolder folder;
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(folder.Path());
    Resources::ClearCache();
    folder.Write("DataTable/ConfigMap.json/inside.txt", "x");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Resources::LoadJson("DataTable/ConfigMap", &error));
    EXPECT_FALSE(Resources::Exists("DataTable/ConfigMap"));
    EXPECT_FALSE(Resources::LoadText("DataTable/ConfigMap.json"));
    Resources::SetRoot(oldRoot);
    Resources::ClearCache();
    EXPECT_NE(error.find("ConfigMap.json: a folder where the JSON file of 'DataTable/ConfigMap' should be"), std::string::npos)
        << error;
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
