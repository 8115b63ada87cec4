/*
 * Builds the sample screen from its JSON template and checks the result from several sides:
 * component values, draw order, placement on screen, and clicks and link lookups. Each screen test
 * builds its own copy and asserts that the root is not null before searching it, as child paths
 * are resolved from that root. Two further tests leave the sample aside: one checks that the
 * widget types can be found by name in the component registry, the other that bad field values in
 * a small inline template come back as errors with a location.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "SampleScreen.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

class SampleScreenTest : public UITest {};

TEST_F(SampleScreenTest, TheTemplateBuildsCleanly) {
    std::vector<TemplateError> errors;
    GameObject* root = BuildSampleScreen(&errors);
    ASSERT_NE(root, nullptr);
    // Each template error becomes a failure of its own, so one run shows the whole list and the
    // checks below still run.
    for (const auto& e : errors) ADD_FAILURE() << e.Text();
    EXPECT_NE(root->GetComponent<Canvas>(), nullptr);
    Image* energy = root->Find("Energy")->GetComponent<Image>();
    EXPECT_EQ(energy->imageType, ImageType::Filled);
    EXPECT_EQ(energy->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(energy->fillAmount, 0.65f);
    EXPECT_EQ(root->Find("Title")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(root->Find("Buttons/SettingsButton")->GetComponent<Button>()->IsInteractable());
}

TEST_F(SampleScreenTest, DrawOrderIsBackToFrontInHierarchyOrder) {
    GameObject* root = BuildSampleScreen();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> order;
    // A parent comes before its children and siblings keep their order, so Energy precedes its
    // Label and lies beneath it. The canvas root and the Buttons row are absent from the expected
    // list because they contribute no draw item.
    DrawOrder::ForEach([&](const UIDrawItem& item) { order.push_back(item.object->Path()); });
    EXPECT_EQ(order, (std::vector<std::string>{
                         "SampleCanvas/Background", "SampleCanvas/Title", "SampleCanvas/Info", "SampleCanvas/Energy",
                         "SampleCanvas/Energy/Label", "SampleCanvas/Cooldown", "SampleCanvas/Buttons/FightButton",
                         "SampleCanvas/Buttons/FightButton/Text", "SampleCanvas/Buttons/ShopButton",
                         "SampleCanvas/Buttons/ShopButton/Text", "SampleCanvas/Buttons/SettingsButton",
                         "SampleCanvas/Buttons/SettingsButton/Text"}));
    // The row is centred at the bottom: 340 + 40 + 300 + 40 + 300 = 1020 wide inside 1200.
    const Rect fight = RectTransform::Of(root->Find("Buttons/FightButton"))->ScreenRect();
    EXPECT_NEAR(fight.x, 960 - 510, 1e-3);
    EXPECT_NEAR(fight.y, 120 + 10, 1e-3);
    EXPECT_NEAR(fight.width, 340, 1e-3);
    // The first item is the background, which has to span the full canvas width.
    const auto items = DrawOrder::Collect();
    EXPECT_NEAR(items[0].bounds.width, 1920, 1e-3);
}

TEST_F(SampleScreenTest, ButtonsAndTheLinkAnswerThePointer) {
    GameObject* root = BuildSampleScreen();
    ASSERT_NE(root, nullptr);
    int fights = 0, settings = 0;
    root->Find("Buttons/FightButton")->GetComponent<Button>()->onClick.AddListener([&] { ++fights; });
    root->Find("Buttons/SettingsButton")->GetComponent<Button>()->onClick.AddListener([&] { ++settings; });
    // ClickPath returns the object that took the click, which here must be the button itself and
    // not its Text child drawn on top.
    EXPECT_EQ(Events().ClickPath("SampleCanvas/Buttons/FightButton"), root->Find("Buttons/FightButton"));
    Events().ClickPath("SampleCanvas/Buttons/SettingsButton");
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(settings, 0); // not interactable

    // The link's place depends on font metrics, so it is read from the layout instead of being
    // written down. The middle of the linked run goes from text box to local to screen
    // coordinates, since FindLinkAt takes a screen point.
    Text* info = root->Find("Info")->GetComponent<Text>();
    std::string found;
    for (const auto& line : info->Layout().lines)
        for (const auto& run : line.runs)
            if (!run.link.empty()) {
                const glm::vec2 box{run.x + run.width * 0.5f, line.top + line.height * 0.5f};
                found = info->FindLinkAt(RectTransform::Of(info->GetGameObject())->LocalToScreen(info->BoxToLocal(box)));
            }
    EXPECT_EQ(found, "rules");
}

// Templates name components by string, so a widget missing from the registry could not be used in
// one. The Image field names are checked as well, because values are set through them.
TEST(UIRegistryTest, EveryWidgetIsRegisteredForTemplates) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Image", "RawImage", "Text", "Button", "Toggle",
                             "ToggleGroup", "ScrollRect", "InputField", "RectMask2D", "LayoutElement", "HorizontalLayoutGroup",
                             "VerticalLayoutGroup", "ContentSizeFitter", "ListView", "ListViewCell"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    const ComponentType* image = ComponentRegistry::Find("Image");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(std::find(image->fieldNames.begin(), image->fieldNames.end(), "fillAmount"), image->fieldNames.end());
    EXPECT_NE(std::find(image->fieldNames.begin(), image->fieldNames.end(), "color"), image->fieldNames.end());
}

TEST_F(SampleScreenTest, BadWidgetValuesAreTemplateErrors) {
    auto t = Template::FromText(R"({"name": "Bad", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "X", "components": [
        {"type": "RectTransform"},
        {"type": "Image", "color": "#GG0000", "fillMethod": "Sideways"},
        {"type": "Text", "alignment": 12}]}]})",
                                "bad.json");
    // The JSON is well formed, so parsing succeeds; the bad values are found only by Check, which
    // needs no instance.
    ASSERT_NE(t, nullptr);
    const auto errors = t->Check();
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.Text());
    // Checking continues past the first error, and the errors keep the template's order, which the
    // indices below rely on. The count is asserted first so that those indices are valid.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("$.children[0].components[1].color"), std::string::npos);
    EXPECT_NE(texts[1].find("unknown FillMethod \"Sideways\""), std::string::npos);
    EXPECT_NE(texts[2].find("TextAnchor 12 out of range"), std::string::npos);
}

} // namespace
} // namespace engine::ui::testing
