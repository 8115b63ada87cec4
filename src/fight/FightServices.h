#pragma once
// What the fight needs of the folders above it, as seams those folders fill:
// - the game manager (boot) owns the run-wide battle flags (`isInBattle`, `currentMap`, the two battle
//   avatars) and the haptic `Vibration`; the fight reads and writes them through IFightGameManager;
// - the hub (editor) owns the outline highlight on its hero model, which the parts rig drives through
//   IHighlightEffect.
// Boot installs its game manager when the program starts; the hub installs its highlight while it lives.
// Until something is installed (fight tests) the defaults answer: flags kept here, no haptic, no highlight.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/ConfigMap.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
} // namespace engine

class IFightGameManager {
public:
    virtual ~IFightGameManager() = default;

    // A battle is built (set by the battle loader, cleared when it is unloaded).
    virtual bool isInBattle() const = 0;
    virtual void SetIsInBattle(bool value) = 0;
    // The map chosen for the battle.
    virtual std::shared_ptr<const ConfigMapItem> currentMap() const = 0;
    virtual void SetCurrentMap(std::shared_ptr<const ConfigMapItem> map) = 0;
    // The two fighters' battle avatars (player, opponent); clearing them frees their textures.
    virtual const SpriteRef& InGameAvatar1() const = 0;
    virtual void SetInGameAvatar1(SpriteRef avatar) = 0;
    virtual const SpriteRef& InGameAvatar2() const = 0;
    virtual void SetInGameAvatar2(SpriteRef avatar) = 0;
    // One light haptic pulse when the setting is on.
    virtual void Vibration() = 0;
    // Shows the menus' light again (the battle is being unloaded); nothing when there is none.
    virtual void ShowUILight() {}
};

// The hub's outline highlight: a target object, the renderers to outline (none: the target's own), on or off.
class IHighlightEffect {
public:
    virtual ~IHighlightEffect() = default;
    virtual void SetTarget(engine::GameObject* target, const std::vector<engine::SkinnedMeshRenderer*>& renderers) = 0;
    virtual void SetTarget(engine::GameObject* target) = 0;
    virtual void SetOn(bool on) = 0;
};

// What the fight asks of the rewards side: the boosters chosen for this battle (0 health, 1 damage, 2 energy,
// 3 opponent health; the daily-reward manager keeps them) and the rewarded ad for the ultimate by ad. Boot
// installs the game's; until then no booster is on and no ad can be shown (the miss callback runs).
class IFightRewards {
public:
    virtual ~IFightRewards() = default;
    virtual bool GetStatusBooster(int index) const = 0;
    // success runs when the ad was watched to the end; miss when none was shown or it was cut short.
    virtual void ShowRewardAds(const std::string& place, const std::string& reason, std::function<void()> success,
                               std::function<void()> miss) = 0;
};

class FightServices {
public:
    // The installed game manager, or the in-memory default.
    static IFightGameManager& GameManager();
    // Boot installs its game manager once at start; null goes back to the default.
    static void SetGameManager(std::shared_ptr<IFightGameManager> manager);

    // The hub's highlight while a hub lives, or null. The hub keeps the object; this holds it weakly.
    static std::shared_ptr<IHighlightEffect> HighlightEffect();
    static void SetHighlightEffect(std::weak_ptr<IHighlightEffect> highlight);

    // The installed rewards side, or the default (no boosters, no ads).
    static IFightRewards& Rewards();
    static void SetRewards(std::shared_ptr<IFightRewards> rewards);

    // Forgets the default flags and the highlight (tests). An installed game manager stays installed: it
    // was put there for the whole program.
    static void ResetForTests();
};
