#pragma once
// The ad-mediation double for tests. Loads and shows follow per-unit scripts (consumed in order; an empty
// script answers Ok / Watched); every call is recorded. Events go through the main-thread queue like the
// real service's, so they arrive in the next frame; the Fire* calls post one event by hand.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"

namespace engine {

class ScriptedAdService : public AdMediation {
public:
    enum class LoadOutcome { Ok, Fail, Never };
    struct ShowScript {
        // Watched: displayed, reward, hidden. Closed: displayed, hidden. Fail: display failed. Never: no
        // event at all. Displayed: only the displayed event (the test fires the rest).
        enum class Outcome { Watched, Closed, Fail, Never, Displayed };
        Outcome outcome = Outcome::Watched;
        // Watched only: the reward's real-time offset from the hidden event (negative: before it).
        double rewardOffset = -0.01;
        // Real seconds between the displayed and the hidden event.
        double watchSeconds = 0.0;
        double revenue = 0.0;
        std::string network = "scripted";
    };
    struct Call {
        std::string op; // "init", "mute", "user", "load", "ready", "show", "banner.width", "banner.create", ...
        AdFormat format = AdFormat::Banner;
        std::string unit;
        std::string detail;
        double gameTime = 0.0; // when it was made
        int64_t frame = 0;
    };

    // Initialize answers at once unless held.
    bool holdInitialize = false;
    mutable std::vector<Call> calls;

    void ScriptLoad(const std::string& unit, std::vector<LoadOutcome> outcomes);
    void ScriptShow(const std::string& unit, std::vector<ShowScript> shows);
    // Marks a unit ready or not (as a load or a show would).
    void SetReady(const std::string& unit, bool ready);
    // Calls of one operation, in order.
    std::vector<Call> CallsOf(const std::string& op) const;
    int CountOf(const std::string& op) const { return static_cast<int>(CallsOf(op).size()); }

    void FireInitialized() const;
    void FireLoaded(AdFormat format, const std::string& unit);
    void FireLoadFailed(AdFormat format, const std::string& unit, AdError error);
    void FireDisplayed(AdFormat format, const std::string& unit, double revenue = 0.0) const;
    void FireDisplayFailed(AdFormat format, const std::string& unit, std::optional<AdError> error) const;
    void FireHidden(AdFormat format, const std::string& unit) const;
    void FireClicked(AdFormat format, const std::string& unit) const;
    void FireReward(const std::string& unit) const;

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    bool IsInitialized() const override { return mInitialized; }
    void SetMuted(bool muted) override;
    bool IsMuted() const override { return mMuted; }
    void SetUserId(const std::string& userId) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void CreateBanner(const std::string& unit, AdBannerPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void UpdateBannerPosition(const std::string& unit, AdBannerPosition position) override;
    void UpdateBannerPosition(const std::string& unit, float x, float y) override;
    float AdaptiveBannerHeight(float width) const override;

    std::string SdkKey() const { return mSdkKey; }
    std::string UserId() const { return mUserId; }

private:
    void AnswerLoad(AdFormat format, const std::string& unit);
    void Record(std::string op, AdFormat format, const std::string& unit, std::string detail = {}) const;

    std::map<std::string, std::deque<LoadOutcome>> mLoadScripts;
    std::map<std::string, std::deque<ShowScript>> mShowScripts;
    std::set<std::string> mReady;
    bool mInitialized = false;
    bool mMuted = false;
    std::string mSdkKey;
    std::string mUserId;
};

} // namespace engine
