#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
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

    // Carries each parent's matrix and rect down, so no object climbs back up the tree.
    void Walk(GameObject* o, const glm::mat4& parent, const Rect& parentRect, GroupState group, std::optional<Rect> clip, int batch) {
        if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
        RectTransform* rt = RectTransform::Of(o);
        const bool isRoot = o == root->GetGameObject();
        const glm::mat4 m = isRoot ? glm::mat4(1.0f) : rt ? parent * rt->LocalMatrixIn(parentRect) : parent;
        const Rect own = isRoot ? rootRect : rt ? rt->LocalRectIn(parentRect) : Rect{};
        if (!isRoot)
            if (Canvas* nested = o->GetComponent<Canvas>()) {
                if (!nested->Enabled()) return;
                if (nested->overrideSorting) {
                    batches->push_back({nested, nested->sortingOrder, {}});
                    batch = static_cast<int>(batches->size()) - 1;
                }
            }
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) group = g->Apply(group);
        if (rt) {
            for (Graphic* gr : o->GetComponents<Graphic>()) {
                if (!gr->Enabled()) continue;
                UIDrawItem item;
                item.object = o;
                item.rect = rt;
                item.graphic = gr;
                item.canvas = (*batches)[batch].canvas;
                item.rootCanvas = root;
                item.corners = Corners(m, gr->DrawRectFor(own));
                item.bounds = Bounds(item.corners);
                item.clip = clip;
                Color c = gr->color * gr->CanvasColor();
                c.a *= group.alpha;
                item.color = c;
                item.group = group;
                item.scaleFactor = scale;
                item.sortingOrder = (*batches)[batch].sortingOrder;
                item.toRoot = m;
                item.localRect = own;
                (*batches)[batch].items.push_back(item);
            }
            for (const RectMask2D* mask : o->GetComponents<RectMask2D>()) {
                if (!mask->Enabled()) continue;
                const Rect r = Bounds(Corners(m, own));
                clip = clip ? Rect::Intersect(*clip, r) : r;
            }
        }
        const auto children = o->Children();
        for (const auto& child : children) Walk(child.get(), m, own, group, clip, batch);
    }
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
    std::vector<Canvas*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Canvas* c : e->FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->IsRootCanvas()) out.push_back(c);
    return out;
}

std::vector<UIDrawItem> DrawOrder::Collect() {
    LayoutRebuilder::RebuildAll();
    std::vector<Batch> batches;
    const glm::vec2 screen = UIContext::ScreenSize();
    for (Canvas* c : RootCanvases()) {
        Walker w;
        w.root = c;
        w.scale = c->ScaleFactor();
        w.screen = screen;
        w.batches = &batches;
        const glm::vec2 size = c->CanvasSize();
        w.rootRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        batches.push_back({c, c->sortingOrder, {}});
        w.Walk(c->GetGameObject(), glm::mat4(1.0f), Rect{}, GroupState{}, std::nullopt, static_cast<int>(batches.size()) - 1);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.sortingOrder < b.sortingOrder; });
    std::vector<UIDrawItem> out;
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
