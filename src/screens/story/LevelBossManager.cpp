/*
 * Refreshes the story row in two passes over one shared list. CheckArrayProgressLevel first
 * rebuilds mListProgressLevelItem as fresh dots with the fixed last item, then UpdateUI applies
 * the RowModel items to that list by index, so the list and the model must keep the same order.
 * Each pass builds its own model from the same inputs through Model. A single arrow image moves
 * between dots, and the text holder takes over the row's size at the end of the frame, after the
 * layout has been rebuilt.
 */
#include "screens/story/LevelBossManager.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Color.h"
#include "engine/ui/LayoutRebuilder.h"
#include "screens/story/RowModel.h"
#include "services/remote/GameRemoteConfigSingleton.h"

KF_REGISTER_COMPONENT(LevelBossManager)

namespace {

// Returned by reference, so the fallback has to be a static. Without a remote config the list is
// empty, which makes the model hidden.
const std::vector<ConfigShowNpcOnMatchRecord>& StoryLevels() {
    static const std::vector<ConfigShowNpcOnMatchRecord> none;
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    return remote ? remote->listConfigLevel : none;
}

const std::vector<ConfigPart>& PartTable() {
    static const std::vector<ConfigPart> none;
    return ConfigDataManager::configCharacters ? ConfigDataManager::configCharacters->parts : none;
}

// The dots are copies built from a template, so the hidden dot beside them answers for all of them
// whether a gift image exists. The last item is a separate object and is asked on its own.
RowModel Model(const LevelBossManager& row) {
    const bool dotsHaveGift = row.progressLevelItemPrefab && row.progressLevelItemPrefab->imgGift;
    const bool lastHasGift = row.lastProgressLevelItem && row.lastProgressLevelItem->imgGift;
    return RowModel::Build(StoryLevels(), GameData::I()->GetStoryModeProgress(), ConfigDataManager::configFightGift.get(),
                           PartTable(), dotsHaveGift, lastHasGift);
}

} // namespace

void LevelBossManager::CheckArrayProgressLevel() {
    // PlaceArrow leaves the arrow as a child of a dot's image. It is moved back to the row first,
    // or it would be destroyed together with that dot.
    if (imgArrow) imgArrow->GetGameObject()->SetParent(GetGameObject(), false);
    // Every dot but the fixed last item goes; the row is rebuilt from scratch.
    for (const auto& item : mListProgressLevelItem)
        if (item && item != lastProgressLevelItem) engine::Engine::Current()->DestroyImmediate(item->GetGameObject());
    mListProgressLevelItem.clear();

    const RowModel model = Model(*this);
    mCounter = model.levelCounter;
    engine::GameObject* parent = progressLevelItemPrefab ? progressLevelItemPrefab->GetGameObject()->Parent() : nullptr;
    // Without the hidden dot there is no parent to build under, so no copies are made and the list
    // holds at most the last item.
    for (int i = 0; i < model.dotCount && parent; ++i) {
        engine::GameObject* copy = engine::Template::InstantiateResource(progressLevelItemTemplate, parent);
        LevelBossItem* item = copy ? copy->GetComponent<LevelBossItem>() : nullptr;
        if (!item) {
            engine::Log::Error("LevelBossManager: the dot template '", progressLevelItemTemplate, "' has no LevelBossItem");
            break;
        }
        copy->SetActive(true);
        mListProgressLevelItem.emplace_back(item);
    }
    if (progressLevelItemPrefab) progressLevelItemPrefab->GetGameObject()->SetActive(false);
    if (lastProgressLevelItem) mListProgressLevelItem.push_back(lastProgressLevelItem);
    // Big nodes go to the end. The sort is stable, so dots of the same sort keep the order in
    // which they were created.
    std::stable_sort(mListProgressLevelItem.begin(), mListProgressLevelItem.end(),
                     [](const auto& a, const auto& b) { return !a->isBigNode && b->isBigNode; });
    // The sibling order is made to follow the list, because UpdateUI matches model items to dots
    // by list index.
    for (size_t i = 0; i < mListProgressLevelItem.size(); ++i)
        mListProgressLevelItem[i]->GetGameObject()->SetSiblingIndex(static_cast<int>(i));
    // Done after the numbering above, so the first item ends up in front of the dots instead of
    // being pushed back by them.
    if (firstProgressLevelItem) firstProgressLevelItem->GetGameObject()->SetAsFirstSibling();
}

void LevelBossManager::UpdateUI() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    CheckArrayProgressLevel();
    const RowModel model = Model(*this);
    if (textProgressLevel) textProgressLevel->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(model.levelNumber));
    // The level text is already set by now. An exhausted story list switches off the whole object,
    // and no code here switches it on again.
    if (model.hidden) {
        GetGameObject()->SetActive(false);
        return;
    }
    if (model.startPreviewPartId >= 0 && firstProgressLevelItem) firstProgressLevelItem->ShowPreview(model.startPreviewPartId);

    // The list can be shorter than the model when a dot could not be built, so only the pairs that
    // exist are filled.
    const size_t n = std::min(model.items.size(), mListProgressLevelItem.size());
    for (size_t i = 0; i < n; ++i) {
        LevelBossItem& item = *mListProgressLevelItem[i];
        const RowModel::Item& m = model.items[i];
        if (item.imgBoss) item.imgBoss->GetGameObject()->SetActive(m.bossMark);
        if (item.imgGift) item.imgGift->GetGameObject()->SetActive(m.giftMark);
        if (m.kind == RowModel::Kind::BossPreview) {
            item.ShowPreview(m.previewPartId);
        } else {
            // The last item survives rebuilds and may still show a head from an earlier refresh,
            // so the preview is cleared explicitly.
            item.ShowPreview(-1);
            if (item.imgDot) {
                switch (m.sprite) {
                case RowModel::Sprite::White: item.imgDot->SetSprite(spriteNodeWhite); break;
                case RowModel::Sprite::Current: item.imgDot->SetSprite(spriteNodeCurrent); break;
                case RowModel::Sprite::Next: item.imgDot->SetSprite(spriteNodeNext); break;
                case RowModel::Sprite::Gift: item.imgDot->SetSprite(spriteNodeGift); break;
                case RowModel::Sprite::Keep: break;
                }
                // An empty or unreadable colour leaves the image's present colour untouched.
                if (!m.colour.empty())
                    if (auto c = engine::ui::Color::Parse(m.colour)) item.imgDot->SetColor(*c);
                if (m.size == RowModel::Size::Boss) {
                    if (auto* r = item.imgDot->GetRectTransform()) r->SetSizeDelta({RowModel::BossDotSize, RowModel::BossDotSize});
                } else {
                    // The native size depends on the sprite, so this follows the sprite choice. It
                    // also precedes the scaling, which multiplies the size it finds: a sprite 40
                    // wide becomes 32 at 0.8.
                    item.imgDot->SetNativeSize();
                    if (m.size == RowModel::Size::Scaled)
                        if (auto* r = item.imgDot->GetRectTransform()) r->SetSizeDelta(r->sizeDelta * RowModel::PassedDotScale);
                }
            }
        }
        // Runs once the dot has its final sprite and size.
        item.FitToDot();
        if (m.arrow) PlaceArrow(item);
    }
    if (rectTransGroupArrayProgress) engine::ui::LayoutRebuilder::Rebuild(rectTransGroupArrayProgress->GetGameObject());
    DelayCheckSizeHolderLevel();
}

void LevelBossManager::PlaceArrow(LevelBossItem& item) {
    if (!imgArrow || !item.imgDot) return;
    engine::GameObject* arrow = imgArrow->GetGameObject();
    arrow->SetParent(item.imgDot->GetGameObject(), false);
    // The arrow may still be bouncing from the previous refresh. The old tween is ended before the
    // position is reset, or two tweens would drive the same object.
    engine::Tweens::Kill(arrow, false);
    if (auto* r = imgArrow->GetRectTransform()) r->SetAnchoredPosition({0.0f, 0.0f});
    engine::Tweens::LocalMoveY(arrow->GetTransform(), ArrowBounce, ArrowBounceSeconds)
        ->SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void LevelBossManager::DelayCheckSizeHolderLevel() {
    if (GetGameObject()->ActiveInHierarchy()) StartCoroutine(CRDelayCheckSizeHolderLevel());
}

// Waits for the end of the frame so that the size copied is the one the layout has settled on. The
// references are tested after the wait, since either object can disappear in the meantime.
engine::Routine LevelBossManager::CRDelayCheckSizeHolderLevel() {
    co_await engine::EndOfFrame();
    if (holderLevelText && rectTransGroupArrayProgress) holderLevelText->SetSizeDelta(rectTransGroupArrayProgress->sizeDelta);
}
