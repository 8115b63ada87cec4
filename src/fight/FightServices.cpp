/*
 * Gives the fight its game manager, rewards and highlight effect through replaceable slots. Game
 * manager and rewards fall back to built-in defaults, so callers get a usable reference even when
 * nothing was installed; the highlight has no default and may be null.
 */
#include "fight/FightServices.h"

#include "framework/ProcessState.h"

namespace {

// The flags the fight keeps itself when no game manager is installed.
class DefaultGameManager : public IFightGameManager {
public:
    bool isInBattle() const override { return mInBattle; }
    void SetIsInBattle(bool value) override { mInBattle = value; }
    std::shared_ptr<const ConfigMapItem> currentMap() const override { return mMap; }
    void SetCurrentMap(std::shared_ptr<const ConfigMapItem> map) override { mMap = std::move(map); }
    const SpriteRef& InGameAvatar1() const override { return mAvatar1; }
    void SetInGameAvatar1(SpriteRef avatar) override { mAvatar1 = std::move(avatar); }
    const SpriteRef& InGameAvatar2() const override { return mAvatar2; }
    void SetInGameAvatar2(SpriteRef avatar) override { mAvatar2 = std::move(avatar); }
    void Vibration() override {}

private:
    bool mInBattle = false;
    std::shared_ptr<const ConfigMapItem> mMap;
    SpriteRef mAvatar1;
    SpriteRef mAvatar2;
};

class DefaultRewards : public IFightRewards {
public:
    bool GetStatusBooster(int) const override { return false; }
    // Answers at once, before returning: no ad is shown, the reward callback is dropped and the
    // miss callback runs, so a caller is not left waiting.
    void ShowRewardAds(const std::string&, const std::string&, std::function<void()>, std::function<void()> miss) override {
        if (miss) miss();
    }
};

struct Seams {
    std::shared_ptr<IFightGameManager> installed;
    std::shared_ptr<IFightRewards> rewards;
    DefaultRewards noRewards;
    DefaultGameManager fallback;
    // Held weakly: this slot does not keep the effect alive, and HighlightEffect() gives null once
    // its owner lets go.
    std::weak_ptr<IHighlightEffect> highlight;
};

// Built on first use, so it does not depend on the start-up order of other statics.
Seams& FightServicesSlot() {
    static Seams seams;
    return seams;
}

} // namespace

KF_REGISTER_RESET(FightServices::ResetForTests)

IFightGameManager& FightServices::GameManager() {
    // Setting a null manager brings the fallback back, with the flags it last held. Do not keep
    // the returned reference across SetGameManager, which may release the manager behind it.
    Seams& s = FightServicesSlot();
    if (s.installed) return *s.installed;
    return s.fallback;
}

void FightServices::SetGameManager(std::shared_ptr<IFightGameManager> manager) { FightServicesSlot().installed = std::move(manager); }

IFightRewards& FightServices::Rewards() {
    Seams& s = FightServicesSlot();
    if (s.rewards) return *s.rewards;
    return s.noRewards;
}

void FightServices::SetRewards(std::shared_ptr<IFightRewards> rewards) { FightServicesSlot().rewards = std::move(rewards); }

std::shared_ptr<IHighlightEffect> FightServices::HighlightEffect() { return FightServicesSlot().highlight.lock(); }

void FightServices::SetHighlightEffect(std::weak_ptr<IHighlightEffect> highlight) {
    FightServicesSlot().highlight = std::move(highlight);
}

void FightServices::ResetForTests() {
    Seams& s = FightServicesSlot();
    // Assigned in place, so references to the fallback stay valid. An installed manager and
    // rewards are not touched here.
    s.fallback = DefaultGameManager();
    s.highlight.reset();
}
