/*
 * Walks the system's interface list and collects the distinct IPv4 addresses as text. The
 * functions that get and release the list can be replaced through the constructor.
 */
#include "engine/platform/NetworkInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace engine {

DesktopNetworkInfo::DesktopNetworkInfo(GetFn get, FreeFn release)
    : mGet(get ? std::move(get) : GetFn([](ifaddrs** out) { return ::getifaddrs(out); })),
      mFree(release ? std::move(release) : FreeFn([](ifaddrs* list) { ::freeifaddrs(list); })) {}

std::vector<std::string> DesktopNetworkInfo::LocalIPv4Addresses() const noexcept {
    std::vector<std::string> out;
    try {
        ifaddrs* list = nullptr;
        if (mGet(&list) != 0) return out;
        for (ifaddrs* it = list; it; it = it->ifa_next) {
            // An interface may have no address at all, so the null test must come before the
            // family is read.
            if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
            if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
            std::string address(text);
            // A linear search keeps interface order while dropping repeats.
            if (std::find(out.begin(), out.end(), address) == out.end()) out.push_back(std::move(address));
        }
        if (list) mFree(list);
    } catch (...) {
        // A partly filled list is dropped, so an exception gives the caller no addresses, not
        // some.
        out.clear();
    }
    return out;
}

} // namespace engine
