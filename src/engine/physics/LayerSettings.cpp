/*
 * Turns parsed JSON into layer names and ignored layer pairs, and writes them to the global Layers
 * table only once the whole document has passed. Load fetches the JSON and hands it to Apply,
 * which does all the checking; Load then logs what Apply found. Apply gathers names and pairs in
 * locals first, and the names must be read before the pairs, because pairs refer to layers by
 * name.
 */
#include "engine/physics/LayerSettings.h"

#include <array>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// Reads a key of one or two decimal digits and leaves out untouched on failure. The length limit
// keeps the value at 99 or less, so it cannot overflow; the caller still checks the upper bound.
// "31" goes 3, then 3 * 10 + 1 = 31.
bool ParseIndex(const std::string& key, int& out) {
    if (key.empty() || key.size() > 2) return false;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // With leading zeros refused each index has one spelling, so "8" and "08" cannot both claim
    // layer 8.
    if (key.size() == 2 && key[0] == '0') return false;
    out = value;
    return true;
}
} // namespace

bool LayerSettings::Apply(const Json& json, const std::string& file, std::vector<std::string>* errors) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& path, const std::string& message) { problems.push_back(file + ": " + path + ": " + message); };

    std::array<std::string, Layers::kCount> names{};
    std::vector<std::pair<int, int>> ignored; // -1 is every layer

    if (!json.is_object()) {
        problem("$", std::string("expected an object, got ") + JsonTypeName(json));
    } else {
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "layers" && it.key() != "ignoreCollisions") problem("$." + it.key(), "unknown field");

        auto layers = json.find("layers");
        if (layers == json.end()) {
            problem("$", "missing field layers");
        } else if (!layers->is_object()) {
            problem("$.layers", std::string("expected an object, got ") + JsonTypeName(*layers));
        } else {
            for (auto it = layers->begin(); it != layers->end(); ++it) {
                const std::string path = "$.layers." + it.key();
                int index = -1;
                if (!ParseIndex(it.key(), index) || index >= Layers::kCount) {
                    problem(path, "layer index must be 0 to 31");
                    continue;
                }
                if (!it->is_string() || it->get<std::string>().empty()) {
                    problem(path, "expected a layer name");
                    continue;
                }
                const std::string name = it->get<std::string>();
                bool duplicate = false;
                // Unnamed slots hold an empty string and name is not empty here, so only slots
                // filled by earlier entries can match.
                for (int i = 0; i < Layers::kCount; ++i)
                    if (names[static_cast<size_t>(i)] == name) {
                        problem(path, "'" + name + "' already names layer " + std::to_string(i));
                        duplicate = true;
                    }
                if (!duplicate) names[static_cast<size_t>(index)] = name;
            }
        }

        auto pairs = json.find("ignoreCollisions");
        if (pairs != json.end()) {
            if (!pairs->is_array()) {
                problem("$.ignoreCollisions", std::string("expected an array, got ") + JsonTypeName(*pairs));
            } else {
                for (size_t i = 0; i < pairs->size(); ++i) {
                    const Json& pair = (*pairs)[i];
                    const std::string path = "$.ignoreCollisions[" + std::to_string(i) + "]";
                    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                        problem(path, "expected a pair of layer names");
                        continue;
                    }
                    // -2 marks an end that is not resolved yet, -1 the wildcard, and 0 or more a
                    // layer index.
                    int ends[2] = {-2, -2};
                    for (size_t k = 0; k < 2; ++k) {
                        const std::string name = pair[k].get<std::string>();
                        if (name == "*") {
                            ends[k] = -1;
                            continue;
                        }
                        for (int l = 0; l < Layers::kCount; ++l)
                            if (names[static_cast<size_t>(l)] == name) ends[k] = l;
                        if (ends[k] == -2) problem(path + "[" + std::to_string(k) + "]", "unknown layer '" + name + "'");
                    }
                    // A pair with an unresolved end is dropped, but the loop goes on so that later
                    // pairs are checked in the same run.
                    if (ends[0] != -2 && ends[1] != -2) ignored.emplace_back(ends[0], ends[1]);
                }
            }
        }
    }

    if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
    // Nothing above touches Layers, so returning here keeps the earlier settings whole.
    if (!problems.empty()) return false;

    // The loops below only switch collisions off, so they rely on Reset to have switched the rest
    // back on.
    Layers::Reset();
    for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, names[static_cast<size_t>(i)]);
    // An end of -1 matches every index: with UI on layer 5, ["UI","*"] is stored as (5, -1) and
    // switches off (5, 0) through (5, 31).
    for (auto [a, b] : ignored)
        for (int x = 0; x < Layers::kCount; ++x)
            for (int y = 0; y < Layers::kCount; ++y)
                if ((a == -1 || a == x) && (b == -1 || b == y)) Layers::SetCollision(x, y, false);
    return true;
}

bool LayerSettings::Load(const std::string& resourcePath, std::vector<std::string>* errors) {
    // The extension is added for messages only; LoadJson is given the bare path.
    const std::string file = resourcePath + ".json";
    std::string error;
    auto json = Resources::LoadJson(resourcePath, &error); // logs its own failures
    if (!json) {
        if (errors) errors->push_back(file + ": " + (error.empty() ? "could not be read" : error));
        return false;
    }
    // A separate list keeps entries that were already in the caller's errors from being logged
    // again.
    std::vector<std::string> problems;
    const bool ok = Apply(*json, file, &problems);
    for (const auto& p : problems) Log::Error(p);
    if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
    return ok;
}

} // namespace engine
