/*
 * Flattens each root canvas into an array of nodes and decides, by comparing snapshots, which
 * canvases need a layout pass. Layout takes the sorted roots from RootCanvases, fetches each tree
 * through TreeFor, which calls Build when the structure version has moved, and skips a clean tree
 * whose InputsUnchanged holds. Otherwise TakeInputs records what the pass starts from,
 * LayoutRebuilder runs, and the inputs are taken again as the new baseline. The trees hold raw
 * component pointers, so TreeFor has to come before any read through them.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// ---- the flattened tree ----------------------------------------------------------------------------------------

void CanvasTree::Build(Canvas* root) {
    mRoot = root;
    mNodes.clear();
    mRects.clear();
    mRectTransforms.clear();
    mElements.clear();
    mTexts.clear();
    mImages.clear();
    mLayoutGroups.clear();
    mFitters.clear();
    GameObject* top = root->GetGameObject();
    mStructureVersion = top->StructureVersion();
    // Places compares this stamp, so node places worked out for the old node indices are dropped.
    ++mInputsStamp;
    mBuilt = true;
    mDirty = true;

    // Depth first, parents before children, children in order: the order the pass and the draw walk use.
    struct Pending {
        GameObject* object;
        int parent;
        bool parentHasGroup;
    };
    std::vector<Pending> stack{{top, -1, false}};
    std::vector<size_t> open; // nodes whose subtree is still being listed
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        // Close every open subtree that is not an ancestor of this object. With root 0, its child
        // A 1, A's child B 2 and then root's second child C: C arrives with parent 0, so B and A
        // both get end 3, and the root stays open until after the loop, where it gets end 4.
        while (!open.empty() && static_cast<int>(open.back()) != p.parent) {
            mNodes[open.back()].end = mNodes.size();
            open.pop_back();
        }
        GameObject* o = p.object;
        // Skipping here also leaves out everything below the object, since its children are never
        // pushed.
        if (!o->ActiveInHierarchy() || o->IsDestroyed()) continue;
        CanvasNode node;
        node.object = o;
        node.parent = p.parent;
        node.rect = RectTransform::Of(o);
        if (o != top) node.nestedCanvas = o->GetComponent<Canvas>();
        node.graphics = o->GetComponents<Graphic>();
        node.groups = o->GetComponents<CanvasGroup>();
        node.masks = o->GetComponents<RectMask2D>();

        const auto layoutGroups = o->GetComponents<LayoutGroup>();
        const auto fitters = o->GetComponents<ContentSizeFitter>();
        if (node.rect) {
            mRects.push_back(node.rect);
            mRectTransforms.push_back(&o->GetTransform());
        }
        for (const LayoutGroup* g : layoutGroups) mLayoutGroups.push_back(g);
        for (const ContentSizeFitter* f : fitters) mFitters.push_back(f);
        // Only a group above or a fitter on the object asks for its layout sizes.
        if (p.parentHasGroup || !fitters.empty()) {
            for (const LayoutElement* e : o->GetComponents<LayoutElement>()) mElements.push_back(e);
            for (const Text* t : o->GetComponents<Text>()) mTexts.push_back(t);
            for (const Image* im : o->GetComponents<Image>()) mImages.push_back(im);
        }

        const int index = static_cast<int>(mNodes.size());
        mNodes.push_back(std::move(node));
        open.push_back(static_cast<size_t>(index));
        const auto& children = o->Children();
        // The stack pops the last one pushed, so the children go on in reverse to come off in
        // sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({it->get(), index, !layoutGroups.empty()});
    }
    for (size_t i : open) mNodes[i].end = mNodes.size();
}

CanvasTree::RectInputs CanvasTree::Read(const RectTransform& rt, const Transform& t) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, t.Version()};
}

namespace {
// Six words compared at once, instead of ten floats and a count one by one.
template <class T> bool SameBytes(const T& a, const T& b) {
    // Ten floats and a 64-bit version make 48 bytes, exactly six words. A new field in RectInputs
    // breaks this on purpose: padding bytes could differ between equal values.
    static_assert(sizeof(T) == 6 * sizeof(uint64_t), "no padding to compare");
    uint64_t x[6], y[6];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4]) | (x[5] ^ y[5])) == 0;
}
} // namespace

CanvasTree::ElementInputs CanvasTree::Read(const LayoutElement& e) {
    return {e.ignoreLayout,   e.minWidth,      e.minHeight,      e.preferredWidth,
            e.preferredHeight, e.flexibleWidth, e.flexibleHeight, e.layoutPriority};
}

CanvasTree::TextInputs CanvasTree::Read(const Text& t) {
    return {t.text,        t.font,
            t.fontSize,    t.fontSizeMin,
            t.fontSizeMax, t.lineSpacing,
            static_cast<int>(t.fontStyle), static_cast<int>(t.alignment),
            t.richText,    t.wordWrap,
            t.autoSize};
}

// Compares against the live label directly, because going through Read would copy both strings at
// every check. A field added to TextInputs has to be added to Read and here as well, or a change
// to it goes unnoticed.
bool CanvasTree::Same(const Text& t, const TextInputs& s) {
    return t.text == s.text && t.font == s.font && t.fontSize == s.fontSize && t.fontSizeMin == s.fontSizeMin &&
           t.fontSizeMax == s.fontSizeMax && t.lineSpacing == s.lineSpacing && static_cast<int>(t.fontStyle) == s.fontStyle &&
           static_cast<int>(t.alignment) == s.alignment && t.richText == s.richText && t.wordWrap == s.wordWrap &&
           t.autoSize == s.autoSize;
}

CanvasTree::FitterInputs CanvasTree::Read(const ContentSizeFitter& f) {
    return {static_cast<int>(f.horizontalFit), static_cast<int>(f.verticalFit)};
}

CanvasTree::CanvasInputs CanvasTree::Read(const Canvas& c) {
    return {{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
            c.referenceResolution,
            static_cast<int>(c.uiScaleMode),
            static_cast<int>(c.screenMatchMode),
            c.matchWidthOrHeight,
            c.scaleFactor};
}

// Matches live components to the seen values by index, so the seen lists must come from a
// TakeInputs on the current node lists. Layout ensures this by testing mDirty first: Build sets
// it, and it stays set until a pass has taken the inputs.
bool CanvasTree::InputsUnchanged() {
    if (!(Read(*mRoot) == mCanvasSeen)) return false;
    // Equal bytes are equal values, unless a value seen was NaN; unequal bytes may still be equal values
    // (0 and -0), so those are compared as values.
    for (size_t i = 0; i < mRects.size(); ++i) {
        const RectInputs now = Read(*mRects[i], *mRectTransforms[i]);
        if (!mRectsSeenNaN && SameBytes(now, mRectsSeen[i])) continue;
        // NaN is unequal to itself, so a rect holding one fails here and its canvas gets a pass at
        // every check.
        if (!(now == mRectsSeen[i])) return false;
    }
    for (size_t i = 0; i < mElements.size(); ++i)
        if (!(Read(*mElements[i]) == mElementsSeen[i])) return false;
    for (size_t i = 0; i < mTexts.size(); ++i)
        if (!Same(*mTexts[i], mTextsSeen[i])) return false;
    for (size_t i = 0; i < mImages.size(); ++i)
        if (mImages[i]->sprite != mSpritesSeen[i]) return false;
    for (size_t i = 0; i < mFitters.size(); ++i)
        if (!(Read(*mFitters[i]) == mFittersSeen[i])) return false;
    mGroupSettingsNow.clear();
    for (const LayoutGroup* g : mLayoutGroups) g->AppendLayoutSettings(mGroupSettingsNow);
    return mGroupSettingsNow == mGroupSettingsSeen;
}

void CanvasTree::TakeInputs() {
    // Called before and after a pass, so places worked out before or during it are not reused
    // afterwards.
    ++mInputsStamp;
    mCanvasSeen = Read(*mRoot);
    mRectsSeen.clear();
    mRectsSeenNaN = false;
    for (size_t i = 0; i < mRects.size(); ++i) {
        const RectInputs& r = mRectsSeen.emplace_back(Read(*mRects[i], *mRectTransforms[i]));
        for (const glm::vec2 v : {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta})
            mRectsSeenNaN = mRectsSeenNaN || std::isnan(v.x) || std::isnan(v.y);
    }
    mElementsSeen.clear();
    for (const LayoutElement* e : mElements) mElementsSeen.push_back(Read(*e));
    mTextsSeen.clear();
    for (const Text* t : mTexts) mTextsSeen.push_back(Read(*t));
    mSpritesSeen.clear();
    for (const Image* im : mImages) mSpritesSeen.push_back(im->sprite);
    mFittersSeen.clear();
    for (const ContentSizeFitter* f : mFitters) mFittersSeen.push_back(Read(*f));
    mGroupSettingsSeen.clear();
    for (const LayoutGroup* g : mLayoutGroups) g->AppendLayoutSettings(mGroupSettingsSeen);
}

// ---- the registry ----------------------------------------------------------------------------------------------

void CanvasRegistry::Add(Canvas* canvas) {
    // Adding a canvas twice changes nothing, so the version stays put and the cached roots remain
    // valid.
    if (std::find(mCanvases.begin(), mCanvases.end(), canvas) != mCanvases.end()) return;
    mCanvases.push_back(canvas);
    ++mCanvasesVersion;
}

void CanvasRegistry::Remove(Canvas* canvas) {
    auto it = std::find(mCanvases.begin(), mCanvases.end(), canvas);
    if (it == mCanvases.end()) return;
    mCanvases.erase(it);
    // The tree and the cached root list both point at this canvas, so they are purged at once
    // instead of waiting for the next RootCanvases call.
    mTrees.erase(canvas);
    mRoots.erase(std::remove(mRoots.begin(), mRoots.end(), canvas), mRoots.end());
    ++mCanvasesVersion;
}

namespace {
// Where an object stands in the depth-first order of the loaded scenes: its scene, then the sibling index
// of each object on the way down from its root.
std::vector<int> OrderKey(GameObject* o, const std::vector<Scene*>& scenes) {
    // Collected from the object upwards, then the scene, and reversed at the end. Child 1 of root
    // object 2 in the first scene gives {0, 2, 1}, which sorts after its parent's {0, 2} and
    // before {0, 3}.
    std::vector<int> path;
    for (GameObject* p = o; p; p = p->Parent()) path.push_back(p->SiblingIndex());
    const Scene* scene = o->Root()->GetScene();
    const auto at = std::find(scenes.begin(), scenes.end(), scene);
    path.push_back(static_cast<int>(at - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

const std::vector<Canvas*>& CanvasRegistry::RootCanvases() {
    Engine* engine = Engine::Current();
    if (!engine) {
        mRoots.clear();
        return mRoots;
    }
    const uint64_t epoch = engine->StructureEpoch();
    // The list is reused only while neither the engine's structure epoch nor the set of registered
    // canvases has moved; Add and Remove bump the latter.
    if (mRootsValid && epoch == mRootsEpoch && mCanvasesVersion == mRootsCanvasesVersion) return mRoots;
    const std::vector<Canvas*> before = mRoots;
    mRoots.clear();
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    const std::vector<Scene*> scenes = engine->LoadedScenes();
    for (Canvas* c : mCanvases) {
        GameObject* o = c->GetGameObject();
        if (!IsAlive(c) || !o || !o->ActiveInHierarchy() || !c->Enabled() || !c->IsRootCanvas()) continue;
        const Scene* scene = o->Root()->GetScene();
        // Canvases outside the loaded scenes are dropped, so OrderKey always finds a scene index
        // for those that remain.
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) continue;
        keyed.emplace_back(OrderKey(o, scenes), c);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, c] : keyed) mRoots.push_back(c);
    // A canvas that was not a root before (or was away) lists its tree afresh.
    for (Canvas* c : mRoots)
        if (std::find(before.begin(), before.end(), c) == before.end()) mTrees.erase(c);
    // Trees of canvases that are no longer roots go too, so MarkDirty and later passes do not meet
    // their old pointers.
    for (auto it = mTrees.begin(); it != mTrees.end();)
        it = std::find(mRoots.begin(), mRoots.end(), it->first) == mRoots.end() ? mTrees.erase(it) : std::next(it);
    mRootsEpoch = epoch;
    mRootsCanvasesVersion = mCanvasesVersion;
    mRootsValid = true;
    return mRoots;
}

CanvasTree& CanvasRegistry::TreeFor(Canvas* root) {
    // The map owns trees through pointers, so a CanvasTree reference survives other canvases being
    // inserted; only erasing its own entry ends it.
    auto& slot = mTrees[root];
    if (!slot) slot = std::make_unique<CanvasTree>();
    CanvasTree& tree = *slot;
    if (!tree.mBuilt || tree.mStructureVersion != root->GetGameObject()->StructureVersion()) tree.Build(root);
    return tree;
}

const CanvasTree& CanvasRegistry::Tree(Canvas* root) { return TreeFor(root); }

std::vector<std::optional<NodePlace>>& CanvasRegistry::Places(Canvas* root) {
    CanvasTree& tree = TreeFor(root);
    // Build raises the input stamp to at least 1, so a new tree never matches the initial places
    // stamp of 0 and its slots are always sized here first.
    if (tree.mPlacesStamp != tree.mInputsStamp || tree.mPlaces.size() != tree.mNodes.size()) {
        tree.mPlaces.assign(tree.mNodes.size(), std::nullopt);
        tree.mPlacesStamp = tree.mInputsStamp;
    }
    return tree.mPlaces;
}

void CanvasRegistry::Layout(bool force) {
    // Copies: a pass may add canvases (a widget that builds itself).
    const std::vector<Canvas*> roots = RootCanvases();
    for (Canvas* root : roots) {
        if (!IsAlive(root)) continue;
        CanvasTree& tree = TreeFor(root);
        // The order matters: a dirty tree may have seen lists that do not fit its node lists, so
        // InputsUnchanged runs only on a clean one.
        if (!force && !tree.mDirty && tree.InputsUnchanged()) continue;
        // What the pass starts from. The pass writes rects and Transforms only; if it changed them, the next
        // check runs it once more (one pass can leave a text's height for the next, as each frame's did).
        tree.TakeInputs();
        const std::vector<CanvasTree::RectInputs> before = tree.mRectsSeen;
        const uint64_t shape = tree.mStructureVersion;
        LayoutRebuilder::Rebuild(root->GetGameObject());
        ++mLayoutPasses;
        if (!IsAlive(root)) continue;
        CanvasTree& after = TreeFor(root); // rebuilt (and dirty) if the pass changed the tree's shape
        // The pass changed the tree's shape, so the rects in before no longer line up with its
        // nodes. The rebuilt tree is already dirty and gets its pass at the next check.
        if (after.mStructureVersion != shape) continue;
        after.TakeInputs();
        // If a fitter grew a rect from 40 to 60 high, the rects differ from before and the tree
        // stays dirty for one more pass. A pass that leaves them all alone clears the flag, and
        // the canvas rests until an input changes.
        after.mDirty = after.mRectsSeen != before;
    }
}

// Only sets a flag; the pass itself waits for the next Layout. A canvas without a tree yet needs
// no mark, since a new tree starts dirty, and a null object marks nothing.
void CanvasRegistry::MarkDirty(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        for (auto& [canvas, tree] : mTrees)
            if (canvas->GetGameObject() == o) tree->mDirty = true;
}

} // namespace engine::ui
