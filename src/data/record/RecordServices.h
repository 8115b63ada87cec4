#pragma once
// What the player record and the run state ask of the hub, the screens, the economy, the services and the
// game manager: one seam, so the record's rules are tested against a recording double and the game runs them against the
// real managers (RecordServicesLive). The instance in use is process state with a reset for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record/OrderedMap.h"
#include "data/record/RecordEnums.h"
#include "data/record/RewardData.h"
#include "framework/time/DateTime.h"

// Extra analytics parameters of a currency event ("max_level" = story progress).
using TrackingParams = OrderedMap<std::string, int64_t>;

// The remote configuration's switches of the watch-ads pack promotion.
struct AdsPackSettings {
    bool featureAvailable = false;
    int availableDay = 0;
    int hourLimit = 0;
};

class RecordServices {
public:
    virtual ~RecordServices() = default;

    // The instance set, else one made by the default factory: the game's own (boot/RecordServicesLive.cpp)
    // registers itself when the program starts.
    static RecordServices& I();
    static void SetInstance(std::shared_ptr<RecordServices> services);
    static void SetDefaultFactory(std::function<std::shared_ptr<RecordServices>()> factory);
    static void ResetForTests();

    // ---- analytics ----
    virtual void CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                          const std::optional<TrackingParams>& additionalParams) = 0;
    virtual void CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                           const std::optional<TrackingParams>& additionalParams) = 0;
    virtual void TrackUnlockPart(int partId, eUnlockType reason, const std::string& local) = 0;
    virtual void TrackUnlockCharacter(int characterId, eUnlockType reason, const std::string& local) = 0;

    // ---- ads ----
    virtual void PurchaseRemoveAds() = 0;
    virtual bool IsAdsRemoved() const = 0;
    virtual void ShowInter(std::function<void()> callBack, const std::string& location, bool forceShowAds) = 0;

    // ---- daily rewards and tasks, battle pass ----
    virtual void AddBooster(int index, int amount) = 0;
    virtual int PlayedDay() const = 0;
    virtual void CounterDailyTask(int index) = 0;
    virtual bool GetClaimDailyTask(int index) const = 0;
    virtual int BattlePassColumns() const = 0;

    // ---- remote configuration ----
    virtual AdsPackSettings AdsPackRemote() const = 0;
    // The rewarded ads a pack costs; none when the remote price map or the pack's entry is absent.
    virtual std::optional<int> AdsPackPrice(const std::string& packName) const = 0;

    // ---- the game manager's run-wide flags ----
    // A battle is built.
    virtual bool IsInBattle() const = 0;
    // The hub may show its rate step.
    virtual bool CanShowRatePopup() const = 0;

    // ---- screens and time ----
    // Pushes "Popup/RewardPopup" with [rewards, action]; the popup runs the action when it closes.
    virtual void PushRewardPopup(std::vector<RewardData> rewards, std::function<void()> action) = 0;
    virtual DateTime Now() const = 0;
};
