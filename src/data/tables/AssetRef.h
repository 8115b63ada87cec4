#pragma once
// References from table records to engine assets (sprites, materials, audio clips, object templates), kept as
// names; each kind is its own type so tools can tell a reference from plain text. In an asset a reference is
// written as its name: "homeIcon": "icon_offer_starter".
//
// A sprite reference can also carry a picture made at run time (a captured avatar): `runtime` holds it and
// keeps its texture alive for as long as the reference lives. It is never written to files.
#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "engine/render/Sprite.h"

struct SpriteTag {};
struct MaterialTag {};
struct AudioClipTag {};
struct TemplateTag {};

// What a reference carries besides its name: nothing, except for sprites.
template <class Tag> struct AssetRefRuntime {
    bool operator==(const AssetRefRuntime&) const = default;
};
template <> struct AssetRefRuntime<SpriteTag> {
    engine::SpritePtr runtime;
    bool operator==(const AssetRefRuntime&) const = default;
};

template <class Tag> struct AssetRef : AssetRefRuntime<Tag> {
    std::string name;

    AssetRef() = default;
    AssetRef(std::string n) : name(std::move(n)) {}
    AssetRef(const char* n) : name(n) {}

    bool Empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

using SpriteRef = AssetRef<SpriteTag>;
using MaterialRef = AssetRef<MaterialTag>;
using AudioClipRef = AssetRef<AudioClipTag>;
using TemplateRef = AssetRef<TemplateTag>;

template <class T> struct IsAssetRef : std::false_type {};
template <class Tag> struct IsAssetRef<AssetRef<Tag>> : std::true_type {};

template <class Tag> void WriteJsonValue(engine::Json& out, const AssetRef<Tag>& v) { out = v.name; }
template <class Tag> bool ReadJsonValue(const engine::Json& j, AssetRef<Tag>& out, engine::JsonReader& r) {
    if (j.is_null()) {
        out.name.clear();
        return true;
    }
    if (!j.is_string()) return r.Fail(std::string("expected an asset name, got ") + engine::JsonTypeName(j)), false;
    out.name = j.get<std::string>();
    return true;
}
