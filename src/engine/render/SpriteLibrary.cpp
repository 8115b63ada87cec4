#include "engine/render/SpriteLibrary.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// The pointer is built on the first call, so it exists whenever it is asked for, even during
// static initialisation.
std::unique_ptr<SpriteLibrary>& Instance() {
    static std::unique_ptr<SpriteLibrary> instance;
    return instance;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

SpriteLibrary& SpriteLibrary::I() {
    if (!Instance()) Instance() = std::make_unique<SpriteLibrary>();
    Instance()->EnsureLoaded();
    return *Instance();
}

// References obtained from I() or Find() end here; the next I() makes a new library and reads the
// assets again.
void SpriteLibrary::Reset() { Instance().reset(); }

void SpriteLibrary::EnsureLoaded() {
    if (mLoaded) return;
    // Set before loading, so a file that fails to load is reported once and not read again on
    // every I().
    mLoaded = true;
    LoadFromAssets();
}

bool SpriteLibrary::ParseColor(const std::string& text, glm::vec4& out) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1, which is what a six-digit colour keeps.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        c[i] = float(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has passed, so a rejected text leaves the caller's colour as
    // it was.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool SpriteLibrary::ParseShape(const std::string& text, PlaceholderSprite::Shape& out) {
    using S = PlaceholderSprite::Shape;
    if (text == "rect") out = S::Rect;
    else if (text == "rounded") out = S::Rounded;
    else if (text == "circle") out = S::Circle;
    else if (text == "frame") out = S::Frame;
    else return false;
    return true;
}

const char* SpriteLibrary::ShapeName(PlaceholderSprite::Shape shape) {
    switch (shape) {
    case PlaceholderSprite::Shape::Rect: return "rect";
    case PlaceholderSprite::Shape::Rounded: return "rounded";
    case PlaceholderSprite::Shape::Circle: return "circle";
    case PlaceholderSprite::Shape::Frame: return "frame";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "rect";
}

// Replaces the whole content and returns the problems found. Both maps are emptied before the root
// is checked, so a malformed document leaves an empty library and not the previous sprites.
std::vector<std::string> SpriteLibrary::LoadJson(const Json& json, const std::string& fileName) {
    std::vector<std::string> errors;
    auto fail = [&](const std::string& path, const std::string& what) { errors.push_back(fileName + ": " + path + ": " + what); };
    // Keeps a later EnsureLoaded from overwriting this content with the asset file's.
    mLoaded = true;
    mSprites.clear();
    mUnknown.clear();
    if (!json.is_object()) {
        fail("$", std::string("expected an object, got ") + JsonTypeName(json));
        return errors;
    }
    auto list = json.find("sprites");
    if (list == json.end() || !list->is_array()) {
        fail("$.sprites", list == json.end() ? "missing" : std::string("expected an array, got ") + JsonTypeName(*list));
        return errors;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        // Gives messages a path to the entry, such as "$.sprites[2].color" for the third one.
        std::string at = "$.sprites[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            fail(at, std::string("expected an object, got ") + JsonTypeName(e));
            continue;
        }
        PlaceholderSprite s;
        auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            fail(at + ".name", "expected a non-empty string");
            continue;
        }
        s.name = name->get<std::string>();
        // From here a bad field only clears this flag, so one pass reports every faulty field
        // before the entry is dropped. Without a usable name the entry was already skipped above.
        bool ok = true;
        if (auto c = e.find("color"); c != e.end()) {
            if (!c->is_string() || !ParseColor(c->get<std::string>(), s.color)) {
                fail(at + ".color", "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
                ok = false;
            }
        }
        if (auto sh = e.find("shape"); sh != e.end()) {
            if (!sh->is_string() || !ParseShape(sh->get<std::string>(), s.shape)) {
                fail(at + ".shape", "expected one of \"rect\", \"rounded\", \"circle\", \"frame\"");
                ok = false;
            }
        }
        if (auto ic = e.find("icon"); ic != e.end()) {
            if (!ic->is_string()) {
                fail(at + ".icon", std::string("expected a string, got ") + JsonTypeName(*ic));
                ok = false;
            } else {
                s.icon = ic->get<std::string>();
            }
        }
        if (auto sz = e.find("size"); sz != e.end()) {
            // The order matters: the elements may be read as numbers only once the array, its
            // length and both types have been checked.
            bool good = sz->is_array() && sz->size() == 2 && (*sz)[0].is_number() && (*sz)[1].is_number() &&
                        (*sz)[0].get<double>() > 0 && (*sz)[1].get<double>() > 0;
            if (!good) {
                fail(at + ".size", "expected [width, height] in pixels, both above 0");
                ok = false;
            } else {
                s.size = glm::vec2((*sz)[0].get<float>(), (*sz)[1].get<float>());
            }
        }
        if (!ok) continue;
        // Tested after the fields, so an entry dropped for a bad field does not claim its name and
        // a later valid one can still take it.
        if (mSprites.count(s.name)) {
            fail(at + ".name", "duplicate sprite \"" + s.name + "\" (the first one is kept)");
            continue;
        }
        mSprites.emplace(s.name, std::move(s));
    }
    return errors;
}

std::vector<std::string> SpriteLibrary::LoadFromAssets() {
    // Logging happens here and not in ReadAssets, so Validate can collect the same messages
    // without logging them.
    std::vector<std::string> errors = ReadAssets();
    for (auto& e : errors) Log::Error("sprites: ", e);
    return errors;
}

std::vector<std::string> SpriteLibrary::Validate() {
    // Reading into a separate instance leaves the shared library and references into it untouched.
    SpriteLibrary scratch;
    return scratch.ReadAssets();
}

KF_REGISTER_VALIDATOR("sprites", [](std::vector<std::string>& errors) {
    for (auto& e : SpriteLibrary::Validate()) errors.push_back(e);
});

std::vector<std::string> SpriteLibrary::ReadAssets() {
    std::string file = std::string(kResourcePath) + ".json";
    std::string error;
    auto json = Resources::LoadJson(kResourcePath, &error);
    std::vector<std::string> errors;
    if (!json) {
        // A file that cannot be read ends in the same state as a malformed one: loaded, empty and
        // with one error.
        mLoaded = true;
        mSprites.clear();
        mUnknown.clear();
        errors.push_back(file + ": " + (error.empty() ? "cannot be read" : error));
    } else {
        errors = LoadJson(*json, file);
    }
    return errors;
}

const PlaceholderSprite& SpriteLibrary::Find(const std::string& name) {
    if (auto it = mSprites.find(name); it != mSprites.end()) return it->second;
    auto it = mUnknown.find(name);
    if (it == mUnknown.end()) {
        PlaceholderSprite s;
        s.name = name;
        s.color = kUnknownColor;
        s.shape = PlaceholderSprite::Shape::Rect;
        s.icon = name;
        s.known = false;
        it = mUnknown.emplace(name, std::move(s)).first;
    }
    return it->second;
}

std::optional<glm::vec2> SpriteLibrary::NativeSize(const std::string& name) const {
    auto it = mSprites.find(name);
    if (it == mSprites.end()) return std::nullopt;
    return it->second.size;
}

void SpriteLibrary::Add(PlaceholderSprite sprite) {
    // Without this, an EnsureLoaded on a library not yet loaded would read the file, and LoadJson
    // would clear the added sprite.
    mLoaded = true;
    sprite.known = true;
    mUnknown.erase(sprite.name);
    std::string key = sprite.name;
    // An existing sprite of this name is replaced, whereas LoadJson keeps the first one.
    mSprites[key] = std::move(sprite);
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, s] : mSprites) out.push_back(name);
    return out;
}

} // namespace engine
