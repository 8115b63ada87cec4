/*
 * Shows a long row of cells while keeping objects just for the ones near the viewport. Build asks
 * the data source for the row count and widths and turns them into start positions; UpdateVisible
 * compares those with the scroll position, parks cells that left and has the source bind the ones
 * that came in. The scroll position is not stored separately: it is the container's x with the
 * sign flipped, so dragging, tweens and jumps all meet there. LateUpdate advances tweens, shifts a
 * looping list back towards its middle copy, refreshes the cells after movement and starts snaps.
 * Build must have run before positions or cell indices mean anything.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ListView)

namespace {

// Maps elapsed share to travelled share. The clamp makes a last frame that overshoots land exactly
// on 1. EaseInOutQuad, for instance, gives 0.125 at t = 0.25 and 0.875 at t = 0.75, the two halves
// mirroring each other.
float Ease(ListTween type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
    case ListTween::Immediate: return 1.0f;
    case ListTween::Linear: return t;
    case ListTween::EaseOutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case ListTween::EaseInOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case ListTween::EaseOutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case ListTween::EaseInOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    }
    return t;
}

// Calls into the data source inside an error boundary: a failing source leaves a gap, not a stuck list.
template <class F, class R> R Guarded(const ListView* list, const char* what, R fallback, F&& call) {
    // R is deduced from the fallback, so a null fallback has to be cast to the pointer type
    // wanted, as UpdateVisible does for GetCellView.
    try {
        return call();
    } catch (const std::exception& e) {
        Log::Error("exception in ", what, " of the data source of list '", list->Name(), "': ", e.what());
    } catch (...) {
        Log::Error("unknown exception in ", what, " of the data source of list '", list->Name(), "'");
    }
    return fallback;
}

RectTransform* MakeRect(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    return o->AddComponent<RectTransform>();
}

} // namespace

// ---- setup -------------------------------------------------------------------------------------------------

void ListView::Awake() { EnsureSetup(); }

bool ListView::EnsureSetup() {
    GameObject* self = GetGameObject();
    if (!self) return false;
    // Callers can run this first each time, since it costs two checks once set up. If the
    // ScrollRect or the container has gone, the whole setup runs again.
    if (mScroll && mContainer) return true;
    RectTransform::Ensure(self);
    ScrollRect* scroll = self->GetComponent<ScrollRect>();
    if (!scroll) scroll = self->AddComponent<ScrollRect>();
    mScroll.Reset(scroll);
    scroll->horizontal = true;
    scroll->vertical = false;
    RectTransform* view = scroll->ViewRect();
    RectTransform* container = scroll->content.Get();
    if (!container) {
        container = MakeRect("Container", view->GetGameObject());
        scroll->content.Reset(container);
    }
    // Anchored to the left edge and stretched to full height, with the pivot on the left. An x of
    // 0 therefore puts the content's left edge on the viewport's, which is what lets
    // ScrollPosition be simply -x.
    container->anchorMin = {0.0f, 0.0f};
    container->anchorMax = {0.0f, 1.0f};
    container->pivot = {0.0f, 0.5f};
    container->sizeDelta = {0.0f, 0.0f};
    container->anchoredPosition = {0.0f, 0.0f};
    container->SyncTransform();
    mContainer.Reset(container);
    mFirstPadder.Reset(MakeRect("First Padder", container->GetGameObject()));
    mLastPadder.Reset(MakeRect("Last Padder", container->GetGameObject()));
    // Parked cells hang under this inactive object beside the container, so they stay out of the
    // container's sibling order.
    GameObject* recycled = GameObject::Create("Recycled Cells", self);
    recycled->AddComponent<RectTransform>();
    recycled->SetActive(false);
    mRecycledRoot.Reset(recycled);
    return true;
}

void ListView::SetDataSource(IListViewDataSource* source) {
    mSource = source;
    // A source that is also a component is followed through a Ref, so DataSource can return
    // nullptr once it is destroyed. Any other source is held as a plain pointer and must outlive
    // its use here; pass nullptr to detach it.
    Component* c = dynamic_cast<Component*>(source);
    mSourceIsComponent = c != nullptr;
    mSourceComponent.Reset(c);
}

IListViewDataSource* ListView::DataSource() const {
    if (mSourceIsComponent && !mSourceComponent) return nullptr; // its object is gone
    return mSource;
}

// ---- cells --------------------------------------------------------------------------------------------------

ListViewCell* ListView::GetCellView(const std::string& identifier, const CellFactory& create) {
    if (!EnsureSetup()) return nullptr;
    GameObject* container = mContainer->GetGameObject();
    // The cell parked longest is taken first. Recycle resets the indices and the active flag but
    // not what the cell displays, so the data source has to bind all of its content again.
    for (auto it = mRecycled.begin(); it != mRecycled.end(); ++it) {
        ListViewCell* cell = it->Get();
        if (!cell || cell->cellIdentifier != identifier) continue;
        // Erasing invalidates the iterator, which is fine because the cell pointer is already
        // taken and the loop is left right after.
        mRecycled.erase(it);
        cell->GetGameObject()->SetParent(container, false);
        return cell;
    }
    GameObject* made = create ? create(container) : nullptr;
    if (!made) {
        Log::Error("list '", Name(), "': the cell template '", identifier, "' could not be made");
        return nullptr;
    }
    ListViewCell* cell = made->GetComponent<ListViewCell>();
    if (!cell) {
        Log::Error("list '", Name(), "': the cell '", made->Name(), "' has no list cell component");
        // The factory has already put the object under the container, so it is removed at once
        // rather than left among the cells.
        Engine::I().DestroyImmediate(made);
        return nullptr;
    }
    if (made->Parent() != container) made->SetParent(container, false);
    RectTransform::Ensure(made);
    // The identifier is stamped on the cell so that the search above can match it once it has been
    // recycled.
    cell->cellIdentifier = identifier;
    ++mCreated;
    return cell;
}

ListViewCell* ListView::GetCellViewFromTemplate(const std::string& resourcePath) {
    return GetCellView(resourcePath, [&](GameObject* parent) { return Template::InstantiateResource(resourcePath, parent); });
}

void ListView::Recycle(ListViewCell* cell) {
    // Drops the cell and any dead references from mActive. Since this changes mActive, callers
    // loop over the copy from ActiveCells instead.
    mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [&](const Ref<ListViewCell>& r) { return !r || r.Get() == cell; }),
                  mActive.end());
    if (!IsAlive(cell)) return;
    cell->GetGameObject()->SetParent(mRecycledRoot.Get(), false);
    // The indices are cleared before the event below, so a listener sees active as false and
    // cannot read from the cell which row it showed.
    cell->dataIndex = -1;
    cell->cellIndex = -1;
    cell->active = false;
    mRecycled.emplace_back(cell);
    cellViewVisibilityChanged.Invoke(cell);
}

// Reads cell->cellIndex, which must be set first. The pivot share is added so that the left edge
// lands on CellStart whatever the pivot: start 100, width 50 and pivot 0.5 give x = 125.
void ListView::Place(ListViewCell* cell) const {
    RectTransform* rt = RectTransform::Ensure(cell->GetGameObject());
    const float size = CellSize(cell->cellIndex);
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {0.0f, 1.0f};
    rt->sizeDelta = {size, 0.0f};
    rt->anchoredPosition = {CellStart(cell->cellIndex) + size * rt->pivot.x, 0.0f};
    rt->SyncTransform();
}

// The padders cover the stretches of content without cells. With content 1000 wide and cells
// spanning 200 to 500, the first padder is 200 wide and the last starts at 500 and is 500 wide.
void ListView::PlacePadders(int first, int last) {
    auto set = [](RectTransform* rt, float x, float width) {
        if (!rt) return;
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {0.0f, 1.0f};
        rt->pivot = {0.0f, 0.5f};
        rt->sizeDelta = {std::max(0.0f, width), 0.0f};
        rt->anchoredPosition = {x, 0.0f};
        rt->SyncTransform();
    };
    const float width = ContentWidth();
    // No cell is in view, so the first padder takes the whole content width and the last one
    // shrinks to nothing at its end.
    if (first < 0) {
        set(mFirstPadder.Get(), 0.0f, width);
        set(mLastPadder.Get(), width, 0.0f);
        return;
    }
    const float end = CellStart(last) + CellSize(last);
    set(mFirstPadder.Get(), 0.0f, CellStart(first));
    set(mLastPadder.Get(), end, width - end);
}

// ---- sizes and positions ---------------------------------------------------------------------------------------

float ListView::CellStart(int cellIndex) const {
    if (mStarts.empty()) return padding.left;
    return mStarts[static_cast<size_t>(std::clamp(cellIndex, 0, static_cast<int>(mStarts.size()) - 1))];
}

float ListView::CellSize(int cellIndex) const {
    if (mCount <= 0 || cellIndex < 0) return 0.0f;
    // Widths are stored per row and shared by the copies: with 5 rows, cell 7 has the width of row
    // 2. Starts are stored per cell place instead, so CellStart takes no modulo.
    return mSizes[static_cast<size_t>(cellIndex % mCount)];
}

float ListView::ContentWidth() const {
    const int total = TotalCellCount();
    if (total == 0) return padding.Horizontal();
    // There is no spacing after the last cell. Three cells of 100 with spacing 10 and padding 5 on
    // both sides end at 225 + 100, plus 5, which makes 330.
    return CellStart(total - 1) + CellSize(total - 1) + padding.right;
}

float ListView::ViewportSize() const {
    const ScrollRect* s = mScroll.Get();
    const RectTransform* view = s ? s->ViewRect() : nullptr;
    return view ? view->LocalRect().width : 0.0f;
}

float ListView::ScrollSize() const { return std::max(0.0f, ContentWidth() - ViewportSize()); }

float ListView::ScrollPosition() const {
    const RectTransform* c = mContainer.Get();
    return c ? -c->anchoredPosition.x : 0.0f;
}

float ListView::NormalizedScrollPosition() const {
    const float size = ScrollSize();
    // Content that fits the viewport has a scroll size of 0 and reports 0, which also avoids the
    // division. The clamp hides positions dragged past either end.
    return size > 0.0f ? std::clamp(ScrollPosition() / size, 0.0f, 1.0f) : 0.0f;
}

float ListView::ClampPosition(float position) const {
    // A looping list may stray freely, because NormalizeLoop brings it back by whole copies.
    if (loop && mCount > 0) return position;
    return std::clamp(position, 0.0f, ScrollSize());
}

void ListView::ApplyPosition(float position) {
    if (RectTransform* c = mContainer.Get()) c->SetAnchoredPosition({-position, c->anchoredPosition.y});
}

void ListView::SetScrollPosition(float position) {
    if (!EnsureSetup()) return;
    // Must be cleared before NormalizeLoop, which does nothing while a tween runs.
    mTweening = false;
    if (ScrollRect* s = mScroll.Get()) s->StopMovement();
    ApplyPosition(ClampPosition(position));
    NormalizeLoop();
    UpdateVisible(false);
}

int ListView::CellIndexAtPosition(float position) const {
    const int total = TotalCellCount();
    if (total == 0) return -1;
    // The cell whose span, widened by half the spacing on each side, holds the position.
    const float half = spacing * 0.5f;
    // Finds the first start beyond the widened position and steps back one. With starts 0, 110,
    // 220, width 100 and spacing 10, position 104 gives cell 0 and 106 gives cell 1, as the gap is
    // split at 105. Positions outside the content are clamped to the first or last cell.
    auto it = std::upper_bound(mStarts.begin(), mStarts.begin() + total, position + half);
    const int index = static_cast<int>(it - mStarts.begin()) - 1;
    return std::clamp(index, 0, total - 1);
}

float ListView::Velocity() const {
    const ScrollRect* s = mScroll.Get();
    return s ? -s->Velocity().x : 0.0f;
}

void ListView::SetVelocity(float v) {
    if (ScrollRect* s = mScroll.Get()) s->SetVelocity({-v, 0.0f});
}

bool ListView::IsDragging() const {
    const ScrollRect* s = mScroll.Get();
    return s && s->IsDragging();
}

void ListView::Build() {
    IListViewDataSource* source = DataSource();
    // A missing source, an exception or a negative count all lead to an empty list.
    mCount = source ? std::max(0, Guarded(this, "GetNumberOfCells", 0, [&] { return source->GetNumberOfCells(this); })) : 0;
    mSizes.assign(static_cast<size_t>(mCount), 0.0f);
    float sum = 0.0f;
    for (int i = 0; i < mCount; ++i) {
        // Negative widths become 0, since a negative one could put the starts out of order and
        // break the binary search in CellIndexAtPosition.
        mSizes[static_cast<size_t>(i)] =
            std::max(0.0f, Guarded(this, "GetCellViewSize", 0.0f, [&] { return source->GetCellViewSize(this, i); }));
        sum += mSizes[static_cast<size_t>(i)];
    }
    // Spacing is counted after the last row too, so the gap between two copies equals the gap
    // between two rows. Four rows of 100 with spacing 10 give 440.
    mLoopLength = sum + spacing * static_cast<float>(mCount);
    mCopies = 1;
    mMiddleCopy = 0;
    // Rows that add up to no length cannot fill a viewport and would mean dividing by zero, so
    // such a list keeps a single copy.
    if (loop && mCount > 0 && mLoopLength > 0.0f) {
        // Enough copies on both sides of the middle one that the view never runs off the content.
        const int side = std::max(1, static_cast<int>(std::ceil(ViewportSize() / mLoopLength)));
        // With a viewport of 1000 and a loop length of 440, side is 3: seven copies, of which
        // number 3 is the middle one.
        mMiddleCopy = side;
        mCopies = 2 * side + 1;
    }
    // TotalCellCount multiplies by mCopies, so the copies must be settled before this.
    const int total = TotalCellCount();
    mStarts.resize(static_cast<size_t>(total));
    float x = padding.left;
    for (int i = 0; i < total; ++i) {
        mStarts[static_cast<size_t>(i)] = x;
        x += mSizes[static_cast<size_t>(i % mCount)] + spacing;
    }
    if (ScrollRect* s = mScroll.Get()) {
        s->horizontal = true;
        s->vertical = false;
        // An endless list has no edges; its own movement type comes back when it stops looping.
        if (loop && !mLoopMovement) {
            // Saved just on the switch into looping. Without the mLoopMovement check, a second
            // Build would save Unrestricted as the list's own movement type.
            mMovementBeforeLoop = s->movementType;
            mLoopMovement = true;
            s->movementType = MovementType::Unrestricted;
        } else if (!loop && mLoopMovement) {
            mLoopMovement = false;
            s->movementType = mMovementBeforeLoop;
        }
    }
    if (RectTransform* c = mContainer.Get()) {
        c->sizeDelta = {ContentWidth(), 0.0f};
        c->SyncTransform();
    }
}

void ListView::NormalizeLoop() {
    // A running tween holds its start and target as absolute positions, so shifting the content
    // beneath it would send it to the wrong place.
    if (!loop || mCount == 0 || mCopies < 3 || mTweening) return;
    // The position is kept within half a loop of the middle copy's start. With no padding, loop
    // length 440 and middle copy 3, that is 1100 up to but excluding 1540; a position of 1600
    // becomes 1160 with shift -1.
    const float center = padding.left + static_cast<float>(mMiddleCopy) * mLoopLength;
    const float lo = center - mLoopLength * 0.5f;
    const float hi = center + mLoopLength * 0.5f;
    float position = ScrollPosition();
    int shift = 0;
    while (position < lo) position += mLoopLength, ++shift;
    while (position >= hi) position -= mLoopLength, --shift;
    if (shift == 0) return;
    // The content jumps by whole copies; the cells move the other way and keep showing the same rows.
    if (ScrollRect* s = mScroll.Get()) s->ShiftContent({-static_cast<float>(shift) * mLoopLength, 0.0f});
    for (auto& ref : mActive)
        if (ListViewCell* cell = ref.Get()) {
            // Continuing that example with 4 rows, cell 15 becomes cell 11, which is still row 3,
            // so dataIndex stays valid and nothing has to be bound again.
            cell->cellIndex += shift * mCount;
            Place(cell);
        }
    mLastPosition = ScrollPosition();
}

void ListView::UpdateVisible(bool rebindAll) {
    // The data source and visibility listeners run inside this method and may scroll the list. The
    // nested call returns here instead of changing mActive halfway through.
    if (mUpdating || !EnsureSetup()) return;
    mUpdating = true;
    const int total = TotalCellCount();
    int first = -1, last = -1;
    if (total > 0) {
        const float position = ScrollPosition();
        const float lo = position - lookAheadBefore;
        const float hi = position + ViewportSize() + lookAheadAfter;
        for (int i = CellIndexAtPosition(lo); i < total && CellStart(i) < hi; ++i) {
            // The search can begin on a cell that ends before lo, when lo falls in the first half
            // of a gap. With cells at 0 and 110, width 100 and spacing 10, lo = 102 finds cell 0,
            // which is skipped.
            if (CellStart(i) + CellSize(i) <= lo) continue;
            if (first < 0) first = i;
            last = i;
        }
    }
    // Take back what left the view.
    const auto active = ActiveCells();
    for (ListViewCell* cell : active)
        if (rebindAll || first < 0 || cell->cellIndex < first || cell->cellIndex > last || cell->dataIndex >= mCount) Recycle(cell);
    // Bind what came in.
    IListViewDataSource* source = DataSource();
    if (first >= 0 && source) {
        for (int i = first; i <= last; ++i) {
            bool have = false;
            for (auto& ref : mActive)
                if (ref && ref->cellIndex == i) have = true;
            // A cell already in place keeps its binding; that is what makes small scroll steps
            // cheap.
            if (have) continue;
            ListViewCell* cell = Guarded(this, "GetCellView", static_cast<ListViewCell*>(nullptr),
                                         [&] { return source->GetCellView(this, i % mCount, i); });
            // A null or failed cell leaves a gap. It is not recorded in mActive, so the next
            // update asks the source for it again.
            if (!IsAlive(cell)) continue;
            if (cell->GetGameObject()->Parent() != mContainer->GetGameObject())
                cell->GetGameObject()->SetParent(mContainer->GetGameObject(), false);
            cell->GetTransform().SetLocalScale(glm::vec3(1.0f));
            // The indices are written after the source has returned the cell, so GetCellView must
            // bind from its own arguments and not from the cell's fields.
            cell->dataIndex = i % mCount;
            cell->cellIndex = i;
            cell->active = true;
            mActive.emplace_back(cell);
            cellViewVisibilityChanged.Invoke(cell);
        }
    }
    // New cells were appended at the end even when they belong on the left. Dead references sort
    // as -1 and are erased next, so the loop below can dereference without checking.
    // StartDataIndex and EndDataIndex rely on this order.
    std::sort(mActive.begin(), mActive.end(), [](const Ref<ListViewCell>& a, const Ref<ListViewCell>& b) {
        return (a ? a->cellIndex : -1) < (b ? b->cellIndex : -1);
    });
    mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [](const Ref<ListViewCell>& r) { return !r; }), mActive.end());
    // Sibling order: padder, cells left to right, padder.
    if (RectTransform* fp = mFirstPadder.Get()) fp->GetGameObject()->SetAsFirstSibling();
    for (auto& ref : mActive) {
        // Sending each cell to the end in turn leaves them in left to right order. Kept cells are
        // placed again as well, because Build may have changed widths and starts.
        ref->GetGameObject()->SetAsLastSibling();
        Place(ref.Get());
    }
    if (RectTransform* lp = mLastPadder.Get()) lp->GetGameObject()->SetAsLastSibling();
    PlacePadders(first, last);
    mLastPosition = ScrollPosition();
    mUpdating = false;
}

// ---- public operations -----------------------------------------------------------------------------------------

void ListView::ReloadData(float normalizedPosition) {
    if (!EnsureSetup()) return;
    mTweening = false;
    // Done before Build, as the old cell indices may point to other rows afterwards.
    for (ListViewCell* cell : ActiveCells()) Recycle(cell);
    Build();
    if (ScrollRect* s = mScroll.Get()) s->StopMovement();
    float position = 0.0f;
    // A looping list starts in the middle copy and the fraction covers one loop: middle start 1320
    // and loop length 440 give 1430 for 0.25. Otherwise the fraction covers the scroll size, so
    // 0.5 of 600 is 300.
    if (loop && mCount > 0 && mCopies >= 3) position = CellStart(mMiddleCopy * mCount) + std::clamp(normalizedPosition, 0.0f, 1.0f) * mLoopLength;
    else position = std::clamp(normalizedPosition, 0.0f, 1.0f) * ScrollSize();
    ApplyPosition(ClampPosition(position));
    UpdateVisible(true);
}

void ListView::RefreshKeepingPosition() {
    if (!EnsureSetup()) return;
    const int before = mCount;
    const int copiesBefore = mCopies;
    Build();
    // Cell places only keep their meaning when the row count and copies are unchanged (or without a loop).
    const bool keep = (mCount == before && mCopies == copiesBefore) || (!loop && copiesBefore == 1);
    // In a loop going from 4 to 5 rows, cell 9 would turn from row 1 into row 4 while still
    // showing the old data. The number of copies can also change when the viewport is resized.
    if (!keep)
        for (ListViewCell* cell : ActiveCells()) Recycle(cell);
    // Clamped again because the content may have become shorter than the old position.
    ApplyPosition(ClampPosition(ScrollPosition()));
    NormalizeLoop();
    UpdateVisible(false);
}

void ListView::RefreshActiveCellViews() {
    for (ListViewCell* cell : ActiveCells()) {
        // A cell that throws a standard exception is logged and the remaining ones are still
        // redrawn.
        try {
            cell->RefreshCellView();
        } catch (const std::exception& e) {
            Log::Error("exception in RefreshCellView of '", cell->Name(), "': ", e.what());
        }
    }
}

std::vector<ListViewCell*> ListView::ActiveCells() const {
    std::vector<ListViewCell*> out;
    for (const auto& ref : mActive)
        if (ListViewCell* c = ref.Get()) out.push_back(c);
    return out;
}

ListViewCell* ListView::GetCellViewAtDataIndex(int dataIndex) const {
    // When a loop shows several copies of a row, the leftmost bound one is returned.
    for (const auto& ref : mActive)
        if (ref && ref->dataIndex == dataIndex) return ref.Get();
    return nullptr;
}

int ListView::StartDataIndex() const {
    auto cells = ActiveCells();
    return cells.empty() ? -1 : cells.front()->dataIndex;
}

// Can be smaller than StartDataIndex in a loop: with 4 rows, cells 14 to 17 show rows 2, 3, 0 and
// 1. It is -1 when nothing is bound.
int ListView::EndDataIndex() const {
    auto cells = ActiveCells();
    return cells.empty() ? -1 : cells.back()->dataIndex;
}

// Common end of jumps and snaps. Jumps pass -1 as snappedCell, which keeps scrollerSnapped for
// snaps.
void ListView::StartTween(float target, ListTween tween, float time, std::function<void()> done, int snappedCell) {
    if (ScrollRect* s = mScroll.Get()) s->StopMovement();
    if (tween == ListTween::Immediate || time <= 0.0f) {
        mTweening = false;
        ApplyPosition(target);
        NormalizeLoop();
        UpdateVisible(false);
        // Called after the cells are updated, so the callback finds the target row already bound
        // if it is in view.
        if (done) done();
        if (snappedCell >= 0) scrollerSnapped.Invoke(this, snappedCell, mCount > 0 ? snappedCell % mCount : -1);
        return;
    }
    mTweening = true;
    mTweenFrom = ScrollPosition();
    mTweenTo = target;
    mTweenTime = time;
    mTweenElapsed = 0.0f;
    mTweenType = tween;
    mTweenDone = std::move(done);
    mSnappedCell = snappedCell;
}

void ListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, ListTween tween, float tweenTime,
                               std::function<void()> done, LoopJumpDirection direction) {
    if (!EnsureSetup()) return;
    if (mCount == 0) {
        // An empty list has nowhere to go, but the caller still gets its callback.
        if (done) done();
        return;
    }
    dataIndex = std::clamp(dataIndex, 0, mCount - 1);
    const float view = ViewportSize();
    const float position = ScrollPosition();
    // Lines up a point of the cell with a point of the viewport. Start 500, width 100, viewport
    // 400 and both offsets 0.5 give 500 + 50 - 200 = 350.
    auto targetOf = [&](int cell) { return CellStart(cell) + cellOffset * CellSize(cell) - scrollerOffset * view; };
    float target = targetOf(dataIndex);
    if (loop && mCopies > 1) {
        // Among the copies of the row: the nearest, or the nearest in the asked direction.
        bool found = false;
        for (int k = 0; k < mCopies; ++k) {
            const float t = targetOf(dataIndex + k * mCount);
            const bool allowed = direction == LoopJumpDirection::Closest || (direction == LoopJumpDirection::Forward && t >= position) ||
                                 (direction == LoopJumpDirection::Backward && t <= position);
            if (!allowed) continue;
            // The first allowed copy replaces the initial target even if it is farther away; later
            // ones must be nearer. With 4 rows, loop length 440 and position 1320, row 3 lies at
            // 1210 and 1650 among others: Closest takes 1210, Forward takes 1650.
            if (!found || std::fabs(t - position) < std::fabs(target - position)) target = t;
            found = true;
        }
        // No copy lies in the asked direction, so the nearest one on either side is used.
        if (!found)
            for (int k = 0; k < mCopies; ++k) {
                const float t = targetOf(dataIndex + k * mCount);
                if (std::fabs(t - position) < std::fabs(target - position)) target = t;
            }
    }
    // Without a loop, the clamp can keep a row from reaching its asked place: at scroll size 600,
    // a target of 900 stops at 600.
    StartTween(ClampPosition(target), tween, tweenTime, std::move(done), -1);
}

void ListView::Snap() {
    if (!EnsureSetup() || mCount == 0) return;
    const float view = ViewportSize();
    const int cell = CellIndexAtPosition(ScrollPosition() + snapWatchOffset * view);
    if (cell < 0) return;
    // With a viewport of 400, cells of 100 without spacing, all offsets 0.5 and position 130, the
    // watched point is 330. That is cell 3, and the target is 300 + 50 - 200 = 150.
    const float target = CellStart(cell) + snapCellCenterOffset * CellSize(cell) - snapJumpToOffset * view;
    mSnapPending = false;
    StartTween(ClampPosition(target), snapTweenType, snapTweenTime, {}, cell);
}

void ListView::LateUpdate() {
    ScrollRect* scroll = mScroll.Get();
    if (!scroll) return;
    if (mTweening) {
        mTweenElapsed += static_cast<float>(Engine::I().GetTime().unscaledDeltaTime);
        const float t = mTweenTime > 0.0f ? mTweenElapsed / mTweenTime : 1.0f;
        ApplyPosition(mTweenFrom + (mTweenTo - mTweenFrom) * Ease(mTweenType, t));
        // Repeated in each tween frame so that leftover scroll velocity does not pull against the
        // tween.
        scroll->StopMovement();
        if (t >= 1.0f) {
            // Cleared before NormalizeLoop, which can now bring a target in an outer copy back to
            // the middle.
            mTweening = false;
            NormalizeLoop();
            UpdateVisible(false);
            // The callback and the snapped cell are moved to locals first, because the callback
            // may start another jump that fills these members again.
            auto done = std::move(mTweenDone);
            mTweenDone = nullptr;
            const int snapped = mSnappedCell;
            mSnappedCell = -1;
            if (done) done();
            if (snapped >= 0) scrollerSnapped.Invoke(this, snapped, mCount > 0 ? snapped % mCount : -1);
        }
    } else {
        NormalizeLoop();
    }
    const float position = ScrollPosition();
    // UpdateVisible records the position it handled, so a list at rest does no cell work here.
    if (position != mLastPosition) {
        UpdateVisible(false);
        scrollerScrolled.Invoke(this, position);
    }
    const bool dragging = scroll->IsDragging();
    if (scroll->FinishedDrags() != mSeenDrags) {
        mSeenDrags = scroll->FinishedDrags();
        mSnapPending = true; // a drag was let go: snap once the glide slows down
    }
    if (snapping && !dragging && !mTweening && mCount > 0) {
        const float v = Velocity();
        // A glide snaps once it is slow enough, and a drag released without any speed snaps
        // through mSnapPending. A list at rest with nothing pending is left alone, otherwise it
        // would snap again each frame.
        if (std::fabs(v) <= snapVelocityThreshold && (v != 0.0f || mSnapPending)) {
            const float n = NormalizedScrollPosition();
            // A list without a loop that rests at either end stays there, and so does one whose
            // content fits the viewport, as its normalised position is 0.
            if (loop || (n > 0.0f && n < 1.0f)) {
                scroll->StopMovement();
                Snap();
            }
            mSnapPending = false;
        }
    }
}

} // namespace engine::ui
