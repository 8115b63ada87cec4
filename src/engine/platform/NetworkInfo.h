#pragma once
// The machine's local IPv4 addresses as dotted text, in interface order: every interface that is up, loopback
// left out, each address once. Never throws: a failure gives an empty list.
#include <functional>
#include <string>
#include <vector>

struct ifaddrs;

namespace engine {

class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;
    virtual std::vector<std::string> LocalIPv4Addresses() const noexcept = 0;
};

class DesktopNetworkInfo : public NetworkInfo {
public:
    using GetFn = std::function<int(ifaddrs**)>;
    using FreeFn = std::function<void(ifaddrs*)>;
    // Tests pass their own interface list.
    DesktopNetworkInfo(GetFn get = nullptr, FreeFn release = nullptr);
    std::vector<std::string> LocalIPv4Addresses() const noexcept override;

private:
    GetFn mGet;
    FreeFn mFree;
};

class ScriptedNetworkInfo : public NetworkInfo {
public:
    explicit ScriptedNetworkInfo(std::vector<std::string> addresses = {}) : mAddresses(std::move(addresses)) {}
    std::vector<std::string> LocalIPv4Addresses() const noexcept override { return mAddresses; }
    void SetAddresses(std::vector<std::string> addresses) { mAddresses = std::move(addresses); }

private:
    std::vector<std::string> mAddresses;
};

} // namespace engine
