#pragma once
// Which addresses HTTP may reach: the origins (scheme, host, port) of the addresses that settings name under
// "endpoints", nothing else; and none at all while the settings say "offline". An optional proxy comes from
// "http.proxy"; the environment's proxy variables are not used.
#include <string>
#include <vector>

namespace engine {

class Settings;

class HttpPolicy {
public:
    // Refuses everything until addresses are allowed.
    HttpPolicy() = default;
    static HttpPolicy FromSettings(const Settings& settings);

    // Allows the origin of this address ("http://127.0.0.1:8080/x" allows any path on http://127.0.0.1:8080).
    void AllowAddress(const std::string& url);
    void SetOffline(bool offline) { mOffline = offline; }
    bool Offline() const { return mOffline; }
    void SetProxy(std::string proxy) { mProxy = std::move(proxy); }
    const std::string& Proxy() const { return mProxy; }

    bool Allows(const std::string& url, std::string* why = nullptr) const;

    // "http://host:80" for an http or https address (host in lower case, default ports filled in), else "".
    static std::string OriginOf(const std::string& url);

private:
    std::vector<std::string> mOrigins;
    bool mOffline = false;
    std::string mProxy;
};

} // namespace engine
