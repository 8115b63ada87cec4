#pragma once
// Whether the network can be reached. The desktop answers online unless the settings say "offline"; the test
// double answers what it is told.
#include <memory>

namespace engine {

class Settings;

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const = 0;
};

class SettingsReachability : public Reachability {
public:
    explicit SettingsReachability(std::shared_ptr<const Settings> settings) : mSettings(std::move(settings)) {}
    bool IsReachable() const override;

private:
    std::shared_ptr<const Settings> mSettings;
};

class ScriptedReachability : public Reachability {
public:
    explicit ScriptedReachability(bool reachable = true) : mReachable(reachable) {}
    bool IsReachable() const override { return mReachable; }
    void SetReachable(bool reachable) { mReachable = reachable; }

private:
    bool mReachable;
};

} // namespace engine
