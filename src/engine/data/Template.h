#pragma once
// Templates: JSON node trees that build scene objects (screens, fighters, skills, effects, maps).
//
// A node (JSON may hold comments; every key is optional):
//   {
//     "name": "MessagePopup",              // default: the file name for a template root, else "GameObject"
//     "tag": "Untagged",
//     "layer": "UI",                       // a layer name (engine::Layers) or a number 0-31
//     "active": true,
//     "transform": {"position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]},   // rotation: euler
//                                          // degrees; vectors as arrays or {"x":..,"y":..,"z":..}
//     "components": [{"type": "Image", "enabled": true, "color": [1, 1, 1, 1], "label": "Panel/Title:Text"}],
//     "children": [ ...nodes... ],
//     "template": "UI/Common/Button"       // builds that template here; this node's other keys then apply on
//                                          // its root (name, tag, layer, active, transform replace; components
//                                          // and children are added)
//   }
// Component objects take "type" (a registered name, ComponentRegistry.h), "enabled" and the type's fields.
//
// References (Ref<GameObject>, Ref<Component type>, or vectors of them) are paths written as text:
//   "Panel/Title"        the object at that path of child names below the template root ("" or "." = the root)
//   "Panel/Title:Text"   its component registered as "Text" (without ":Type", the first component of the
//                        field's type)
//   "/Canvas/Panel"      from the file's top level: the first name is a root node of the file (useful in scenes,
//                        where each root node is otherwise the base of its own relative paths)
//   null                 an empty reference
// Paths inside a nested template are relative to that template's root. The first child of a name wins.
//
// Errors (unknown type, key or field, a bad value, an unresolved path, a missing nested template) name the file
// and the JSON path: "assets/UI/Popup/MessagePopup.json: $.children[2].components[0].colour: unknown field".
// Instantiating still builds what it can (a bad field keeps its default, an unknown component is left out,
// an unresolved reference stays null) and logs every error, unless the caller collects them.
//
// Instantiate builds a fresh copy under an inactive staging object, sets every field and reference, then moves
// the root under its parent: Awake and OnEnable run only then, parents before children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ComponentRegistry.h"

namespace engine {

class Scene;

class Template {
public:
    // Loads "UI/Popup/MessagePopup" (= <assets>/UI/Popup/MessagePopup.json), cached per file. A missing or
    // unparsable file gives nullptr and an error (logged, and in *error when given).
    static std::shared_ptr<const Template> Load(const std::string& resourcePath, std::string* error = nullptr);
    // A template from JSON in memory (tests, tools). `file` names it in errors.
    static std::shared_ptr<const Template> FromJson(Json root, std::string file = "<memory>");
    // Parses text (comments allowed); nullptr and *error on a parse failure.
    static std::shared_ptr<const Template> FromText(std::string_view text, std::string file = "<memory>",
                                                    std::string* error = nullptr);
    static void ClearCache();

    // Load + Instantiate; nullptr when the template cannot be loaded.
    static GameObject* InstantiateResource(const std::string& resourcePath, GameObject* parent = nullptr,
                                           std::vector<TemplateError>* errors = nullptr);

    Template(Json root, std::string file, std::string resourcePath);

    const Json& Root() const { return mRoot; }
    const std::string& File() const { return mFile; }
    const std::string& ResourcePath() const { return mResourcePath; }
    // The root's name when the node gives none.
    std::string DefaultName() const;

    // Builds a copy under `parent` (nullptr: a root of the active scene). With `errors`, problems are appended
    // there instead of logged. Returns the new root, or nullptr when the root node is not an object. Needs a
    // running engine.
    GameObject* Instantiate(GameObject* parent = nullptr, std::vector<TemplateError>* errors = nullptr) const;
    // The same as a root of the given scene.
    GameObject* InstantiateInScene(Scene* scene, std::vector<TemplateError>* errors = nullptr) const;
    // Builds a copy without running any lifecycle call, destroys it, and returns every problem found.
    std::vector<TemplateError> Check() const;

private:
    GameObject* Build(GameObject* parent, Scene* scene, bool dryRun, std::vector<TemplateError>& errors) const;

    Json mRoot;
    std::string mFile;
    std::string mResourcePath;
};

// Logs every error (one line each); true when there were none.
bool LogTemplateErrors(const std::vector<TemplateError>& errors);

} // namespace engine
