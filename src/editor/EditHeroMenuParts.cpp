// The hub's part strip: one cell per part that is owned or can be obtained, owned parts first, listed by
// part type.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroMenu.h"
#include "editor/EditHeroPartCellView.h"
#include "engine/core/Log.h"
#include "framework/audio/AudioManager.h"

namespace {

// Both values must be zero. One counted match or tutorial step 1 is enough to give the player the
// normal, sorted and filtered strip.
bool FirstRun(const GameData& data) { return data.GetMatchCount() == 0 && data.stepTutorialEditHero() == 0; }


} // namespace

// The id doubles as the index into the table, so no search is needed. The row's own partId is
// compared as well: if row 12 carries id 13, asking for 12 gives null, not the wrong part. The
// pointer refers into the table itself and is valid just as long as that table is.
const ConfigPart* EditHeroMenu::FindPart(int partId) {
    const auto& table = ConfigDataManager::configCharacters;
    if (!table || partId < 0 || partId >= static_cast<int>(table->parts.size())) return nullptr;
    const ConfigPart& row = table->parts[static_cast<size_t>(partId)];
    return row.partId == partId ? &row : nullptr;
}

// Builds a cell for every row of the table, owned or not; UpdateFilter decides later which of them
// are shown. Without game data or a table the full list is left empty.
void EditHeroMenu::LoadData() {
    _listAllPart.clear();
    GameData* data = GameData::I();
    const auto& table = ConfigDataManager::configCharacters;
    if (!data || !table) return;
    for (const ConfigPart& row : table->parts) {
        auto cell = std::make_shared<EditHeroCellData>();
        cell->id = row.partId;
        // The first pose entry of the part's type wins. A type without an entry leaves the cell at
        // its default scale and rotation.
        for (const CharacterScaleAndRotate& pose : table->scaleAndRotates)
            if (pose.type == row.partType) {
                cell->scale = pose.scale;
                cell->rotate = pose.rotate;
                break;
            }
        // Shares the table's lifetime; the row itself is never changed.
        cell->configPart = std::shared_ptr<const ConfigPart>(table, &row);
        cell->unlockSave = data->GetPartUnlockSave(row.partId);
        _listAllPart.push_back(std::move(cell));
    }
    OrderData();
}

void EditHeroMenu::SortAllParts() {
    // Locked state decides first, then priority, type, unlock type and price; ties keep the previous order, so
    // a part unlocked earlier stays ahead of its twin unlocked later.
    auto key = [](const EditHeroCellData& c) {
        const ConfigPart& p = *c.configPart;
        // Tuples compare from left to right and false sorts before true, so the negation puts
        // owned cells first. Among owned cells, priority 1 at price 900 comes before priority 2 at
        // price 0, because price is looked at last.
        return std::make_tuple(!c.Unlocked(), p.sortPriority, static_cast<int>(p.partType), static_cast<int>(p.unlockType),
                               p.unlockPrice);
    };
    std::stable_sort(_listAllPart.begin(), _listAllPart.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

// On the first run the sort is skipped, since UpdateFilter then picks its cells by id. Passing the
// current filter back in makes the list refresh in place and not jump to its start.
void EditHeroMenu::OrderData() {
    GameData* data = GameData::I();
    if (data && data->IsLoaded() && !FirstRun(*data)) SortAllParts();
    UpdateFilter(currentFilterType, false);
}

// Derives the shown list from the full one. Until the save is loaded the shown list and the
// current filter stay as they are.
void EditHeroMenu::UpdateFilter(ePartType filter, bool force_refresh) {
    isPlaySoundPart = false;
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    if (FirstRun(*data)) {
        _currentPartList.clear();
        // The tutorial's parts appear in the order of charTutorial, whatever their type or locked
        // state. An id with no cell is left out.
        for (int id : GlobalInfo::charTutorial) {
            auto found = std::find_if(_listAllPart.begin(), _listAllPart.end(), [id](const auto& c) { return c->id == id; });
            if (found != _listAllPart.end()) _currentPartList.push_back(*found);
        }
        return;
    }
    _currentPartList.clear();
    for (const auto& cell : _listAllPart) {
        const ConfigPart& p = *cell->configPart;
        const bool typeMatches = filter == ePartType::Invalid || p.partType == filter;
        // A locked part with unlock type None cannot be obtained, so it is hidden; once unlocked
        // it is listed like the others. The Invalid filter stands for all types.
        if (typeMatches && (cell->Unlocked() || p.unlockType != eUnlockType::None)) _currentPartList.push_back(cell);
    }
    if (engine::ui::ListView* list = partScroller.Get()) {
        // A change of type starts the list from the beginning, the same type keeps the scroll
        // position. The test needs the old filter, so currentFilterType may be assigned only after
        // it.
        if (filter != currentFilterType || force_refresh) list->ReloadData(0.0f);
        else list->RefreshKeepingPosition();
    }
    currentFilterType = filter;
}

// ---- the list view's data source -----------------------------------------------------------------------------

int EditHeroMenu::GetNumberOfCells(engine::ui::ListView*) { return static_cast<int>(_currentPartList.size()); }

float EditHeroMenu::GetCellViewSize(engine::ui::ListView*, int) { return PartCellWidth; }

// Called by the list for each cell it needs. The cell comes from the list's template and is bound
// to new data here, so SetData has to run before anything else touches it.
engine::ui::ListViewCell* EditHeroMenu::GetCellView(engine::ui::ListView* scroller, int dataIndex, int) {
    if (!scroller || dataIndex < 0 || dataIndex >= static_cast<int>(_currentPartList.size())) return nullptr;
    auto* cell = dynamic_cast<EditHeroPartCellView*>(scroller->GetCellViewFromTemplate(partCellPrefab));
    if (!cell) {
        engine::Log::Error("hub: the part cell template ", partCellPrefab, " has no EditHeroPartCellView");
        return nullptr;
    }
    cell->SetData(_currentPartList[static_cast<size_t>(dataIndex)]);
    // One-shot request: the first cell delivered while the flag is set puts its part on the hero.
    // The flag is cleared before the call, so the following cells are just drawn.
    if (mInitChangePart) {
        mInitChangePart = false;
        cell->ChangePart();
        return cell;
    }
    GameData* data = GameData::I();
    // After the first run a cell starts at the hidden scale, and CheckScrollScalePart gives it its
    // real size once it has a position.
    if (data && data->IsLoaded() && data->stepTutorialEditHero() > 0) {
        if (isPlaySoundPart) KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
        if (cell->holder) cell->holder->GetTransform().SetLocalScale(glm::vec3(HiddenCellScale));
    }
    return cell;
}

// Finds the first shown part that the current build wears. The result is also 0 when nothing
// matches or the list is empty, so a caller must check for an empty list before jumping.
int EditHeroMenu::GetIndexDataScroller() const {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || !data->CurrentCharacter()) return 0;
    const CharacterPartsSave& build = *data->CurrentCharacter();
    for (size_t i = 0; i < _currentPartList.size(); ++i)
        if (build.IsContainPartId(_currentPartList[i]->id)) return static_cast<int>(i);
    return 0;
}

void EditHeroMenu::DelayPartScrollerJump(bool isInit) { StartCoroutine(CRDelayPartScrollerJump(isInit)); }

// The jump needs the list filled, and the scaling needs the cells at their new positions. Hence
// the wait between the two; an initial call waits one more frame end before jumping.
engine::Routine EditHeroMenu::CRDelayPartScrollerJump(bool isInit) {
    if (isInit) co_await engine::EndOfFrame();
    if (engine::ui::ListView* list = partScroller.Get(); list && !_currentPartList.empty())
        list->JumpToDataIndex(GetIndexDataScroller(), 0.0f, 0.0f, engine::ui::ListTween::Immediate, 0.0f, {},
                              engine::ui::LoopJumpDirection::Closest);
    co_await engine::EndOfFrame();
    CheckScrollScalePart();
}

void EditHeroMenu::OnScrollPart(glm::vec2) {
    // The scaling reads cell positions, so it is put off to the next frame. The hub may be gone by
    // then, which the reference reveals.
    StartCoroutine(CRNextFrame([self = engine::Ref<EditHeroMenu>(this)] {
        if (self) self->CheckScrollScalePart();
    }));
}

void EditHeroMenu::CheckScrollScalePart() {
    engine::ui::ListView* list = partScroller.Get();
    if (!list) return;
    std::vector<EditHeroPartCellView*> cells;
    for (engine::ui::ListViewCell* c : list->ActiveCells())
        if (auto* cell = dynamic_cast<EditHeroPartCellView*>(c); cell && cell->GetGameObject()->ActiveSelf())
            cells.push_back(cell);
    // The scale grows with the distance from the edge marker, ignoring depth. A product of 0.4
    // gives scale 0.4, and 2.5 is capped at 1. A cell beyond the marker, or exactly on it, gets
    // HiddenCellScale.
    auto scaleFor = [](const EditHeroPartCellView& cell, const engine::ui::RectTransform& target, bool inside) {
        if (!inside) return HiddenCellScale;
        const glm::vec3 a = cell.GetGameObject()->GetTransform().Position();
        const glm::vec3 b = target.GetTransform().Position();
        const float s = std::clamp(EdgeShrinkFactor * glm::length(glm::vec2(a.x - b.x, a.y - b.y)), 0.0f, 1.0f);
        return s == 0.0f ? HiddenCellScale : s;
    };
    auto apply = [](EditHeroPartCellView& cell, float s) {
        if (cell.holder) cell.holder->GetTransform().SetLocalScale(glm::vec3(s));
    };
    const size_t n = cells.size();
    // The left marker rules the first four cells, the right one all from index 3 on. With six
    // cells the passes cover 0 to 3 and 5 down to 3, so index 3 is set twice and the right marker
    // has the last word. With three cells or fewer the right pass does nothing.
    if (engine::ui::RectTransform* left = transTargetLeft.Get())
        for (size_t i = 0; i < std::min<size_t>(4, n); ++i) {
            const float x = cells[i]->GetGameObject()->GetTransform().Position().x;
            apply(*cells[i], scaleFor(*cells[i], *left, x > left->GetTransform().Position().x));
        }
    if (engine::ui::RectTransform* right = transTargetRight.Get())
        for (size_t i = n; i-- > 3;) {
            const float x = cells[i]->GetGameObject()->GetTransform().Position().x;
            apply(*cells[i], scaleFor(*cells[i], *right, x < right->GetTransform().Position().x));
        }
}

void EditHeroMenu::PlayOrStopAnimPart(bool isPlay) { StartCoroutine(CRPlayOrStopAnimPart(isPlay)); }

engine::Routine EditHeroMenu::CRPlayOrStopAnimPart(bool isPlay) {
    engine::ui::ListView* list = partScroller.Get();
    if (!list) co_return;
    engine::Ref<engine::ui::ListView> ref(list);
    // Points at the local reference in the coroutine's own frame, which lives on while the routine
    // is suspended.
    const engine::Ref<engine::ui::ListView>* watched = &ref;
    // A destroyed list ends the wait too, otherwise the routine would hang on it. That is why the
    // reference is tested again before the cells are used.
    co_await engine::WaitUntil(
        [watched] { return !*watched || static_cast<int>((*watched)->ActiveCells().size()) >= SwayMinVisibleCells; });
    co_await engine::EndOfFrame();
    if (!ref) co_return;
    for (engine::ui::ListViewCell* c : ref->ActiveCells())
        if (auto* cell = dynamic_cast<EditHeroPartCellView*>(c)) cell->PlayAnimPart(isPlay);
}

void EditHeroMenu::RefreshVisibleCells() {
    if (engine::ui::ListView* list = partScroller.Get()) list->RefreshActiveCellViews();
}

// The action is taken by value so that it survives in the coroutine's frame until the frame ends.
engine::Routine EditHeroMenu::CRAtEndOfFrame(std::function<void()> action) {
    co_await engine::EndOfFrame();
    if (action) action();
}

void EditHeroMenu::RefreshVisibleCellsAtEndOfFrame() {
    StartCoroutine(CRAtEndOfFrame([self = engine::Ref<EditHeroMenu>(this)] {
        if (self) self->RefreshVisibleCells();
    }));
}

// ---- part-type stepping --------------------------------------------------------------------------------------

int EditHeroMenu::StepPartType(int index, bool next) {
    using T = ePartType;
    // Anything outside 0 to 6 is pulled to the nearest end, so -1 is read as 0 and 9 as 6.
    T from = static_cast<T>(std::clamp(index, 0, 6));
    T to = T::Body;
    // The ring is Body, Head, R_Hand, R_Foot and back to Body. The left limbs are accepted as a
    // starting point but are not a destination: from L_Hand, next gives R_Foot and previous gives
    // R_Hand.
    switch (from) {
    case T::Body: to = next ? T::Head : T::R_Foot; break;
    case T::Head: to = next ? T::R_Hand : T::Body; break;
    case T::R_Hand: to = next ? T::R_Foot : T::Head; break;
    case T::L_Hand: to = next ? T::R_Foot : T::R_Hand; break;
    case T::R_Foot: to = next ? T::Body : T::R_Hand; break;
    case T::L_Foot: to = next ? T::Body : T::R_Foot; break;
    case T::Invalid: to = next ? T::Body : T::R_Foot; break;
    }
    return static_cast<int>(to);
}

void EditHeroMenu::OnPreviousPartType() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    indexButtonFilter = StepPartType(indexButtonFilter, false);
    UpdateFilter(static_cast<ePartType>(indexButtonFilter), false);
    // Has to follow UpdateFilter, because the jump looks for the worn part in the freshly filtered
    // list.
    DelayPartScrollerJump(false);
}

void EditHeroMenu::OnNextPartType() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    indexButtonFilter = StepPartType(indexButtonFilter, true);
    UpdateFilter(static_cast<ePartType>(indexButtonFilter), false);
    DelayPartScrollerJump(false);
}
