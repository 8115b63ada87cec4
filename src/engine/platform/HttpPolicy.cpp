/*
 * Reduces addresses to a normalized origin string and permits a request only when its origin
 * equals one on the list. FromSettings fills that list along with the offline switch and proxy,
 * and both AllowAddress and Allows go through OriginOf, so the two sides are compared in the same
 * form.
 */
#include "engine/platform/HttpPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/platform/Settings.h"

namespace engine {

namespace {
// Copies one part into a std::string and frees curl's buffer. An error or an absent part gives an
// empty string.
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(u, part, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}
} // namespace

std::string HttpPolicy::OriginOf(const std::string& url) {
    // curl's own parser, so the origin checked is the one curl would connect to.
    CURLU* u = curl_url();
    if (!u) return {};
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        std::string scheme = Part(u, CURLUPART_SCHEME);
        std::string host = Part(u, CURLUPART_HOST);
        // The flag makes curl supply the scheme's port when none is written, so an https address
        // without a port equals one that says 443.
        std::string port = Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
        if ((scheme == "http" || scheme == "https") && !host.empty() && !port.empty())
            origin = scheme + "://" + host + ":" + port;
    }
    curl_url_cleanup(u);
    return origin;
}

HttpPolicy HttpPolicy::FromSettings(const Settings& settings) {
    HttpPolicy p;
    for (const auto& address : settings.Endpoints()) p.AllowAddress(address);
    p.SetOffline(settings.Offline());
    p.SetProxy(settings.GetString("http.proxy"));
    return p;
}

void HttpPolicy::AllowAddress(const std::string& url) {
    std::string origin = OriginOf(url);
    // An address without a usable origin is dropped silently, and a repeated origin is stored
    // once.
    if (!origin.empty() && std::find(mOrigins.begin(), mOrigins.end(), origin) == mOrigins.end()) mOrigins.push_back(origin);
}

bool HttpPolicy::Allows(const std::string& url, std::string* why) const {
    if (mOffline) {
        if (why) *why = "offline: the settings turn the network off";
        return false;
    }
    std::string origin = OriginOf(url);
    if (origin.empty()) {
        if (why) *why = "not an http or https address";
        return false;
    }
    // The whole origin must match, so another port or scheme on an allowed host is refused.
    if (std::find(mOrigins.begin(), mOrigins.end(), origin) == mOrigins.end()) {
        if (why) *why = "no setting names " + origin;
        return false;
    }
    return true;
}

} // namespace engine
