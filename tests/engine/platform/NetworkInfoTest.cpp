/*
 * Checks that DesktopNetworkInfo lists the usable IPv4 addresses of a machine and turns failures
 * into an empty list. One test runs against the real interfaces and can only check the form of the
 * results; the other injects its own get and free functions, so the filtering can be checked
 * exactly.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

#include "engine/platform/NetworkInfo.h"

using namespace engine;

namespace {

bool IsDottedQuad(const std::string& s) {
    in_addr a{};
    // inet_pton returns 1 only for a complete, valid address.
    return inet_pton(AF_INET, s.c_str(), &a) == 1;
}

TEST(NetworkInfoTest, TheMachinesAddressesNeverThrow) {
    DesktopNetworkInfo info;
    std::vector<std::string> addresses;
    EXPECT_NO_THROW(addresses = info.LocalIPv4Addresses());
    // A machine without a network gives an empty list, which passes too.
    for (const auto& a : addresses) {
        EXPECT_TRUE(IsDottedQuad(a)) << a;
        EXPECT_NE(a.rfind("127.", 0), 0u) << "loopback is left out";
    }
}

TEST(NetworkInfoTest, FiltersInterfacesAndSurvivesFailures) {
    // A hand-made interface list: up IPv4, loopback, a down one, IPv6, one without address, a duplicate.
    struct Entry {
        const char* address;
        unsigned flags;
        // The value -1 matches neither branch below and leaves ifa_addr null, as getifaddrs may do
        // for an interface without an address.
        int family;
    } entries[] = {
        {"192.168.1.20", IFF_UP, AF_INET}, {"127.0.0.1", IFF_UP | IFF_LOOPBACK, AF_INET}, {"10.0.0.9", 0, AF_INET},
        {nullptr, IFF_UP, AF_INET6},       {nullptr, IFF_UP, -1},                         {"10.8.0.2", IFF_UP, AF_INET},
        {"192.168.1.20", IFF_UP, AF_INET},
    };
    constexpr size_t n = sizeof entries / sizeof entries[0];
    ifaddrs nodes[n]{};
    sockaddr_in v4[n]{};
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    for (size_t i = 0; i < n; ++i) {
        nodes[i].ifa_next = i + 1 < n ? &nodes[i + 1] : nullptr;
        nodes[i].ifa_flags = entries[i].flags;
        if (entries[i].family == AF_INET) {
            v4[i].sin_family = AF_INET;
            inet_pton(AF_INET, entries[i].address, &v4[i].sin_addr);
            nodes[i].ifa_addr = reinterpret_cast<sockaddr*>(&v4[i]);
        } else if (entries[i].family == AF_INET6) {
            nodes[i].ifa_addr = reinterpret_cast<sockaddr*>(&v6);
        }
    }
    bool freed = false;
    // The list lives on this stack, so the release function only notes that it was called and
    // frees nothing.
    DesktopNetworkInfo fake([&](ifaddrs** out) { *out = &nodes[0]; return 0; }, [&](ifaddrs*) { freed = true; });
    EXPECT_EQ(fake.LocalIPv4Addresses(), (std::vector<std::string>{"192.168.1.20", "10.8.0.2"}));
    EXPECT_TRUE(freed);

    DesktopNetworkInfo failing([](ifaddrs**) { return -1; }, [](ifaddrs*) {});
    EXPECT_TRUE(failing.LocalIPv4Addresses().empty());
    DesktopNetworkInfo throwing([](ifaddrs**) -> int { throw std::runtime_error("boom"); }, [](ifaddrs*) {});
    EXPECT_TRUE(throwing.LocalIPv4Addresses().empty());

    ScriptedNetworkInfo scripted({"10.0.0.1"});
    EXPECT_EQ(scripted.LocalIPv4Addresses(), (std::vector<std::string>{"10.0.0.1"}));
}

} // namespace
