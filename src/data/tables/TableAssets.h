#pragma once
// Reads a table or per-character asset from its resource path into a fresh object. A missing file, text that
// is not JSON, a list table without "records", or a value of the wrong type is an error naming the file and
// the JSON path of the value.
#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "engine/data/Resources.h"

class TableAssets {
public:
    // The asset, or null with *error set ("<file>: $.records[2].hp: expected a number, got a string").
    template <class T> static std::shared_ptr<T> Load(const std::string& resourcePath, std::string* error = nullptr) {
        std::string why;
        auto json = engine::Resources::LoadJson(resourcePath, &why);
        if (!json) {
            if (error) *error = why;
            return nullptr;
        }
        return FromJson<T>(*json, engine::Resources::DisplayPath(resourcePath), error);
    }

    template <class T>
    static std::shared_ptr<T> FromJson(const engine::Json& json, const std::string& file, std::string* error = nullptr) {
        // A list table without its list is no table, however lenient the reading of the rest is.
        if constexpr (requires(T& t) { t.records; }) {
            const auto records = json.is_object() ? json.find("records") : json.end();
            if (!json.is_object() || records == json.end()) {
                if (error) *error = file + ": $.records: missing: a table holds its rows in \"records\"";
                return nullptr;
            }
        }
        auto asset = std::make_shared<T>();
        engine::JsonReader reader;
        if (!engine::ReadJson(json, *asset, reader)) {
            if (error) *error = file + ": " + reader.ErrorText();
            return nullptr;
        }
        return asset;
    }
};
