#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/TextPainter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Screen points (y up) to the renderer's pixels (y down).
struct Flip {
    float height;
    glm::vec2 operator()(glm::vec2 screen) const { return {screen.x, height - screen.y}; }
    PixelRect operator()(const ui::Rect& r) const { return {r.x, height - r.y - r.height, r.width, r.height}; }
};

SpriteFill::Method ToMethod(ui::FillMethod m) {
    switch (m) {
    case ui::FillMethod::Horizontal: return SpriteFill::Method::Horizontal;
    case ui::FillMethod::Vertical: return SpriteFill::Method::Vertical;
    case ui::FillMethod::Radial90: return SpriteFill::Method::Radial90;
    case ui::FillMethod::Radial180: return SpriteFill::Method::Radial180;
    case ui::FillMethod::Radial360: return SpriteFill::Method::Radial360;
    }
    return SpriteFill::Method::None;
}

// The draw rect as the sprite painter wants it: a plain pixel rectangle when it is upright, else its own
// space and the frame that maps it.
void PlaceRect(const ui::UIDrawItem& item, const Flip& flip, SpriteDraw& d) {
    glm::vec2 bl = flip(item.corners[0]), tl = flip(item.corners[1]), tr = flip(item.corners[2]);
    bool upright = std::abs(bl.x - tl.x) < 0.01f && std::abs(tl.y - tr.y) < 0.01f && tr.x >= tl.x && bl.y >= tl.y;
    if (upright) {
        d.rect = {tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
        return;
    }
    float w = glm::length(tr - tl), h = glm::length(bl - tl);
    d.rect = {0.0f, 0.0f, w, h};
    if (w > 1e-6f && h > 1e-6f) d.frame = SpriteFrame{tl, (tr - tl) / w, (bl - tl) / h};
}

// A run-time texture over the item's rect (corners in output pixels: top-left, top-right, bottom-right,
// bottom-left), from a source rectangle given bottom-left up as sprites give it.
void DrawRuntime(Renderer& r, const ui::UIDrawItem& item, const Texture2D& texture, glm::vec4 rect, const Flip& flip) {
    const glm::vec2 corners[4] = {flip(item.corners[1]), flip(item.corners[2]), flip(item.corners[3]),
                                  flip(item.corners[0])};
    const glm::vec4 source{rect.x, float(texture.Height()) - rect.y - rect.w, rect.z, rect.w};
    r.DrawTexture(texture, source, corners, item.color.ToVec4());
}

void DrawImage(Renderer& r, const ui::UIDrawItem& item, const ui::Image& image, const Flip& flip) {
    if (image.runtimeSprite && image.runtimeSprite->texture)
        return DrawRuntime(r, item, *image.runtimeSprite->texture, image.runtimeSprite->rect, flip);
    SpriteDraw d;
    d.sprite = image.sprite;
    d.tint = item.color.ToVec4();
    d.grayscale = image.IsGrayscale();
    if (image.imageType == ui::ImageType::Filled) {
        d.fill.method = ToMethod(image.fillMethod);
        d.fill.amount = image.fillAmount;
        d.fill.origin = image.fillOrigin;
        d.fill.clockwise = image.fillClockwise;
    }
    PlaceRect(item, flip, d);
    SpritePainter::Draw(r, d);
}

void DrawRawImage(Renderer& r, const ui::UIDrawItem& item, const ui::RawImage& raw, const Flip& flip) {
    if (const Texture2D* t = raw.runtimeTexture.get()) {
        const float w = float(t->Width()), h = float(t->Height());
        const ui::Rect& uv = raw.uvRect;
        return DrawRuntime(r, item, *t, {uv.x * w, uv.y * h, uv.width * w, uv.height * h}, flip);
    }
    SpriteDraw d;
    d.sprite = raw.texture;
    d.tint = item.color.ToVec4();
    d.grayscale = raw.IsGrayscale();
    d.showIcon = false; // a texture fills its rect; a label on a scrolling backdrop would only distract
    PlaceRect(item, flip, d);
    SpritePainter::Draw(r, d);
}

// The world renderers under a model view, seen through a made-up orthographic view that fits the rect.
void DrawModelView(Renderer& r, const ui::UIDrawItem& item, const ui::ModelView& view) {
    const Transform& t = view.GetTransform();
    WorldView v;
    v.rotation = t.Rotation();
    v.position = t.TransformPoint({view.center, 0.0f}) - v.rotation * glm::vec3(0.0f, 0.0f, 50.0f);
    v.orthographic = true;
    v.orthographicSize = 0.5f * view.viewHeight * std::abs(t.LossyScale().y);
    v.nearClipPlane = 0.01f;
    v.farClipPlane = 1000.0f;
    v.viewport = {item.bounds.x, item.bounds.y, std::max(1.0f, item.bounds.width), std::max(1.0f, item.bounds.height)};
    RenderSettings settings; // the UI is never fogged
    WorldPainter painter(r, v, view.GetGameObject(), settings);
    painter.DrawAll();
}

// Maps a point of a text's layout box (canvas units from the top-left, y down) to output pixels.
struct TextBoxMap {
    const ui::UIDrawItem& item;
    glm::vec2 box;
    Flip flip;
    glm::vec2 operator()(glm::vec2 p) const {
        glm::vec2 unit{box.x > 0.0f ? p.x / box.x : 0.0f, box.y > 0.0f ? 1.0f - p.y / box.y : 1.0f};
        return flip(item.UnitToScreen(unit));
    }
};

void DrawText(Renderer& r, const ui::UIDrawItem& item, const ui::Text& text, const Flip& flip,
              const ui::InputField* caretOf) {
    const ui::TextLayoutResult& layout = text.Layout();
    ui::Rect local = text.DrawRect();
    TextBoxMap map{item, {local.width, local.height}, flip};
    // Pixels per canvas unit, including any scale on the objects above (a pressed button grows).
    float scale = local.height > 0.0f ? glm::length(item.corners[1] - item.corners[0]) / local.height : item.scaleFactor;
    if (scale <= 0.0f) return;
    TextPainter& painter = r.Text();
    glm::vec4 base = item.color.ToVec4();
    if (text.IsGrayscale()) base = SpritePainter::Grayscale(base);
    for (const ui::TextLine& line : layout.lines) {
        for (const ui::TextGlyphRun& run : line.runs) {
            if (run.text.empty()) continue;
            int size = std::max(1, int(std::lround(float(run.pixelSize) * scale)));
            int style = int(run.style);
            glm::vec4 color = base;
            if (run.color) {
                color = run.color->ToVec4();
                color.a *= base.a;
            }
            glm::vec2 baseline = map({run.x, line.top + line.baseline});
            float top = baseline.y - float(painter.Ascent(size, style, layout.face));
            painter.DrawLine(run.text, {baseline.x, top}, size, style, color, layout.face);
        }
    }
    if (!caretOf) return;
    float lineHeight = 0.0f;
    glm::vec2 at = layout.CaretPosition(caretOf->CaretPosition(), &lineHeight);
    if (lineHeight <= 0.0f) lineHeight = text.FittedFontSize();
    glm::vec2 a = map({at.x, at.y}), b = map({at.x, at.y + lineHeight});
    r.DrawLine(a, b, std::max(2.0f, scale * 3.0f), base);
}

// One item by the kind of its graphic; caretOf is the focused field whose label this is, if any.
void Draw(Renderer& r, const ui::UIDrawItem& item, const Flip& flip, const ui::InputField* caretOf) {
    if (auto* image = dynamic_cast<const ui::Image*>(item.graphic)) return DrawImage(r, item, *image, flip);
    if (auto* raw = dynamic_cast<const ui::RawImage*>(item.graphic)) return DrawRawImage(r, item, *raw, flip);
    if (auto* text = dynamic_cast<const ui::Text*>(item.graphic)) return DrawText(r, item, *text, flip, caretOf);
    if (auto* model = dynamic_cast<const ui::ModelView*>(item.graphic)) return DrawModelView(r, item, *model);
}

} // namespace

void UiPainter::DrawItem(Renderer& renderer, const ui::UIDrawItem& item) {
    Draw(renderer, item, Flip{float(renderer.Height())}, nullptr);
}

void UiPainter::DrawAll(Renderer& renderer) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<ui::UIDrawItem> items = ui::DrawOrder::Collect();
    if (items.empty()) return;

    // Focused input fields draw a caret on their label while it blinks on.
    std::unordered_map<const ui::Graphic*, const ui::InputField*> carets;
    for (const ui::InputField* field : engine->FindObjectsOfType<ui::InputField>())
        if (field->IsActiveAndEnabled() && field->IsFocused() && field->CaretVisible())
            if (const ui::Text* label = field->textComponent.Get()) carets[label] = field;

    Flip flip{float(renderer.Height())};
    std::optional<ui::Rect> clip;
    for (const ui::UIDrawItem& item : items) {
        // Neighbours under the same mask share one clip, which keeps shapes batched.
        if (item.clip != clip) {
            if (clip) renderer.PopClip();
            clip = item.clip;
            if (clip) renderer.PushClip(flip(*clip));
        }
        try {
            auto caret = carets.find(item.graphic);
            Draw(renderer, item, flip, caret == carets.end() ? nullptr : caret->second);
        } catch (const std::exception& e) {
            Log::Error("render: ", item.object ? item.object->Name() : std::string("?"), ": ", e.what());
        }
    }
    if (clip) renderer.PopClip();
}

} // namespace engine
