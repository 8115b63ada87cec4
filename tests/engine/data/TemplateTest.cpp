/*
 * Builds object trees from JSON templates and checks both the result and the error texts. One
 * parsed template can be used many times: Instantiate makes nodes and components, fills their
 * fields, resolves path references and only then lets Awake run, while Check reports mistakes and
 * leaves no objects behind. Test components note what they saw in Awake, partly in a trace reached
 * through a global pointer that the fixture sets. The file-based tests also swap the resource root
 * and clear the template cache.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Set by the fixture for the length of one test; while it is null, Awake records nothing.
std::vector<std::string>* gAwakeTrace = nullptr;

class DataTestLabel : public Component {
public:
    std::string text;
    // Starts at 10 so that a test can tell a kept default from a value that was read.
    int size = 10;
    KF_FIELDS(DataTestLabel, text, size)

protected:
    void Awake() override {
        if (gAwakeTrace) gAwakeTrace->push_back("label:" + text);
    }
};

class DataTestPanel : public Component {
public:
    // A path in the JSON fills each of these: a reference to an object ends at the node, a
    // reference to a component also picks the component of its type on that node.
    Ref<DataTestLabel> title;
    Ref<GameObject> body;
    std::vector<Ref<DataTestLabel>> labels;
    glm::vec3 offset{0.0f};
    std::string caption = "none";
    KF_FIELDS(DataTestPanel, title, body, labels, offset, caption)

    // What Awake saw, to show that fields and references are set before it runs.
    std::string awakeTitle;
    bool awakeBodySet = false;
    int enables = 0;

protected:
    // Reads through title, so this gives the label's text only if that label's own fields were
    // filled before this Awake, although the label sits on a child that wakes later.
    void Awake() override {
        awakeTitle = title ? title->text : "<null>";
        awakeBodySet = static_cast<bool>(body);
        if (gAwakeTrace) gAwakeTrace->push_back("panel:" + caption);
    }
    void OnEnable() override { ++enables; }
};

// A subclass registered under a namespaced spelling: the registry drops the qualifier.
namespace inner {
class DataTestFancyLabel : public DataTestLabel {
public:
    bool shiny = false;
    // Names the base as well, so text and size can be set in JSON next to shiny.
    KF_FIELDS_DERIVED(DataTestFancyLabel, DataTestLabel, shiny)
};
} // namespace inner

// References inside nested records and lists of records.
struct DataTestTransition {
    Ref<DataTestLabel> target;
    float duration = 0.5f;
    KF_FIELDS(DataTestTransition, target, duration)
};
struct DataTestEntry {
    std::string id;
    std::optional<DataTestTransition> fx;
    std::vector<Ref<GameObject>> objects;
    KF_FIELDS(DataTestEntry, id, fx, objects)
};
class DataTestScreen : public Component {
public:
    DataTestTransition eventAnimator;
    std::vector<DataTestEntry> entries;
    std::shared_ptr<DataTestTransition> extra;
    std::vector<int> plain;
    KF_FIELDS(DataTestScreen, eventAnimator, entries, extra, plain)
};

// JSON names components by these registered names; an unregistered type is reported as unknown.
KF_REGISTER_COMPONENT(DataTestLabel)
KF_REGISTER_COMPONENT(DataTestScreen)
KF_REGISTER_COMPONENT(DataTestPanel)
KF_REGISTER_COMPONENT(inner::DataTestFancyLabel)

const char* kPopup = R"({
  // comments are allowed in templates
  "name": "Popup",
  "tag": "POPUP",
  "layer": "UI",
  "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": {"x": 2, "y": 2, "z": 1}},
  "components": [
    {"type": "DataTestPanel", "title": "Panel/Title", "body": "Panel", "caption": "hello",
     "labels": ["Panel/Title:DataTestLabel", null, "Fancy:DataTestFancyLabel"], "offset": {"x": 4}}
  ],
  "children": [
    {"name": "Panel", "children": [
      {"name": "Title", "components": [{"type": "DataTestLabel", "text": "Title text", "size": 24}]}
    ]},
    {"name": "Fancy", "active": false, "components": [{"type": "DataTestFancyLabel", "text": "f", "shiny": true}]}
  ]
})";

// Each test gets a fresh engine and an empty trace. The trace is declared first so that it
// outlives the engine.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { gAwakeTrace = &trace; }
    void TearDown() override { gAwakeTrace = nullptr; }
    // Only the JSON syntax is settled here: a template with unknown types or fields still parses,
    // and its mistakes come from Check or Instantiate.
    std::shared_ptr<const Template> Parse(const char* text) {
        std::string error;
        auto t = Template::FromText(text, "mem.json", &error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    std::vector<std::string> trace;
    Engine engine;
};

TEST_F(TemplateTest, BuildsNodesWithTransformLayerTagAndFieldsBeforeAwake) {
    auto t = Parse(kPopup);
    std::vector<TemplateError> errors;
    GameObject* root = t->Instantiate(nullptr, &errors);
    ASSERT_TRUE(root);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front().Text();

    EXPECT_EQ(root->Name(), "Popup");
    EXPECT_EQ(root->Tag(), "POPUP");
    EXPECT_EQ(root->Layer(), Layers::NameToLayer("UI"));
    EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2, 2, 1));
    EXPECT_EQ(root->GetScene(), engine.ActiveScene());
    EXPECT_TRUE(root->ActiveInHierarchy());

    auto* panel = root->GetComponent<DataTestPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TypeName(), "DataTestPanel");
    EXPECT_EQ(panel->caption, "hello");
    EXPECT_EQ(panel->offset, glm::vec3(4, 0, 0)); // partial vectors keep the rest
    EXPECT_EQ(panel->awakeTitle, "Title text");
    EXPECT_TRUE(panel->awakeBodySet);
    EXPECT_EQ(panel->enables, 1);

    auto* title = root->Find("Panel/Title")->GetComponent<DataTestLabel>();
    EXPECT_EQ(title->size, 24);
    EXPECT_EQ(panel->title.Get(), title);
    EXPECT_EQ(panel->body.Get(), root->Find("Panel"));
    ASSERT_EQ(panel->labels.size(), 3u);
    EXPECT_EQ(panel->labels[0].Get(), title);
    EXPECT_FALSE(panel->labels[1]);
    auto* fancy = root->Find("Fancy")->GetComponent<inner::DataTestFancyLabel>();
    // The suffix picks the component by name; the field asks for a DataTestLabel and accepts the
    // subclass.
    EXPECT_EQ(panel->labels[2].Get(), fancy);
    EXPECT_TRUE(fancy->shiny);
    EXPECT_EQ(fancy->TypeName(), "DataTestFancyLabel");

    // Parents wake before children; the inactive child does not wake at all.
    EXPECT_EQ(trace, (std::vector<std::string>{"panel:hello", "label:Title text"}));
}

TEST_F(TemplateTest, EachInstanceReferencesItsOwnObjects) {
    auto t = Parse(kPopup);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = t->Instantiate(parent);
    GameObject* b = t->Instantiate(parent);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(parent->ChildCount(), 2); // the staging objects are gone

    auto* pa = a->GetComponent<DataTestPanel>();
    auto* pb = b->GetComponent<DataTestPanel>();
    // The same path gives different labels because it is followed from each instance's own root.
    EXPECT_EQ(pa->title.Get(), a->Find("Panel/Title")->GetComponent<DataTestLabel>());
    EXPECT_EQ(pb->title.Get(), b->Find("Panel/Title")->GetComponent<DataTestLabel>());
    EXPECT_NE(pa->title.Get(), pb->title.Get());

    engine.DestroyImmediate(a);
    EXPECT_FALSE(pa->title); // destroyed with its instance
    EXPECT_TRUE(pb->title);
}

TEST_F(TemplateTest, ReferencesResolveInsideNestedRecordsAndLists) {
    auto t = Parse(R"({
      "components": [{"type": "DataTestScreen",
        "eventAnimator": {"target": "A:DataTestLabel", "duration": 2},
        "entries": [{"id": "first", "objects": ["A", "B"]},
                    {"id": "second", "fx": {"target": "B"}, "objects": [".", null]}],
        "extra": {"target": "B"},
        "plain": [1, 2, 3]}],
      "children": [{"name": "A", "components": [{"type": "DataTestLabel", "text": "a"}]},
                   {"name": "B", "components": [{"type": "DataTestLabel", "text": "b"}]}]})");
    std::vector<TemplateError> errors;
    // Two instances from one template, so that the loop can show the second got full references
    // too and not only the first.
    GameObject* a = t->Instantiate(nullptr, &errors);
    GameObject* b = t->Instantiate(nullptr, &errors);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    for (GameObject* root : {a, b}) {
        auto* screen = root->GetComponent<DataTestScreen>();
        auto* labelA = root->Find("A")->GetComponent<DataTestLabel>();
        auto* labelB = root->Find("B")->GetComponent<DataTestLabel>();
        EXPECT_EQ(screen->eventAnimator.target.Get(), labelA);
        EXPECT_EQ(screen->eventAnimator.duration, 2.0f);
        ASSERT_EQ(screen->entries.size(), 2u);
        EXPECT_EQ(screen->entries[0].objects[1].Get(), root->Find("B"));
        EXPECT_FALSE(screen->entries[0].fx.has_value());
        ASSERT_TRUE(screen->entries[1].fx.has_value());
        EXPECT_EQ(screen->entries[1].fx->target.Get(), labelB);
        // The JSON gives fx only a target, so duration keeps its default 0.5.
        EXPECT_EQ(screen->entries[1].fx->duration, 0.5f);
        // A lone dot means the root, and null leaves an entry empty but in its place.
        EXPECT_EQ(screen->entries[1].objects[0].Get(), root);
        EXPECT_FALSE(screen->entries[1].objects[1]);
        ASSERT_TRUE(screen->extra);
        EXPECT_EQ(screen->extra->target.Get(), labelB);
        EXPECT_EQ(screen->plain, (std::vector<int>{1, 2, 3}));
    }
    // If the instances shared one extra record, both would show the same target, and one of them
    // would point into the other's tree.
    EXPECT_NE(a->GetComponent<DataTestScreen>()->extra->target.Get(), b->GetComponent<DataTestScreen>()->extra->target.Get());

    // The empty entry 0 is accepted, as its fields may be left out; the number 7 spoils only its
    // own entry, and entries[1] is still checked.
    auto bad = Parse(R"({"components": [{"type": "DataTestScreen",
        "eventAnimator": {"target": "A", "colour": 1},
        "entries": [{}, {"objects": ["X"]}, 7]}]})");
    std::vector<std::string> texts;
    for (auto& e : bad->Check()) texts.push_back(e.Text());
    // Field mistakes come before unresolved paths, whatever their place in the JSON: entries[2] is
    // reported ahead of entries[1].objects[0], because references are resolved after the fields
    // are read.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "mem.json: $.components[0].eventAnimator.colour: unknown field",
                         "mem.json: $.components[0].entries[2]: expected an object, got a number",
                         "mem.json: $.components[0].eventAnimator.target: unresolved path 'A'",
                         "mem.json: $.components[0].entries[1].objects[0]: unresolved path 'X'",
                     }));
}

TEST_F(TemplateTest, DisabledComponentWakesButIsNotEnabled) {
    auto t = Parse(R"({"components": [{"type": "DataTestPanel", "enabled": false}]})");
    GameObject* root = t->Instantiate();
    auto* panel = root->GetComponent<DataTestPanel>();
    // The template has no name and comes from text, so the node gets the general name; one loaded
    // from a file takes the file's name instead.
    EXPECT_EQ(root->Name(), "GameObject");
    EXPECT_FALSE(panel->Enabled());
    // Shows that Awake ran: a panel that never woke would still have an empty string here.
    EXPECT_EQ(panel->awakeTitle, "<null>");
    EXPECT_EQ(panel->enables, 0);
}

struct ErrorCase {
    const char* what;
    const char* json;
    const char* expected; // the whole error text
};

// Each JSON holds exactly one mistake. Paths count from 0, so the third child is $.children[2]. A
// path that leads nowhere is told apart from one that reaches an object without the needed
// component, and from a suffix whose component does not fit the field.
const ErrorCase kErrorCases[] = {
    {"unknown type", R"({"children": [{}, {"components": [{"type": "Nope"}]}]})",
     "mem.json: $.children[1].components[0].type: unknown component type 'Nope'"},
    {"unknown field", R"({"children": [{}, {}, {"components": [{"type": "DataTestLabel", "colour": 1}]}]})",
     "mem.json: $.children[2].components[0].colour: unknown field"},
    {"bad value", R"({"components": [{"type": "DataTestLabel", "size": "big"}]})",
     "mem.json: $.components[0].size: expected a number, got a string"},
    {"unresolved path", R"({"components": [{"type": "DataTestPanel", "title": "Panel/Missing"}]})",
     "mem.json: $.components[0].title: unresolved path 'Panel/Missing'"},
    {"path to the wrong component",
     R"({"components": [{"type": "DataTestPanel", "title": "A"}], "children": [{"name": "A"}]})",
     "mem.json: $.components[0].title: 'A': 'A' has no DataTestLabel"},
    {"component suffix of another type",
     R"({"components": [{"type": "DataTestPanel", "title": ":DataTestPanel"}]})",
     "mem.json: $.components[0].title: ':DataTestPanel': component DataTestPanel is not a DataTestLabel"},
    {"object reference with a component", R"({"components": [{"type": "DataTestPanel", "body": ".:DataTestPanel"}]})",
     "mem.json: $.components[0].body: '.:DataTestPanel': a reference to an object takes no component (':DataTestPanel')"},
    {"path of the wrong type", R"({"components": [{"type": "DataTestPanel", "labels": [3]}]})",
     "mem.json: $.components[0].labels[0]: expected a path, got a number"},
    {"unknown node key", R"({"children": [{"colour": "red"}]})", "mem.json: $.children[0].colour: unknown key"},
    {"unknown layer", R"({"layer": "NOPE"})", "mem.json: $.layer: unknown layer 'NOPE'"},
    {"bad transform", R"({"transform": {"position": "up"}})", "mem.json: $.transform.position: expected a vector, got a string"},
    {"child not an object", R"({"children": [5]})", "mem.json: $.children[0]: expected an object, got a number"},
};

TEST_F(TemplateTest, ErrorsNameFileAndJsonPath) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.what);
        auto t = Parse(c.json);
        std::vector<TemplateError> errors = t->Check();
        // Exactly one: a mistake must not bring further errors after it, such as one about a
        // component that could not be made.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Text(), c.expected);
    }
}

TEST_F(TemplateTest, InstantiatingWithErrorsLogsThemAndBuildsTheRest) {
    auto t = Parse(R"({"components": [{"type": "Nope"}, {"type": "DataTestLabel", "text": "kept", "size": "big"}]})");
    LogCapture log;
    // No error list is given, so both mistakes go to the log.
    GameObject* root = t->Instantiate();
    ASSERT_TRUE(root);
    // The unknown component is left out without stopping the one after it, and a bad size does not
    // stop text from being filled.
    auto* label = root->GetComponent<DataTestLabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "kept");
    EXPECT_EQ(label->size, 10); // the bad value keeps the default
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("mem.json: $.components[0].type: unknown component type 'Nope'"));
}

TEST_F(TemplateTest, CheckRunsNoLifecycleAndLeavesNothingBehind) {
    auto t = Parse(kPopup);
    EXPECT_TRUE(t->Check().empty());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(engine.ActiveScene()->Roots().empty());
    // Roots alone would miss components kept somewhere outside the scene, so the live ones are
    // counted too.
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
}

TEST_F(TemplateTest, RootNodeThatIsNotAnObjectGivesNothing) {
    // An array is valid JSON, so making the template succeeds; the root is judged only when it is
    // used.
    auto t = Template::FromJson(Json::array(), "list.json");
    std::vector<TemplateError> errors;
    EXPECT_EQ(t->Instantiate(nullptr, &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "list.json: $: expected an object, got an array");
    EXPECT_TRUE(engine.ActiveScene()->Roots().empty());
}

TEST(ComponentRegistryTest, NamesAreUniqueAndConflictsAreRecorded) {
    EXPECT_EQ(ComponentRegistry::ShortName("a::b::Image"), "Image");
    const ComponentType* t = ComponentRegistry::Find("DataTestPanel");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->fieldNames, (std::vector<std::string>{"title", "body", "labels", "offset", "caption"}));
    EXPECT_EQ(ComponentRegistry::Find(typeid(DataTestPanel)), t);
    // Base fields come first, then the subclass adds its own.
    EXPECT_EQ(ComponentRegistry::Find(typeid(inner::DataTestFancyLabel))->fieldNames,
              (std::vector<std::string>{"text", "size", "shiny"}));

    LogCapture log;
    EXPECT_TRUE(ComponentRegistry::Add<DataTestPanel>("DataTestPanel")); // the same type again is harmless
    // The name is taken by another type: the second registration is refused and the first one
    // stays in force, as the next check shows.
    EXPECT_FALSE(ComponentRegistry::Add<DataTestLabel>("DataTestPanel"));
    EXPECT_EQ(ComponentRegistry::Find("DataTestPanel")->type, std::type_index(typeid(DataTestPanel)));
    EXPECT_TRUE(log.Contains("DataTestPanel: registered twice"));
    auto conflicts = ComponentRegistry::Conflicts();
    ASSERT_FALSE(conflicts.empty());
    // rfind with start 0 can match only at the very beginning, so this tests how the text starts.
    // The last entry is the one just made.
    EXPECT_EQ(conflicts.back().rfind("DataTestPanel: registered twice", 0), 0u);
}

// ---- templates from files ------------------------------------------------------------------------------------

class TemplateFileTest : public TemplateTest {
protected:
    // The base is set up first and torn down last, so the trace is there for the whole test.
    void SetUp() override {
        TemplateTest::SetUp();
        mOldRoot = Resources::Root();
        Resources::SetRoot(folder / "assets");
        // A template cached under another root would otherwise answer for a file of the same
        // resource path written here.
        Template::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoot(mOldRoot);
        Template::ClearCache();
        TemplateTest::TearDown();
    }
    kftest::TempFolder folder;
    std::string mOldRoot;
};

TEST_F(TemplateFileTest, NestedTemplatesKeepTheirOwnPathsAndTakeOverrides) {
    folder.Write("assets/UI/Common/Button.json", R"({
        "components": [{"type": "DataTestPanel", "title": "Label", "caption": "button"}],
        "children": [{"name": "Label", "components": [{"type": "DataTestLabel", "text": "OK"}]}]})");
    // The child takes the button's template and lays its own name, position and an extra child
    // over it; the button's Label stays next to Extra.
    folder.Write("assets/UI/Popup/Confirm.json", R"({
        "components": [{"type": "DataTestPanel", "title": "Yes/Label", "body": "Yes"}],
        "children": [{"template": "UI/Common/Button", "name": "Yes", "transform": {"position": [5, 0, 0]},
                      "children": [{"name": "Extra"}]}]})");

    GameObject* root = Template::InstantiateResource("UI/Popup/Confirm");
    ASSERT_TRUE(root);
    // There is no name in the file, so the node takes the last part of the resource path.
    EXPECT_EQ(root->Name(), "Confirm");
    GameObject* yes = root->Find("Yes");
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(yes->Find("Extra"));
    // The button's own reference is relative to the button; the popup's reaches into it.
    auto* label = yes->Find("Label")->GetComponent<DataTestLabel>();
    EXPECT_EQ(yes->GetComponent<DataTestPanel>()->title.Get(), label);
    EXPECT_EQ(root->GetComponent<DataTestPanel>()->title.Get(), label);
    EXPECT_EQ(root->GetComponent<DataTestPanel>()->body.Get(), yes);
}

TEST_F(TemplateFileTest, FileErrorsNameTheAssetFile) {
    folder.Write("assets/UI/Popup/MessagePopup.json",
                 R"({"children": [{}, {}, {"components": [{"type": "DataTestLabel", "colour": 1}]}]})");
    // Neither this loop nor the missing inner template in Outer stops Load; both are reported by
    // Check.
    folder.Write("assets/UI/Loop.json", R"({"children": [{"template": "UI/Loop"}]})");
    // Cut off in the middle, so unlike the others it gives no template at all, only an error text.
    folder.Write("assets/UI/Broken.json", R"({"children": [)");
    folder.Write("assets/UI/Outer.json", R"({"children": [{"template": "UI/Missing"}]})");

    auto popup = Template::Load("UI/Popup/MessagePopup");
    ASSERT_TRUE(popup);
    auto errors = popup->Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "assets/UI/Popup/MessagePopup.json: $.children[2].components[0].colour: unknown field");

    // The path leads to the reference that closes the circle, and the error comes once instead of
    // without end.
    errors = Template::Load("UI/Loop")->Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "assets/UI/Loop.json: $.children[0].template: template 'UI/Loop' includes itself");

    LogCapture log;
    std::string error;
    EXPECT_FALSE(Template::Load("UI/Broken", &error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos);

    errors = Template::Load("UI/Outer")->Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "$.children[0].template");
    EXPECT_NE(errors[0].message.find("cannot load template 'UI/Missing'"), std::string::npos);
}

} // namespace
