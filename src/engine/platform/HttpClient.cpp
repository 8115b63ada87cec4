/*
 * Builds an HttpRequest for each convenience call and passes it to the virtual Send, which the
 * concrete client supplies. Clients also get two shared helpers, one that settles the time-out and
 * one that carries a completion to the main thread.
 */
#include "engine/platform/HttpClient.h"

#include <cmath>

#include "engine/core/MainThreadDispatcher.h"

namespace engine {

HttpRequestHandle HttpClient::Get(const std::string& url, HttpCallback onDone, double timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(onDone));
}

HttpRequestHandle HttpClient::PostJson(const std::string& url, const Json& body, HttpCallback onDone, double timeoutSeconds) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = DumpJson(body);
    r.headers.emplace_back("Content-Type", "application/json");
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(onDone));
}

HttpRequestHandle HttpClient::Download(const std::string& url, const std::string& path, HttpCallback onDone,
                                       double timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.downloadPath = path;
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(onDone));
}

double HttpClient::EffectiveTimeout(double requested) {
    // The negated comparison also catches NaN. Infinity gives the 30 second default too, while
    // 5000 is cut to 3600.
    if (!(requested > 0.0) || !std::isfinite(requested)) return kDefaultTimeoutSeconds;
    return requested > kMaxTimeoutSeconds ? kMaxTimeoutSeconds : requested;
}

void HttpClient::Deliver(const std::shared_ptr<HttpRequestState>& state, HttpCallback onDone, HttpResponse response) {
    MainThreadDispatcher::Enqueue([state, onDone = std::move(onDone), response = std::move(response)] {
        // Checked when the queued task runs, so a Cancel made after the answer was queued still
        // suppresses the callback.
        if (state->canceled) return;
        state->done = true;
        if (onDone) onDone(response);
    });
}

} // namespace engine
