#pragma once
// A material is a named tint: there is no art, so a renderer's look is a colour from data, with an optional
// rim colour drawn as a thin outline (how a special skin stands out). Materials come from the placeholder
// library assets/Materials/Materials.json:
//   {"materials":[{"name":"Mat_Corvin_Body","color":"#3A6EA5FF","rim":"#FFD700FF"}]}
// Every renderer holds its own copy (an instance), so tweening one renderer's colour touches no other.
// An unknown name gives a loud magenta stand-in and a warning (once per name); a bad entry is reported with
// its file and JSON path and skipped.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Json.h"

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    glm::vec4 rim{0.0f}; // alpha 0: no rim
    bool known = true;   // false for the stand-in of a name the library lacks

    bool HasRim() const { return rim.a > 0.0f; }
    bool operator==(const Material&) const = default;
};

class MaterialLibrary {
public:
    static constexpr const char* kResourcePath = "Materials/Materials";
    static constexpr glm::vec4 kUnknownColor{1.0f, 0.0f, 1.0f, 1.0f};

    // The library of the running game, loaded from the assets on first use.
    static MaterialLibrary& I();
    // Forgets what was loaded (tests); the next use loads the assets again.
    static void Reset();

    // Replaces the table with the entries of a parsed file; returns every error ("file: $.path: what").
    std::vector<std::string> LoadJson(const Json& json, const std::string& fileName);
    // The errors of the materials file, without touching the running library (--validate).
    static std::vector<std::string> Validate();

    // The material of a name; an unknown name gives the magenta stand-in (warned once).
    Material Find(const std::string& name);
    bool Contains(const std::string& name) const { return mMaterials.count(name) != 0; }
    void Add(Material material);
    size_t Count() const { return mMaterials.size(); }
    std::vector<std::string> Names() const;

private:
    void EnsureLoaded();

    bool mLoaded = false;
    std::map<std::string, Material> mMaterials;
    std::set<std::string> mWarned;
};

} // namespace engine
