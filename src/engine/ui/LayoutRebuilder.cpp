/*
 * Works out how large objects want to be and lays out object trees from the top down. A size query
 * gathers values from the layout elements, groups, texts and images on an object and picks one by
 * priority; a group among them asks the same of its children, so measuring recurses. A rebuild
 * places an object first and then its children, because a child's rect depends on its parent's.
 * Full rebuilds and dirty marks are passed on to the canvases.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIContext.h"

namespace engine::ui {

namespace {

enum class Property { Min, Preferred, Flexible };

// One source of layout sizes on an object; a negative value is "no opinion".
struct Source {
    int priority;
    float value;
};

// Adds one entry per enabled component, including negative ones, which Property_ later skips.
// Asking for a height is not free of side effects: groups on the object set their children's
// horizontal layout on the way.
void Collect(RectTransform* rt, Axis axis, Property prop, std::vector<Source>& out) {
    const GameObject* o = rt->GetGameObject();
    const bool h = axis == Axis::Horizontal;
    for (const LayoutElement* e : o->GetComponents<LayoutElement>()) {
        if (!e->Enabled()) continue;
        const float v = prop == Property::Min ? (h ? e->minWidth : e->minHeight)
                        : prop == Property::Preferred ? (h ? e->preferredWidth : e->preferredHeight)
                                                      : (h ? e->flexibleWidth : e->flexibleHeight);
        // The default priority of 1 outranks the 0 used by the groups, texts and images below.
        out.push_back({e->layoutPriority, v});
    }
    for (LayoutGroup* g : o->GetComponents<LayoutGroup>()) {
        if (!g->Enabled()) continue;
        if (axis == Axis::Vertical) {
            // Heights depend on the widths the group gives its children.
            g->CalculateLayoutInput(Axis::Horizontal);
            g->SetLayout(Axis::Horizontal);
        }
        g->CalculateLayoutInput(axis);
        const float v = prop == Property::Min ? g->TotalMinSize(axis)
                        : prop == Property::Preferred ? g->TotalPreferredSize(axis)
                                                      : g->TotalFlexibleSize(axis);
        out.push_back({0, v});
    }
    for (const Text* t : o->GetComponents<Text>()) {
        if (!t->Enabled()) continue;
        // Text may shrink to nothing, prefers its measured size and leaves flexibility to other
        // sources.
        const float v = prop == Property::Min ? 0.0f : prop == Property::Preferred ? (h ? t->PreferredWidth() : t->PreferredHeight()) : -1.0f;
        out.push_back({0, v});
    }
    for (const Image* im : o->GetComponents<Image>()) {
        if (!im->Enabled()) continue;
        // An image answers like text, but prefers 0 when the size of its sprite is unknown.
        float v = prop == Property::Flexible ? -1.0f : 0.0f;
        if (prop == Property::Preferred)
            if (auto size = im->SpriteSize()) v = h ? size->x : size->y;
        out.push_back({0, v});
    }
}

float Property_(RectTransform* rt, Axis axis, Property prop, float fallback) {
    if (!rt || !rt->GetGameObject()) return fallback;
    std::vector<Source> sources;
    Collect(rt, axis, prop, sources);
    float best = fallback;
    int bestPriority = INT_MIN;
    for (const Source& s : sources) {
        // The highest priority with a non-negative value wins, and the larger value wins a tie. A
        // layout element with priority 1 and width 80 beats a text's 200 at priority 0; set to -1
        // it is passed over and 200 is used.
        if (s.priority < bestPriority || s.value < 0.0f) continue;
        if (s.priority > bestPriority) {
            best = s.value;
            bestPriority = s.priority;
        } else if (s.value > best) {
            best = s.value;
        }
    }
    return best;
}

} // namespace

bool LayoutRebuilder::IgnoresLayout(const RectTransform* rt) {
    // A missing rect or object counts as ignoring layout, so callers can skip it without a check
    // of their own.
    if (!rt || !rt->GetGameObject()) return true;
    for (const LayoutElement* e : rt->GetGameObject()->GetComponents<LayoutElement>())
        if (e->Enabled() && e->ignoreLayout) return true;
    return false;
}

float LayoutRebuilder::MinSize(RectTransform* rt, Axis axis) { return Property_(rt, axis, Property::Min, 0.0f); }

float LayoutRebuilder::PreferredSize(RectTransform* rt, Axis axis) {
    // Keeps the preferred size from falling below the minimum, which the groups rely on when they
    // interpolate between the two.
    return std::max(MinSize(rt, axis), Property_(rt, axis, Property::Preferred, 0.0f));
}

float LayoutRebuilder::FlexibleSize(RectTransform* rt, Axis axis) { return Property_(rt, axis, Property::Flexible, 0.0f); }

namespace {

// Carries the parent's rect down, so no object climbs back up the tree.
void RebuildIn(GameObject* o, const Rect& parentRect, bool isRoot) {
    // Stopping here leaves out the whole subtree, not just this object.
    if (!o || !o->ActiveInHierarchy() || o->IsDestroyed()) return;
    Rect own;
    if (RectTransform* rt = RectTransform::Of(o)) {
        if (isRoot) rt->SyncTransform();
        else rt->SyncTransformIn(parentRect);
        const auto fitters = o->GetComponents<ContentSizeFitter>();
        const auto groups = o->GetComponents<LayoutGroup>();
        // Fitters run before groups because they may resize the rect the groups then divide. The
        // horizontal axis is finished first, since heights can depend on widths.
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            for (ContentSizeFitter* f : fitters)
                if (f->Enabled()) f->Apply(axis);
            for (LayoutGroup* g : groups)
                if (g->Enabled()) {
                    g->CalculateLayoutInput(axis);
                    g->SetLayout(axis);
                }
        }
        // Read after the fitters, so the children are given the final size.
        own = isRoot ? rt->LocalRect() : rt->LocalRectIn(parentRect);
    }
    const auto children = o->Children();
    // Children come last because the groups above have just set their anchors, sizes and
    // positions.
    for (const auto& child : children) RebuildIn(child.get(), own, false);
}

} // namespace

// The empty rect is not read: the root takes its rect from its own transform.
void LayoutRebuilder::Rebuild(GameObject* o) { RebuildIn(o, Rect{}, true); }

void LayoutRebuilder::RebuildAll() {
    // Without a running engine there is no UI context to ask, so the call does nothing.
    if (Engine::Current()) UIContext::Current().Canvases().Layout(false);
}

void LayoutRebuilder::MarkLayoutDirty(const GameObject* object) {
    if (Engine::Current()) UIContext::Current().Canvases().MarkDirty(object);
}

} // namespace engine::ui
