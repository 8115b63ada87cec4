/*
 * Turns the trees of the root canvases into a back-to-front list of draw items, or finds the front
 * item under a point without building that list. Both ways bring the layout up to date, walk each
 * canvas's flattened nodes, where a parent precedes its children, and give graphics to batches
 * that are stably sorted by sorting order. Collect fills the batches with items; FrontHit only
 * counts them and tests from the front. The skip, batch and counting rules must stay alike in
 * both, or a hit's depth stops matching Collect's.
 */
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

// What one sorting canvas draws, in hierarchy order. A root canvas opens a batch, and so does a
// nested canvas that overrides sorting; batches are sorted as wholes, so their items never
// interleave.
struct Batch {
    Canvas* canvas;
    int sortingOrder;
    std::vector<UIDrawItem> items;
};

// A root canvas's space: its rect and how its units map to the screen.
struct CanvasSpace {
    Rect rootRect;
    float scale = 1.0f;
    glm::vec2 screen{0.0f};

    // The root rect is centred on the origin: a canvas of 800 by 600 units starts at -400, -300.
    explicit CanvasSpace(Canvas* root, glm::vec2 screenSize) : scale(root->ScaleFactor()), screen(screenSize) {
        const glm::vec2 size = root->CanvasSize();
        rootRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }

    glm::vec2 ToScreen(const glm::mat4& m, glm::vec2 local) const {
        return RectTransform::RootPointToScreen(glm::vec2(m * glm::vec4(local, 0.0f, 1.0f)), scale, screen);
    }

    // The order is bottom-left, top-left, top-right, bottom-right; UnitToScreen relies on it by
    // using indices 0, 1 and 3.
    std::array<glm::vec2, 4> Corners(const glm::mat4& m, const Rect& r) const {
        return {ToScreen(m, {r.XMin(), r.YMin()}), ToScreen(m, {r.XMin(), r.YMax()}), ToScreen(m, {r.XMax(), r.YMax()}),
                ToScreen(m, {r.XMax(), r.YMin()})};
    }
};

Rect Bounds(const std::array<glm::vec2, 4>& c) {
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

// A node's place from its parent's (nullptr for the root), so no object climbs back up the tree and no
// component is looked up.
NodePlace PlaceOf(const CanvasSpace& space, const CanvasNode& node, const NodePlace* up) {
    NodePlace p;
    RectTransform* rt = node.rect;
    if (up) {
        // A node without a RectTransform passes its parent's matrix on unchanged and has a default
        // Rect, which its children then take as their parent's rect.
        p.m = rt ? up->m * rt->LocalMatrixIn(up->own) : up->m;
        p.own = rt ? rt->LocalRectIn(up->own) : Rect{};
        p.clip = up->childClip;
    } else {
        // The root's rect comes from the canvas size, not from its own RectTransform.
        p.own = space.rootRect;
    }
    // A mask narrows only what the children get: the node's own graphics keep the clip handed down
    // from above.
    p.childClip = p.clip;
    if (rt)
        for (const RectMask2D* mask : node.masks) {
            if (!mask->Enabled()) continue;
            // The clip is an upright screen box, so a rotated mask clips to its bounding box,
            // which is larger than the mask itself. Further masks can only shrink it, by
            // intersection.
            const Rect r = Bounds(space.Corners(p.m, p.own));
            p.childClip = p.childClip ? Rect::Intersect(*p.childClip, r) : r;
        }
    return p;
}

// The canvas groups' state at a node from its parent's.
GroupState GroupOf(const CanvasNode& node, GroupState inherited) {
    // Enabled groups apply one after another on top of the parent's state; a disabled one leaves
    // it as it was.
    for (const CanvasGroup* g : node.groups)
        if (g->Enabled()) inherited = g->Apply(inherited);
    return inherited;
}

// Where a drawn node is: what its own graphics see and what it hands down to its children.
struct Frame {
    NodePlace place;
    GroupState group;
    int batch = 0;
};

Frame NodeFrame(const CanvasSpace& space, const CanvasNode& node, const Frame* up) {
    Frame f;
    f.place = PlaceOf(space, node, up ? &up->place : nullptr);
    f.group = GroupOf(node, up ? up->group : GroupState{});
    if (up) f.batch = up->batch;
    return f;
}

bool HitsRect(glm::vec2 screen, glm::vec2 screenSize, const std::optional<Rect>& clip, const glm::mat4& toRoot, float scale,
              const Rect& local) {
    // The clip is tested in screen space before the costlier way back to local space. Testing the
    // rect in local space makes a rotated rect hit by its true shape and not by its bounding box.
    if (clip && !clip->Contains(screen)) return false;
    glm::vec2 p;
    return RectTransform::ScreenPointToLocal(screen, toRoot, scale, screenSize, p) && local.Contains(p);
}

// Collect sets root and space anew before each Walk, while the batches gather over all the
// canvases.
struct Walker {
    Canvas* root = nullptr;
    const CanvasSpace* space = nullptr;
    std::vector<Batch>* batches = nullptr;
    // Indexed like the nodes and reused from canvas to canvas. Old entries do no harm, because a
    // node is reached only after its parent's frame has been written in the same walk.
    std::vector<Frame> frames;

    // The canvas's flattened tree in order, each node starting from its parent's frame.
    void Walk(const std::vector<CanvasNode>& nodes, int rootBatch) {
        frames.resize(nodes.size());
        size_t i = 0;
        while (i < nodes.size()) {
            const CanvasNode& node = nodes[i];
            GameObject* o = node.object;
            if (!o->ActiveInHierarchy() || o->IsDestroyed()) {
                // The end index is one past the subtree, so this skips all the descendants: a node
                // at 3 with end 7 goes on at 7.
                i = node.end;
                continue;
            }
            Canvas* nested = node.nestedCanvas;
            if (nested && !nested->Enabled()) {
                i = node.end;
                continue;
            }
            const bool isRoot = node.parent < 0;
            Frame& f = frames[i];
            f = NodeFrame(*space, node, isRoot ? nullptr : &frames[static_cast<size_t>(node.parent)]);
            if (isRoot) f.batch = rootBatch;
            if (nested && nested->overrideSorting) {
                // The canvas's own graphics and its descendants go to the new batch, as children
                // copy their parent's index. An index is kept and not a pointer, since push_back
                // can move the batches.
                batches->push_back({nested, nested->sortingOrder, {}});
                f.batch = static_cast<int>(batches->size()) - 1;
            }
            if (RectTransform* rt = node.rect) {
                for (Graphic* gr : node.graphics) {
                    if (!gr->Enabled()) continue;
                    UIDrawItem item;
                    item.object = o;
                    item.rect = rt;
                    item.graphic = gr;
                    item.canvas = (*batches)[static_cast<size_t>(f.batch)].canvas;
                    item.rootCanvas = root;
                    // Corners follow the rect the graphic draws in, while localRect below keeps
                    // the object's own rect, the one that Hits tests.
                    item.corners = space->Corners(f.place.m, gr->DrawRectFor(f.place.own));
                    item.bounds = Bounds(item.corners);
                    item.clip = f.place.clip;
                    Color c = gr->color * gr->CanvasColor();
                    // Group alpha scales only the alpha: a colour alpha of 0.8 under a group alpha
                    // of 0.5 gives 0.4.
                    c.a *= f.group.alpha;
                    item.color = c;
                    item.group = f.group;
                    item.scaleFactor = space->scale;
                    item.sortingOrder = (*batches)[static_cast<size_t>(f.batch)].sortingOrder;
                    item.toRoot = f.place.m;
                    item.localRect = f.place.own;
                    (*batches)[static_cast<size_t>(f.batch)].items.push_back(item);
                }
            }
            ++i;
        }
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
    return rect && HitsRect(screen, UIContext::ScreenSize(), clip, toRoot, scaleFactor, localRect);
}

std::vector<Canvas*> DrawOrder::RootCanvases() {
    if (!Engine::Current()) return {};
    return UIContext::Current().Canvases().RootCanvases();
}

std::vector<UIDrawItem> DrawOrder::Collect() {
    if (!Engine::Current()) return {};
    CanvasRegistry& canvases = UIContext::Current().Canvases();
    // Layout has to come before the walk, because the places are worked out from the rects.
    canvases.Layout(false);
    std::vector<Batch> batches;
    const glm::vec2 screen = UIContext::ScreenSize();
    Walker w;
    w.batches = &batches;
    // Copies: nothing below adds canvases, but the list is the registry's.
    const std::vector<Canvas*> roots = canvases.RootCanvases();
    for (Canvas* c : roots) {
        const CanvasSpace space(c, screen);
        w.root = c;
        w.space = &space;
        // The root's batch must exist before Walk, which stores items by its index.
        batches.push_back({c, c->sortingOrder, {}});
        w.Walk(canvases.Tree(c).Nodes(), static_cast<int>(batches.size()) - 1);
    }
    // The sort is stable, so equal orders keep the order they were found in: batches with orders
    // 0, 5, 0 are drawn first, third, second.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.sortingOrder < b.sortingOrder; });
    size_t total = 0;
    for (const auto& b : batches) total += b.items.size();
    std::vector<UIDrawItem> out;
    out.reserve(total);
    for (auto& b : batches)
        for (auto& item : b.items) {
            // Depth is the position in the finished list, so it runs on across batches and
            // canvases.
            item.depth = static_cast<int>(out.size());
            out.push_back(item);
        }
    return out;
}

std::optional<UIHit> DrawOrder::FrontHit(glm::vec2 screen) {
    if (!Engine::Current()) return std::nullopt;
    CanvasRegistry& canvases = UIContext::Current().Canvases();
    canvases.Layout(false);
    const glm::vec2 screenSize = UIContext::ScreenSize();
    const std::vector<Canvas*>& roots = canvases.RootCanvases(); // nothing below changes the list

    // First, without any maths: which nodes are drawn, in which batch, and how many items come before each.
    struct HitBatch {
        Canvas* canvas;
        int sortingOrder;
        size_t root;              // index in roots
        size_t first, end;        // the node range it lies in
        int items = 0;            // how many items it draws
        int before = 0;           // items of the batches drawn under it
    };
    struct NodeState {
        int batch = -1; // -1: not drawn
        int before = 0; // items of its batch before it
    };
    std::vector<HitBatch> batches;
    std::vector<const std::vector<CanvasNode>*> trees(roots.size());
    std::vector<std::vector<NodeState>> states(roots.size());
    for (size_t r = 0; r < roots.size(); ++r) {
        trees[r] = &canvases.Tree(roots[r]).Nodes();
        const std::vector<CanvasNode>& nodes = *trees[r];
        std::vector<NodeState>& state = states[r];
        state.assign(nodes.size(), {});
        batches.push_back({roots[r], roots[r]->sortingOrder, r, 0, nodes.size()});
        const int rootBatch = static_cast<int>(batches.size()) - 1;
        size_t i = 0;
        while (i < nodes.size()) {
            const CanvasNode& node = nodes[i];
            if (!node.object->ActiveInHierarchy() || node.object->IsDestroyed() ||
                (node.nestedCanvas && !node.nestedCanvas->Enabled())) {
                // Skipped nodes keep batch -1 from the assign above, and the hit loop passes over
                // them by that.
                i = node.end;
                continue;
            }
            int batch = node.parent < 0 ? rootBatch : state[static_cast<size_t>(node.parent)].batch;
            if (node.nestedCanvas && node.nestedCanvas->overrideSorting) {
                // The range of a nested batch lies inside its root's range, so the hit loop also
                // compares each node's batch.
                batches.push_back({node.nestedCanvas, node.nestedCanvas->sortingOrder, r, i, node.end});
                batch = static_cast<int>(batches.size()) - 1;
            }
            // Taken before the node's own graphics are counted: with 3 items already in the batch,
            // a node that draws two gets 3, and its graphics are items 3 and 4.
            state[i] = {batch, batches[static_cast<size_t>(batch)].items};
            if (node.rect)
                for (const Graphic* gr : node.graphics)
                    if (gr->Enabled()) ++batches[static_cast<size_t>(batch)].items;
            ++i;
        }
    }
    std::vector<size_t> order(batches.size());
    for (size_t b = 0; b < order.size(); ++b) order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return batches[a].sortingOrder < batches[b].sortingOrder; });
    int drawn = 0;
    for (size_t b : order) {
        // Turns an index in a batch into a depth: if batches of 4 and 3 items are drawn in that
        // order, item 2 of the second has depth 4 + 2 = 6.
        batches[b].before = drawn;
        drawn += batches[b].items;
    }

    // Then from the front, working out a node's place (and its parents') only when one of its graphics is
    // tested, and stopping at the first hit. The tree keeps the places until its layout inputs change, so
    // the next pointer event reuses them; the canvas groups' state, whose fields nothing watches, is worked
    // out afresh, and only for a graphic the point hits.
    std::vector<std::vector<std::optional<NodePlace>>*> places(roots.size(), nullptr);
    std::vector<std::optional<CanvasSpace>> spaces(roots.size());
    std::vector<size_t> chain;
    auto placeOf = [&](size_t r, size_t index) -> const NodePlace& {
        const std::vector<CanvasNode>& nodes = *trees[r];
        // Done at the first test in a canvas, so a canvas in which no graphic is tested costs
        // nothing here.
        if (!places[r]) {
            places[r] = &canvases.Places(roots[r]);
            spaces[r].emplace(roots[r], screenSize);
        }
        std::vector<std::optional<NodePlace>>& known = *places[r];
        // The chain up to the nearest known place, then down it.
        chain.clear();
        // Climbs until a place is known or the root is passed, whose parent is negative. The loop
        // after it runs in reverse, so each parent's place exists before its child reads it.
        for (int j = static_cast<int>(index); j >= 0 && !known[static_cast<size_t>(j)]; j = nodes[static_cast<size_t>(j)].parent)
            chain.push_back(static_cast<size_t>(j));
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const CanvasNode& node = nodes[*it];
            const NodePlace* up = node.parent < 0 ? nullptr : &*known[static_cast<size_t>(node.parent)];
            known[*it] = PlaceOf(*spaces[r], node, up);
        }
        return *known[index];
    };
    auto groupAt = [&](size_t r, size_t index) {
        const std::vector<CanvasNode>& nodes = *trees[r];
        // Both lambdas share this vector to save allocations. A place returned by placeOf lies in
        // the tree's cache, so clearing the chain doesn't disturb it.
        chain.clear();
        for (int j = static_cast<int>(index); j >= 0; j = nodes[static_cast<size_t>(j)].parent) chain.push_back(static_cast<size_t>(j));
        GroupState group;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) group = GroupOf(nodes[*it], group);
        return group;
    };
    for (auto b = order.rbegin(); b != order.rend(); ++b) {
        const HitBatch& batch = batches[*b];
        const std::vector<CanvasNode>& nodes = *trees[batch.root];
        const std::vector<NodeState>& state = states[batch.root];
        // Compares before it decrements, so the unsigned index can't wrap below zero: a range of 2
        // to 5 visits 4, 3, 2.
        for (size_t i = batch.end; i-- > batch.first;) {
            if (state[i].batch != static_cast<int>(*b) || !nodes[i].rect) continue;
            const CanvasNode& node = nodes[i];
            // Starts one past the node's last item and steps down for each enabled graphic,
            // raycast target or not, since depth counts everything drawn. With 3 items before and
            // two graphics it starts at 5, and the top one gets 4.
            int item = state[i].before;
            for (const Graphic* gr : node.graphics)
                if (gr->Enabled()) ++item;
            for (auto g = node.graphics.rbegin(); g != node.graphics.rend(); ++g) {
                Graphic* gr = *g;
                if (!gr->Enabled()) continue;
                --item;
                if (!gr->raycastTarget) continue;
                const NodePlace& place = placeOf(batch.root, i);
                if (!HitsRect(screen, screenSize, place.clip, place.m, spaces[batch.root]->scale, place.own)) continue;
                // A graphic whose groups let the pointer through doesn't end the search; what lies
                // under it is tested next.
                if (!groupAt(batch.root, i).blocksRaycasts) continue;
                return UIHit{node.object, gr, batch.sortingOrder, batch.before + item};
            }
        }
    }
    return std::nullopt;
}

void DrawOrder::ForEach(const std::function<void(const UIDrawItem&)>& fn) {
    // The list is complete before the first call, so fn sees a snapshot and not changes it makes
    // itself.
    for (const UIDrawItem& item : Collect()) fn(item);
}

} // namespace engine::ui
