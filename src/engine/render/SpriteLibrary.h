#pragma once
// Placeholder sprites: there is no art, so a sprite name maps to a colour, a shape and an icon text, read
// from assets/UI/Sprites.json:
//   {"sprites":[{"name":"btn_fight","color":"#E04F2BFF","shape":"rounded","icon":"FIGHT"}]}
// An entry may give the sprite's native size in pixels ("size":[w,h]) for aspect-keeping images and native
// sizing. An unknown name draws as a grey rectangle with the name as its icon text. A bad entry is reported
// with the file and JSON path and skipped; the good entries still load.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Json.h"

namespace engine {

struct PlaceholderSprite {
    enum class Shape { Rect, Rounded, Circle, Frame };

    std::string name;
    glm::vec4 color{1.0f};
    Shape shape = Shape::Rect;
    std::string icon;
    std::optional<glm::vec2> size; // native pixels, when the table gives them
    bool known = true; // false for the grey stand-in of a name the table lacks
};

class SpriteLibrary {
public:
    static constexpr const char* kResourcePath = "UI/Sprites";

    // The library of the running game, loaded from the assets on first use.
    static SpriteLibrary& I();
    // Forgets what was loaded (tests); the next use loads the assets again.
    static void Reset();

    // Replaces the table with the entries of a parsed file; returns every error ("file: $.path: what").
    std::vector<std::string> LoadJson(const Json& json, const std::string& fileName);
    // Loads assets/UI/Sprites.json; errors are logged and returned.
    std::vector<std::string> LoadFromAssets();
    // The errors of assets/UI/Sprites.json, without logging or touching the running library (--validate).
    static std::vector<std::string> Validate();

    // The placeholder of a name; unknown names give the grey stand-in (the same object every time).
    const PlaceholderSprite& Find(const std::string& name);
    // Native size of a known sprite that has one.
    std::optional<glm::vec2> NativeSize(const std::string& name) const;
    bool Contains(const std::string& name) const { return mSprites.count(name) != 0; }
    void Add(PlaceholderSprite sprite);
    size_t Count() const { return mSprites.size(); }
    std::vector<std::string> Names() const;

    // "#RRGGBB" or "#RRGGBBAA" (the # is optional) into 0..1 components.
    static bool ParseColor(const std::string& text, glm::vec4& out);
    static bool ParseShape(const std::string& text, PlaceholderSprite::Shape& out);
    static const char* ShapeName(PlaceholderSprite::Shape shape);

    static constexpr glm::vec4 kUnknownColor{0.5f, 0.5f, 0.5f, 1.0f};

private:
    void EnsureLoaded();
    std::vector<std::string> ReadAssets();

    bool mLoaded = false;
    std::map<std::string, PlaceholderSprite> mSprites;
    std::map<std::string, PlaceholderSprite> mUnknown;
};

} // namespace engine
