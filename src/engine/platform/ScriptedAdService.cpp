/*
 * Plays the part of an ad service by recording each call and answering from per-unit scripts. Load
 * and CreateBanner take the next load outcome, Show takes the next show script, and the result
 * becomes events handed to Post. The set of ready units is shared by the loads, the shows and
 * IsReady, and it changes during the call itself, while listeners hear of it only when the posted
 * event runs. A test can skip the scripts and post single events with the Fire methods.
 */
#include "engine/platform/ScriptedAdService.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void ScriptedAdService::Record(std::string op, AdFormat format, const std::string& unit, std::string detail) const {
    // Each call is stamped with the game time and frame at which it was made, so a test can check
    // when it came as well as in what order.
    calls.push_back({std::move(op), format, unit, std::move(detail), Time::GetTime(), Time::FrameCount()});
}

void ScriptedAdService::ScriptLoad(const std::string& unit, std::vector<LoadOutcome> outcomes) {
    // Replaces what was left of the unit's earlier script; outcomes are not appended to it.
    mLoadScripts[unit] = {outcomes.begin(), outcomes.end()};
}

void ScriptedAdService::ScriptShow(const std::string& unit, std::vector<ShowScript> shows) {
    mShowScripts[unit] = {shows.begin(), shows.end()};
}

void ScriptedAdService::SetReady(const std::string& unit, bool ready) {
    if (ready) mReady.insert(unit);
    else mReady.erase(unit);
}

std::vector<ScriptedAdService::Call> ScriptedAdService::CallsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

void ScriptedAdService::FireInitialized() const {
    Post([](const AdMediationListener& l) {
        if (l.initialized) l.initialized();
    });
}

void ScriptedAdService::FireLoaded(AdFormat format, const std::string& unit) {
    // The unit is ready at once, before the loaded event reaches a listener.
    mReady.insert(unit);
    Post([format, unit](const AdMediationListener& l) {
        if (l.loaded) l.loaded(format, unit);
    });
}

void ScriptedAdService::FireLoadFailed(AdFormat format, const std::string& unit, AdError error) {
    mReady.erase(unit);
    Post([format, unit, error](const AdMediationListener& l) {
        if (l.loadFailed) l.loadFailed(format, unit, error);
    });
}

void ScriptedAdService::FireDisplayed(AdFormat format, const std::string& unit, double revenue) const {
    AdInfo info{unit, "scripted", revenue};
    Post([format, unit, info](const AdMediationListener& l) {
        if (l.displayed) l.displayed(format, unit, info);
        // One display gives two callbacks in a fixed order, displayed and then revenuePaid, both
        // with the same info.
        if (l.revenuePaid) l.revenuePaid(format, unit, info);
    });
}

void ScriptedAdService::FireDisplayFailed(AdFormat format, const std::string& unit, std::optional<AdError> error) const {
    Post([format, unit, error](const AdMediationListener& l) {
        if (l.displayFailed) l.displayFailed(format, unit, error, std::nullopt);
    });
}

void ScriptedAdService::FireHidden(AdFormat format, const std::string& unit) const {
    Post([format, unit](const AdMediationListener& l) {
        if (l.hidden) l.hidden(format, unit);
    });
}

void ScriptedAdService::FireClicked(AdFormat format, const std::string& unit) const {
    Post([format, unit](const AdMediationListener& l) {
        if (l.clicked) l.clicked(format, unit);
    });
}

void ScriptedAdService::FireReward(const std::string& unit) const {
    Post([unit](const AdMediationListener& l) {
        if (l.rewardReceived) l.rewardReceived(unit);
    });
}

void ScriptedAdService::SetSdkKey(const std::string& key) {
    mSdkKey = key;
    // Only the fact that a key was set is recorded; the key itself is read through SdkKey().
    Record("key", AdFormat::Banner, "");
}

void ScriptedAdService::Initialize() {
    Record("init", AdFormat::Banner, "");
    // A held call is still recorded, but it returns before the flag is set and before the event is
    // posted.
    if (holdInitialize) return;
    mInitialized = true;
    FireInitialized();
}

void ScriptedAdService::SetMuted(bool muted) {
    mMuted = muted;
    Record("mute", AdFormat::Banner, "", muted ? "true" : "false");
}

void ScriptedAdService::SetUserId(const std::string& userId) {
    mUserId = userId;
    Record("user", AdFormat::Banner, "", userId);
}

void ScriptedAdService::Load(AdFormat format, const std::string& unit) {
    Record("load", format, unit);
    AnswerLoad(format, unit);
}

void ScriptedAdService::AnswerLoad(AdFormat format, const std::string& unit) {
    LoadOutcome outcome = LoadOutcome::Ok;
    // A unit that was never scripted gets an empty deque here, which leaves the outcome at Ok.
    auto& script = mLoadScripts[unit];
    if (!script.empty()) {
        outcome = script.front();
        script.pop_front();
    }
    // Never matches neither branch: no event is posted and the unit keeps the readiness it had
    // before.
    if (outcome == LoadOutcome::Ok) FireLoaded(format, unit);
    else if (outcome == LoadOutcome::Fail) FireLoadFailed(format, unit, {"NO_FILL", "scripted no fill"});
}

bool ScriptedAdService::IsReady(AdFormat format, const std::string& unit) const {
    // Queries are recorded too, which is why Record is const and the call list mutable.
    Record("ready", format, unit);
    return mReady.count(unit) > 0;
}

void ScriptedAdService::Show(AdFormat format, const std::string& unit) {
    Record("show", format, unit);
    ShowScript show;
    auto& script = mShowScripts[unit];
    if (!script.empty()) {
        // Copied before pop_front destroys the entry. With no script left, the default ShowScript
        // applies, a watched ad with no delay.
        show = script.front();
        script.pop_front();
    }
    using O = ShowScript::Outcome;
    // The script entry is used up, but the unit stays ready because the return comes before the
    // erase.
    if (show.outcome == O::Never) return;
    if (show.outcome == O::Fail) {
        mReady.erase(unit);
        FireDisplayFailed(format, unit, AdError{"DISPLAY_FAILED", "scripted display failure"});
        return;
    }
    mReady.erase(unit);
    AdInfo info{unit, show.network, show.revenue};
    Post([format, unit, info](const AdMediationListener& l) {
        if (l.displayed) l.displayed(format, unit, info);
        if (l.revenuePaid) l.revenuePaid(format, unit, info);
    });
    if (show.outcome == O::Displayed) return;
    const bool reward = show.outcome == O::Watched;
    const double hiddenAt = show.watchSeconds;
    // The reward's time is counted from the hidden event. With watchSeconds 5 and rewardOffset
    // 0.5, hidden is due at 5 and the reward at 5.5; with the defaults the reward is due at -0.01,
    // ahead of hidden at 0.
    const double rewardAt = hiddenAt + show.rewardOffset;
    auto hidden = [format, unit](const AdMediationListener& l) {
        if (l.hidden) l.hidden(format, unit);
    };
    auto rewarded = [unit](const AdMediationListener& l) {
        if (l.rewardReceived) l.rewardReceived(unit);
    };
    // The event with the earlier time is posted first, and on a tie the reward goes before hidden.
    // A closed ad takes the else branch and posts hidden alone.
    if (reward && rewardAt <= hiddenAt) {
        Post(rewarded, rewardAt);
        Post(hidden, hiddenAt);
    } else {
        Post(hidden, hiddenAt);
        if (reward) Post(rewarded, rewardAt);
    }
}

void ScriptedAdService::SetBannerWidth(const std::string& unit, float width) {
    // Rounded down to a whole number so that tests compare plain text: 320.7 is recorded as "320".
    Record("banner.width", AdFormat::Banner, unit, std::to_string(static_cast<int>(std::floor(width))));
}

void ScriptedAdService::CreateBanner(const std::string& unit, AdBannerPosition position) {
    Record("banner.create", AdFormat::Banner, unit, std::to_string(static_cast<int>(position)));
    // The banner uses the same load script as Load, but through AnswerLoad, so no "load" call is
    // recorded for it.
    AnswerLoad(AdFormat::Banner, unit);
}

void ScriptedAdService::ShowBanner(const std::string& unit) { Record("banner.show", AdFormat::Banner, unit); }
void ScriptedAdService::HideBanner(const std::string& unit) { Record("banner.hide", AdFormat::Banner, unit); }

void ScriptedAdService::UpdateBannerPosition(const std::string& unit, AdBannerPosition position) {
    Record("banner.position", AdFormat::Banner, unit, std::to_string(static_cast<int>(position)));
}

void ScriptedAdService::UpdateBannerPosition(const std::string& unit, float x, float y) {
    Record("banner.move", AdFormat::Banner, unit,
           std::to_string(static_cast<int>(std::floor(x))) + "," + std::to_string(static_cast<int>(std::floor(y))));
}

// The limit itself belongs to the smaller size: a width of 720 gives 50, anything wider gives 90.
float ScriptedAdService::AdaptiveBannerHeight(float width) const { return width > 720.0f ? 90.0f : 50.0f; }

} // namespace engine
