#pragma once
// Every canvas of an engine (UIContext keeps one registry), the root canvases in draw order, and for each root
// canvas its tree flattened once: the active objects in hierarchy order with the UI components the layout
// pass and the draw order need. Nothing is found by walking the scenes or casting components per frame.
//
// The dirty rule: a root canvas gets the layout pass only when its tree changed shape (an object added,
// removed, moved or (de)activated below it, a component added, removed, enabled or disabled: the canvas
// object's structure version), or when something the pass reads differs from what it was after the last pass:
// a rect's anchors, pivot, position or size, a move of an object's Transform, the screen size and the canvas
// scaler, the settings of layout groups and size fitters, and the layout elements, texts and images whose
// sizes a group or fitter may ask for (on an object with a fitter, or under a group). A pass that itself
// changed any of those is followed by one more at the next check, as when the pass ran every frame.
// MarkDirty covers anything else (a custom widget that sizes itself from data the rule does not see).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UITypes.h"

namespace engine {
class GameObject;
class Transform;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class Image;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class Text;

// One active object of a canvas tree.
struct CanvasNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* nestedCanvas = nullptr; // a canvas on an object below the root
    int parent = -1;                // index of the parent node, -1 for the root
    size_t end = 0;                 // index just past this node's subtree
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<RectMask2D*> masks;
};

// Where a node of a canvas tree is: its local space to the root canvas's local space, its rect, and the
// screen rects the masks above it leave visible to its own graphics (clip) and to its children (childClip).
// It follows only from what the dirty rule watches (rects, Transforms, the screen and the canvas scaler, and
// the tree's shape, which covers masks switched on or off).
struct NodePlace {
    glm::mat4 m{1.0f};
    Rect own;
    std::optional<Rect> clip;
    std::optional<Rect> childClip;
};

// A root canvas's flattened tree and what its last layout pass saw.
class CanvasTree {
public:
    const std::vector<CanvasNode>& Nodes() const { return mNodes; }

private:
    friend class CanvasRegistry;

    struct RectInputs {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        uint64_t transformVersion;
        bool operator==(const RectInputs&) const = default;
    };
    struct ElementInputs {
        bool ignoreLayout;
        float minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight;
        int layoutPriority;
        bool operator==(const ElementInputs&) const = default;
    };
    struct TextInputs {
        std::string text, font;
        float fontSize, fontSizeMin, fontSizeMax, lineSpacing;
        int fontStyle, alignment;
        bool richText, wordWrap, autoSize;
        bool operator==(const TextInputs&) const = default;
    };
    struct FitterInputs {
        int horizontal, vertical;
        bool operator==(const FitterInputs&) const = default;
    };
    struct CanvasInputs {
        glm::vec2 screen, referenceResolution;
        int scaleMode, matchMode;
        float matchWidthOrHeight, scaleFactor;
        bool operator==(const CanvasInputs&) const = default;
    };

    void Build(Canvas* root);
    // True when everything the layout pass reads is as it was after the last pass.
    bool InputsUnchanged();
    void TakeInputs();

    static RectInputs Read(const RectTransform& rt, const Transform& t);
    static ElementInputs Read(const LayoutElement& e);
    static TextInputs Read(const Text& t);
    static FitterInputs Read(const ContentSizeFitter& f);
    static CanvasInputs Read(const Canvas& c);
    static bool Same(const Text& t, const TextInputs& seen);

    Canvas* mRoot = nullptr;
    uint64_t mStructureVersion = 0;
    uint64_t mInputsStamp = 0; // bumped whenever a rebuild or a pass may have moved a node
    uint64_t mPlacesStamp = 0; // the stamp mPlaces were worked out at
    std::vector<std::optional<NodePlace>> mPlaces;
    bool mBuilt = false;
    bool mDirty = true;
    std::vector<CanvasNode> mNodes;

    std::vector<const RectTransform*> mRects;
    std::vector<const Transform*> mRectTransforms; // each rect's object's Transform
    std::vector<const LayoutElement*> mElements;
    std::vector<const Text*> mTexts;
    std::vector<const Image*> mImages;
    std::vector<const LayoutGroup*> mLayoutGroups;
    std::vector<const ContentSizeFitter*> mFitters;

    CanvasInputs mCanvasSeen{};
    std::vector<RectInputs> mRectsSeen;
    bool mRectsSeenNaN = false; // a seen value is NaN (unequal to itself, so its bytes alone do not say "same")
    std::vector<ElementInputs> mElementsSeen;
    std::vector<TextInputs> mTextsSeen;
    std::vector<std::string> mSpritesSeen;
    std::vector<float> mGroupSettingsSeen;
    std::vector<float> mGroupSettingsNow; // scratch, kept to save the allocation
    std::vector<FitterInputs> mFittersSeen;
};

class CanvasRegistry {
public:
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

    // The root canvases of the loaded scenes that are active and enabled, in scene order.
    const std::vector<Canvas*>& RootCanvases();
    // The layout pass over every root canvas the dirty rule picks (force: over all of them).
    void Layout(bool force);
    // A root canvas's tree as it is now (rebuilt first when its shape changed).
    const CanvasTree& Tree(Canvas* root);
    // The places of the tree's nodes (by node index) worked out since the last layout check that ran a pass
    // or rebuilt the tree; empty slots are for whoever works them out first. Valid after Layout(false) until
    // anything is changed, so the hit test keeps them from one pointer event to the next.
    std::vector<std::optional<NodePlace>>& Places(Canvas* root);
    // The next layout check runs the pass on the root canvas above this object.
    void MarkDirty(const GameObject* object);
    // How many canvas layout passes have run (tests and benchmarks count them).
    uint64_t LayoutPasses() const { return mLayoutPasses; }

private:
    CanvasTree& TreeFor(Canvas* root);

    std::vector<Canvas*> mCanvases;
    uint64_t mCanvasesVersion = 1;
    uint64_t mRootsCanvasesVersion = 0;
    uint64_t mRootsEpoch = 0;
    bool mRootsValid = false;
    std::vector<Canvas*> mRoots;
    std::unordered_map<const Canvas*, std::unique_ptr<CanvasTree>> mTrees;
    uint64_t mLayoutPasses = 0;
};

} // namespace engine::ui
