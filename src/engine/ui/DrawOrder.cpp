#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace engine::ui {

namespace {

struct Batch {
    Canvas* canvas;
    int sortingOrder;
    std::vector<UIDrawItem> items;
};

struct Walker {
    Canvas* root = nullptr;
    Rect rootRect;
    float scale = 1.0f;
    glm::vec2 screen{0.0f};
    std::vector<Batch>* batches = nullptr;

    glm::vec2 ToScreen(const glm::mat4& m, glm::vec2 local) const {
        return RectTransform::RootPointToScreen(glm::vec2(m * glm::vec4(local, 0.0f, 1.0f)), scale, screen);
    }

    std::array<glm::vec2, 4> Corners(const glm::mat4& m, const Rect& r) const {
        return {ToScreen(m, {r.XMin(), r.YMin()}), ToScreen(m, {r.XMin(), r.YMax()}), ToScreen(m, {r.XMax(), r.YMax()}),
                ToScreen(m, {r.XMax(), r.YMin()})};
    }

    static Rect Bounds(const std::array<glm::vec2, 4>& c) {
        glm::vec2 lo = c[0], hi = c[0];
        for (const auto& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect::MinMax(lo, hi);
    }

    // What a node hands down to its children.
    struct Frame {
        glm::mat4 m{1.0f};
        Rect own;
        GroupState group;
        std::optional<Rect> clip;
        int batch = 0;
    };

    // The canvas's flattened tree in order, each node starting from its parent's frame, so no object climbs
    // back up the tree and no component is looked up.
    void Walk(const std::vector<CanvasNode>& nodes, int rootBatch) {
        frames.resize(nodes.size());
        size_t i = 0;
        while (i < nodes.size()) {
            const CanvasNode& node = nodes[i];
            GameObject* o = node.object;
            if (!o->ActiveInHierarchy() || o->IsDestroyed()) {
                i = node.end;
                continue;
            }
            const bool isRoot = node.parent < 0;
            Frame up;
            if (isRoot) up.batch = rootBatch;
            else up = frames[static_cast<size_t>(node.parent)];
            Frame& f = frames[i];
            RectTransform* rt = node.rect;
            f.m = isRoot ? glm::mat4(1.0f) : rt ? up.m * rt->LocalMatrixIn(up.own) : up.m;
            f.own = isRoot ? rootRect : rt ? rt->LocalRectIn(up.own) : Rect{};
            f.group = up.group;
            f.clip = up.clip;
            f.batch = up.batch;
            if (Canvas* nested = node.nestedCanvas) {
                if (!nested->Enabled()) {
                    i = node.end;
                    continue;
                }
                if (nested->overrideSorting) {
                    batches->push_back({nested, nested->sortingOrder, {}});
                    f.batch = static_cast<int>(batches->size()) - 1;
                }
            }
            for (const CanvasGroup* g : node.groups)
                if (g->Enabled()) f.group = g->Apply(f.group);
            if (rt) {
                for (Graphic* gr : node.graphics) {
                    if (!gr->Enabled()) continue;
                    UIDrawItem item;
                    item.object = o;
                    item.rect = rt;
                    item.graphic = gr;
                    item.canvas = (*batches)[static_cast<size_t>(f.batch)].canvas;
                    item.rootCanvas = root;
                    item.corners = Corners(f.m, gr->DrawRectFor(f.own));
                    item.bounds = Bounds(item.corners);
                    item.clip = f.clip;
                    Color c = gr->color * gr->CanvasColor();
                    c.a *= f.group.alpha;
                    item.color = c;
                    item.group = f.group;
                    item.scaleFactor = scale;
                    item.sortingOrder = (*batches)[static_cast<size_t>(f.batch)].sortingOrder;
                    item.toRoot = f.m;
                    item.localRect = f.own;
                    (*batches)[static_cast<size_t>(f.batch)].items.push_back(item);
                }
                for (const RectMask2D* mask : node.masks) {
                    if (!mask->Enabled()) continue;
                    const Rect r = Bounds(Corners(f.m, f.own));
                    f.clip = f.clip ? Rect::Intersect(*f.clip, r) : r;
                }
            }
            ++i;
        }
    }

    std::vector<Frame> frames;
};

} // namespace

glm::vec2 UIDrawItem::UnitToScreen(glm::vec2 u) const {
    // bl + u.x * (br - bl) + u.y * (tl - bl)
    return corners[0] + u.x * (corners[3] - corners[0]) + u.y * (corners[1] - corners[0]);
}

glm::vec2 UIDrawItem::LocalToScreen(glm::vec2 local) const {
    return RectTransform::RootPointToScreen(glm::vec2(toRoot * glm::vec4(local, 0.0f, 1.0f)), scaleFactor,
                                            UIContext::ScreenSize());
}

bool UIDrawItem::Hits(glm::vec2 screen) const {
    if (!rect) return false;
    if (clip && !clip->Contains(screen)) return false;
    glm::vec2 local;
    return RectTransform::ScreenPointToLocal(screen, toRoot, scaleFactor, UIContext::ScreenSize(), local) &&
           localRect.Contains(local);
}

std::vector<Canvas*> DrawOrder::RootCanvases() {
    if (!Engine::Current()) return {};
    return UIContext::Current().Canvases().RootCanvases();
}

std::vector<UIDrawItem> DrawOrder::Collect() {
    if (!Engine::Current()) return {};
    CanvasRegistry& canvases = UIContext::Current().Canvases();
    canvases.Layout(false);
    std::vector<Batch> batches;
    const glm::vec2 screen = UIContext::ScreenSize();
    Walker w;
    w.screen = screen;
    w.batches = &batches;
    // Copies: nothing below adds canvases, but the list is the registry's.
    const std::vector<Canvas*> roots = canvases.RootCanvases();
    for (Canvas* c : roots) {
        w.root = c;
        w.scale = c->ScaleFactor();
        const glm::vec2 size = c->CanvasSize();
        w.rootRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        batches.push_back({c, c->sortingOrder, {}});
        w.Walk(canvases.Tree(c).Nodes(), static_cast<int>(batches.size()) - 1);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.sortingOrder < b.sortingOrder; });
    size_t total = 0;
    for (const auto& b : batches) total += b.items.size();
    std::vector<UIDrawItem> out;
    out.reserve(total);
    for (auto& b : batches)
        for (auto& item : b.items) {
            item.depth = static_cast<int>(out.size());
            out.push_back(item);
        }
    return out;
}

void DrawOrder::ForEach(const std::function<void(const UIDrawItem&)>& fn) {
    for (const UIDrawItem& item : Collect()) fn(item);
}

} // namespace engine::ui
