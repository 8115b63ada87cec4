#pragma once
// Whether the network can be reached. The desktop answers online through the local-area network unless the
// settings say "offline"; the test double answers what it is told.
#include <memory>

namespace engine {

class Settings;

// How the network is reached: media downloads wait for a local-area network (Wi-Fi), never the carrier's.
enum class eNetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual eNetworkReachability GetReachability() const = 0;
    bool IsReachable() const { return GetReachability() != eNetworkReachability::NotReachable; }
    bool IsOnLocalAreaNetwork() const { return GetReachability() == eNetworkReachability::ReachableViaLocalAreaNetwork; }
};

class SettingsReachability : public Reachability {
public:
    explicit SettingsReachability(std::shared_ptr<const Settings> settings) : mSettings(std::move(settings)) {}
    eNetworkReachability GetReachability() const override;

private:
    std::shared_ptr<const Settings> mSettings;
};

class ScriptedReachability : public Reachability {
public:
    explicit ScriptedReachability(eNetworkReachability state = eNetworkReachability::ReachableViaLocalAreaNetwork)
        : mState(state) {}
    eNetworkReachability GetReachability() const override { return mState; }
    void SetReachability(eNetworkReachability state) { mState = state; }
    void SetReachable(bool reachable) {
        mState = reachable ? eNetworkReachability::ReachableViaLocalAreaNetwork : eNetworkReachability::NotReachable;
    }

private:
    eNetworkReachability mState;
};

} // namespace engine
