#pragma once
// A recycling horizontal list: a data source gives the number of rows, each row's width and a bound cell;
// only the cells in view (plus the look-ahead) exist, and cells leaving the view are reused for those
// coming in. It sits on an object with a ScrollRect (added when missing), which does the dragging; the list
// makes the ScrollRect's content its own "Container" holding a "First Padder", the visible cells in order,
// and a "Last Padder".
//
// Scroll position: canvas units from the content's left edge to the viewport's left edge.
// loop: the rows repeat without end (the content holds several copies and the position is moved back by one
// copy when it strays, without a visible step); a jump then takes the shortest way to the row.
// snapping: once a drag is let go and the glide slows under snapVelocityThreshold, the cell under
// snapWatchOffset (0-1 of the viewport) glides to snapJumpToOffset, aligned at snapCellCenterOffset of itself.
// Jumps and snaps run on real time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/ListViewCell.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class ListView;

class IListViewDataSource {
public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView* listView) = 0;
    // Width of a row's cell along the list.
    virtual float GetCellViewSize(ListView* listView, int dataIndex) = 0;
    // A cell for the row, usually from listView->GetCellView(...) and then bound to the row's data.
    virtual ListViewCell* GetCellView(ListView* listView, int dataIndex, int cellIndex) = 0;
};

enum class ListTween { Immediate, Linear, EaseOutQuad, EaseInOutQuad, EaseOutCubic, EaseInOutCubic };
enum class LoopJumpDirection { Closest, Backward, Forward };
KF_UI_ENUM_JSON(ListTween, "Immediate", "Linear", "EaseOutQuad", "EaseInOutQuad", "EaseOutCubic", "EaseInOutCubic")
KF_UI_ENUM_JSON(LoopJumpDirection, "Closest", "Backward", "Forward")

class ListView : public Component {
public:
    ListView() : scrollerSnapped(this), cellViewVisibilityChanged(this), scrollerScrolled(this) {}

    float spacing = 0.0f;
    RectOffset padding;
    bool loop = false;
    bool snapping = false;
    float snapVelocityThreshold = 200.0f; // canvas units per second
    float snapWatchOffset = 0.5f;
    float snapJumpToOffset = 0.5f;
    float snapCellCenterOffset = 0.5f;
    ListTween snapTweenType = ListTween::EaseOutCubic;
    float snapTweenTime = 0.25f;
    float lookAheadBefore = 0.0f;
    float lookAheadAfter = 0.0f;
    KF_FIELDS(ListView, spacing, padding, loop, snapping, snapVelocityThreshold, snapWatchOffset, snapJumpToOffset,
              snapCellCenterOffset, snapTweenType, snapTweenTime, lookAheadBefore, lookAheadAfter)

    UIEvent<ListView*, int, int> scrollerSnapped;            // cell index, data index
    UIEvent<ListViewCell*> cellViewVisibilityChanged;        // bound or recycled
    UIEvent<ListView*, float> scrollerScrolled;              // new scroll position

    void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* DataSource() const;

    // A cell for a template: a recycled one of the same identifier, else a new one from `create`, which
    // builds an object (under the parent it is given) carrying a ListViewCell. nullptr when that fails.
    using CellFactory = std::function<GameObject*(GameObject* parent)>;
    ListViewCell* GetCellView(const std::string& identifier, const CellFactory& create);
    // The same with the cell built from a template resource ("UI/Cells/PartCell"), which is its identifier.
    ListViewCell* GetCellViewFromTemplate(const std::string& resourcePath);

    // Rebuilds everything from the data source and moves to a normalised position (0: the start).
    void ReloadData(float normalizedPosition = 0.0f);
    // Reads the row count and sizes again but keeps the scroll position: cells that stay in view keep
    // their binding, only cells coming into view are bound.
    void RefreshKeepingPosition();
    // Redraws every bound cell (RefreshCellView).
    void RefreshActiveCellViews();
    // Brings a row to a place in the viewport: the point cellOffset (0-1) of the cell to scrollerOffset
    // (0-1) of the viewport. Looping lists go the way `direction` says (the shortest by default).
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f,
                         ListTween tween = ListTween::Immediate, float tweenTime = 0.0f, std::function<void()> done = {},
                         LoopJumpDirection direction = LoopJumpDirection::Closest);
    // Glides the cell under snapWatchOffset into its snap place.
    void Snap();

    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    float ViewportSize() const;
    int NumberOfCells() const { return mCount; }
    // Every cell place, copies included.
    int TotalCellCount() const { return mCount * mCopies; }
    float CellStart(int cellIndex) const;
    float CellSize(int cellIndex) const;
    int CellIndexAtPosition(float position) const;

    // The bound cells, left to right.
    std::vector<ListViewCell*> ActiveCells() const;
    ListViewCell* GetCellViewAtDataIndex(int dataIndex) const;
    int StartDataIndex() const;
    int EndDataIndex() const;

    // Scroll position change per second (positive: moving on).
    float Velocity() const;
    void SetVelocity(float v);
    bool IsDragging() const;
    bool IsScrolling() const { return IsDragging() || Velocity() != 0.0f; }
    bool IsTweening() const { return mTweening; }

    ScrollRect* Scroll() const { return mScroll.Get(); }
    RectTransform* Container() const { return mContainer.Get(); }
    // Cell objects made so far (for tests and measurements).
    int CreatedCellCount() const { return mCreated; }

protected:
    int ExecutionOrder() const override { return 100; } // after the ScrollRect has moved
    void Awake() override;
    void LateUpdate() override;

private:
    bool EnsureSetup();
    void Build();
    void UpdateVisible(bool rebindAll);
    void Recycle(ListViewCell* cell);
    void Place(ListViewCell* cell) const;
    void PlacePadders(int first, int last);
    void ApplyPosition(float position);
    void NormalizeLoop();
    float ClampPosition(float position) const;
    void StartTween(float target, ListTween tween, float time, std::function<void()> done, int snappedCell);
    float ContentWidth() const;

    IListViewDataSource* mSource = nullptr;
    Ref<Component> mSourceComponent;
    bool mSourceIsComponent = false;
    Ref<ScrollRect> mScroll;
    Ref<RectTransform> mContainer;
    Ref<RectTransform> mFirstPadder;
    Ref<RectTransform> mLastPadder;
    Ref<GameObject> mRecycledRoot;
    std::vector<float> mSizes;   // per row
    std::vector<float> mStarts;  // per cell place
    int mCount = 0;
    int mCopies = 1;
    int mMiddleCopy = 0;
    float mLoopLength = 0.0f;
    std::vector<Ref<ListViewCell>> mActive;
    std::vector<Ref<ListViewCell>> mRecycled;
    int mCreated = 0;
    bool mUpdating = false;
    float mLastPosition = 0.0f;

    bool mTweening = false;
    float mTweenFrom = 0.0f;
    float mTweenTo = 0.0f;
    float mTweenTime = 0.0f;
    float mTweenElapsed = 0.0f;
    ListTween mTweenType = ListTween::Linear;
    std::function<void()> mTweenDone;
    int mSnappedCell = -1;

    int mSeenDrags = 0;
    bool mLoopMovement = false;
    MovementType mMovementBeforeLoop = MovementType::Elastic;
    bool mSnapPending = false;
};

} // namespace engine::ui
