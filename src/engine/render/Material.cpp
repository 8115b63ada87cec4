/*
 * Keeps a table of named colours read from JSON and answers lookups by name. The shared instance
 * is created and loaded on the first call of I(), and its load errors go to the log. LoadJson does
 * the parsing for both the shared instance and Validate, which runs it on a throwaway one. Bad
 * entries are dropped one at a time, so the rest of the file still loads.
 */
#include "engine/render/Material.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {
std::unique_ptr<MaterialLibrary>& Instance() {
    static std::unique_ptr<MaterialLibrary> instance;
    return instance;
}

std::string FileOf() { return Resources::DisplayPath(MaterialLibrary::kResourcePath); }
} // namespace

MaterialLibrary& MaterialLibrary::I() {
    if (!Instance()) Instance() = std::make_unique<MaterialLibrary>();
    Instance()->EnsureLoaded();
    return *Instance();
}

// Destroys the instance, so references obtained from I() dangle afterwards. Materials put in with
// Add and the record of warned names go with it.
void MaterialLibrary::Reset() { Instance().reset(); }

void MaterialLibrary::EnsureLoaded() {
    if (mLoaded) return;
    // Set before loading, so an unreadable file is reported once and not tried again on every I().
    mLoaded = true;
    std::string error;
    auto json = Resources::LoadJson(kResourcePath, &error);
    if (!json) {
        Log::Error("materials: ", error.empty() ? FileOf() + ": cannot be read" : error);
        return;
    }
    for (const std::string& e : LoadJson(*json, FileOf())) Log::Error(e);
}

// Errors are collected rather than stopping at the first. A bad rim in the third entry reads
// "<fileName>: $.materials[2].rim: expected a colour ...". The old table is cleared first, so even
// a file of the wrong shape leaves it empty.
std::vector<std::string> MaterialLibrary::LoadJson(const Json& json, const std::string& fileName) {
    std::vector<std::string> errors;
    mMaterials.clear();
    const auto fail = [&](const std::string& path, const std::string& what) {
        errors.push_back(fileName + ": " + path + ": " + what);
    };
    if (!json.is_object() || !json.contains("materials") || !json["materials"].is_array()) {
        fail("$", "expected an object with a \"materials\" array");
        return errors;
    }
    const Json& list = json["materials"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "$.materials[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            fail(path, "expected an object with a \"name\"");
            continue;
        }
        Material m;
        m.name = entry["name"].get<std::string>();
        if (m.name.empty()) {
            fail(path + ".name", "empty name");
            continue;
        }
        bool ok = true;
        for (const char* key : {"color", "rim"}) {
            // A missing key is fine: the Material default stays, white for color and no rim.
            if (!entry.contains(key)) continue;
            glm::vec4& out = std::string(key) == "color" ? m.color : m.rim;
            if (!entry[key].is_string() || !SpriteLibrary::ParseColor(entry[key].get<std::string>(), out)) {
                fail(path + "." + key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                ok = false;
            }
        }
        // An unknown key is reported but leaves ok alone, so the entry is still added.
        for (const auto& [key, value] : entry.items())
            if (key != "name" && key != "color" && key != "rim") fail(path + "." + key, "unknown key");
        if (!ok) continue;
        // The first entry of a name wins; later ones are only reported.
        if (mMaterials.count(m.name)) {
            fail(path + ".name", "material \"" + m.name + "\" is listed twice");
            continue;
        }
        mMaterials[m.name] = m;
    }
    return errors;
}

std::vector<std::string> MaterialLibrary::Validate() {
    std::string error;
    auto json = Resources::LoadJson(kResourcePath, &error);
    if (!json) return {error.empty() ? FileOf() + ": cannot be read" : error};
    // A local library takes the entries, so the shared table stays as it is.
    MaterialLibrary scratch;
    return scratch.LoadJson(*json, FileOf());
}

Material MaterialLibrary::Find(const std::string& name) {
    auto it = mMaterials.find(name);
    if (it != mMaterials.end()) return it->second;
    if (mWarned.insert(name).second) Log::Warning("materials: no material \"", name, "\"; drawn magenta");
    Material stand;
    stand.name = name;
    stand.color = kUnknownColor;
    stand.known = false;
    return stand;
}

// Overwrites a material of the same name, unlike LoadJson, which keeps the first.
void MaterialLibrary::Add(Material material) {
    std::string key = material.name;
    mMaterials[key] = std::move(material);
}

// The names come out sorted, because mMaterials is an ordered map.
std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : mMaterials) out.push_back(name);
    return out;
}

KF_REGISTER_VALIDATOR("materials", [](std::vector<std::string>& errors) {
    for (auto& e : MaterialLibrary::Validate()) errors.push_back(std::move(e));
})

} // namespace engine
