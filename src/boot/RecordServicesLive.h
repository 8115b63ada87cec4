/*
 * Lets the record code reach the running game's managers through the RecordServices interface
 * alone, without including their headers. The overrides are thin forwards, and the few with logic
 * of their own convert parameters or choose a fallback.
 */
#pragma once
// The record's services in the running game: each call goes to the manager that owns it. It registers
// itself as the record's default when the program starts.
#include "data/record/RecordServices.h"

// It has no data members, so one instance behaves like another and nothing needs to be carried
// over when it is replaced.
class RecordServicesLive : public RecordServices {
public:
    // An empty optional means no parameters and is passed on as null; an empty map is passed on as
    // an empty map.
    void CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                  const std::optional<TrackingParams>& additionalParams) override;
    void CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                   const std::optional<TrackingParams>& additionalParams) override;
    void TrackUnlockPart(int partId, eUnlockType reason, const std::string& local) override;
    void TrackUnlockCharacter(int characterId, eUnlockType reason, const std::string& local) override;
    void PurchaseRemoveAds() override;
    bool IsAdsRemoved() const override;
    void ShowInter(std::function<void()> callBack, const std::string& location, bool forceShowAds) override;
    void AddBooster(int index, int amount) override;
    int PlayedDay() const override;
    void CounterDailyTask(int index) override;
    bool GetClaimDailyTask(int index) const override;
    int BattlePassColumns() const override;
    AdsPackSettings AdsPackRemote() const override;
    std::optional<int> AdsPackPrice(const std::string& packName) const override;
    bool IsInBattle() const override;
    bool CanShowRatePopup() const override;
    // `action` may be empty. If the popup cannot open, it runs before this call returns, so
    // callers must be ready for that.
    void PushRewardPopup(std::vector<RewardData> rewards, std::function<void()> action) override;
    DateTime Now() const override;
};
