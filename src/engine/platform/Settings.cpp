/*
 * Holds settings as a JSON tree addressed by dotted keys. Load builds the tree from a file, and
 * ApplyOverride changes single values through Set. The typed getters go through Find and give the
 * fallback when the key is missing or holds another type. Set and Find split keys with the same
 * helper, so a path written by one is found by the other.
 */
#include "engine/platform/Settings.h"

#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
// Keeps empty parts: "http.timeout" gives "http" and "timeout", "a." gives "a" and "", and an
// empty key gives one empty part. The result therefore has at least one element, which Set needs
// for parts.back().
std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}
// The sections something reads.
constexpr const char* kKnownSections[] = {"offline", "endpoints", "http",  "keys",   "ids",   "debug", "tracking",
                                          "remote_config", "cloud", "store", "device", "promo", "region", "ads",
                                          "screen"};
} // namespace

bool Settings::IsKnownKey(const std::string& key) {
    // Only the first name counts, so "http.anything" is known. Without a dot, find gives npos and
    // substr takes the whole key.
    const std::string section = key.substr(0, key.find('.'));
    for (const char* known : kKnownSections)
        if (section == known) return true;
    return false;
}

std::vector<std::string> Settings::UnknownKeys() const {
    std::vector<std::string> out;
    // Looks at the top-level names only; an unknown name inside a known section is not listed.
    for (auto it = mValues.begin(); it != mValues.end(); ++it)
        if (!IsKnownKey(it.key())) out.push_back(it.key());
    return out;
}

Settings::Settings(Json values) : mValues(std::move(values)) {
    // The root must be an object, because Set and UnknownKeys work on it by name.
    if (!mValues.is_object()) mValues = Json::object();
}

Settings Settings::Load(const std::string& file, std::string* error) {
    std::string readError;
    auto text = AtomicFile::Read(file, &readError);
    if (!text) {
        if (error) *error = readError; // empty when the file is simply not there
        return Settings();
    }
    Json j;
    std::string parseError;
    if (!ParseJson(*text, j, &parseError)) {
        if (error) *error = file + ": " + parseError;
        return Settings();
    }
    if (!j.is_object()) {
        if (error) *error = file + ": $: expected an object, got " + JsonTypeName(j);
        return Settings();
    }
    if (error) error->clear();
    return Settings(std::move(j));
}

bool Settings::ApplyOverride(const std::string& assignment, std::string* error) {
    size_t eq = assignment.find('=');
    // The first equals sign ends the key, so the value may contain more of them: "a=b=c" sets a to
    // "b=c". A leading one would mean an empty key.
    if (eq == std::string::npos || eq == 0) {
        if (error) *error = "a setting override is key=value";
        return false;
    }
    const std::string key = assignment.substr(0, eq);
    for (const std::string& part : SplitKey(key))
        if (part.empty()) {
            if (error) *error = "a setting key is dotted names, none of them empty";
            return false;
        }
    const std::string text = assignment.substr(eq + 1);
    Json value;
    // Text that parses as JSON keeps its type, and the rest becomes a string: "http.retries=3"
    // stores the integer 3, "region=north" the string "north".
    if (!ParseJson(text, value, nullptr, false)) value = text;
    Set(key, std::move(value));
    return true;
}

void Settings::Set(const std::string& key, Json value) {
    Json* node = &mValues;
    auto parts = SplitKey(key);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        Json& next = (*node)[parts[i]];
        // A missing step, which operator[] has just added as null, becomes an object. So does a
        // plain value in the way: if "http" held 5, setting "http.retries" drops the 5.
        if (!next.is_object()) next = Json::object();
        node = &next;
    }
    (*node)[parts.back()] = std::move(value);
}

const Json* Settings::Find(const std::string& key) const {
    const Json* node = &mValues;
    for (const auto& part : SplitKey(key)) {
        // A path that runs through a plain value is treated as missing, not as an error.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    const Json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

int64_t Settings::GetInt(const std::string& key, int64_t fallback) const {
    const Json* v = Find(key);
    // A number with a fraction, such as 2.5, gives the fallback and is not rounded.
    return v && v->is_number_integer() ? v->get<int64_t>() : fallback;
}

double Settings::GetFloat(const std::string& key, double fallback) const {
    const Json* v = Find(key);
    // Unlike GetInt, this takes either kind of number, so a setting written as 3 reads as 3.0.
    return v && v->is_number() ? v->get<double>() : fallback;
}

std::vector<std::string> Settings::Endpoints() const {
    std::vector<std::string> out;
    const Json* endpoints = Find("endpoints");
    if (!endpoints || !endpoints->is_object()) return out;
    for (const auto& [name, value] : endpoints->items()) {
        // An endpoint may be one string or an array of them, and both end up in the same flat
        // list. Entries of other types are skipped, nested objects included, and duplicates are
        // kept.
        if (value.is_string()) out.push_back(value.get<std::string>());
        else if (value.is_array())
            for (const auto& item : value)
                if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace engine
