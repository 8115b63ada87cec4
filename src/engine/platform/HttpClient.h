#pragma once
// HTTP for the game's services: GET text, POST JSON, download to a file. Requests run off the main thread;
// every completion is delivered on the main thread through the main-thread queue (so during Engine::Tick),
// never inside the call that started it. A time-out is always set. Only addresses that a setting names are
// reached (HttpPolicy.h); anything else fails at once with an error and sends nothing.
//
// CurlHttpClient is the desktop client (libcurl); ScriptedHttpClient is the test double.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds for the whole transfer; <= 0 means the default, and it is capped at kMaxTimeoutSeconds.
    double timeoutSeconds = 0.0;
    // When set, the answer's body goes to this file. It is written as "<path>.part" and renamed when the
    // answer is complete and successful; on any failure the partial file is removed and an older file at
    // `path` is left alone.
    std::string downloadPath;
    // Redirects are followed (at most 5) only to addresses the policy allows.
    bool followRedirects = true;
};

struct HttpResponse {
    int status = 0;          // the HTTP status, 0 when no answer came
    std::string body;        // empty for downloads
    std::string contentType;
    std::string error;       // why no usable answer came (refused, offline, time-out, transport); "" otherwise
    bool timedOut = false;
    std::string filePath;    // downloads: the finished file
    bool IsSuccess() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequestState {
    std::atomic<bool> canceled{false};
    std::atomic<bool> done{false};
};

// Follows one request: Cancel stops it and its callback never runs.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<HttpRequestState> state) : mState(std::move(state)) {}
    void Cancel() const {
        if (mState) mState->canceled = true;
    }
    // True once the callback ran or the request was canceled.
    bool IsDone() const { return mState && (mState->done || mState->canceled); }
    bool IsValid() const { return mState != nullptr; }

private:
    std::shared_ptr<HttpRequestState> mState;
};

class HttpClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    static constexpr double kMaxTimeoutSeconds = 3600.0;

    virtual ~HttpClient() = default;

    virtual HttpRequestHandle Send(HttpRequest request, HttpCallback onDone) = 0;
    // Waits for the answer on the calling thread (content tools only; the game never blocks its frame).
    virtual HttpResponse SendBlocking(const HttpRequest& request) = 0;

    HttpRequestHandle Get(const std::string& url, HttpCallback onDone, double timeoutSeconds = 0.0);
    // POST of a JSON body with "Content-Type: application/json".
    HttpRequestHandle PostJson(const std::string& url, const Json& body, HttpCallback onDone, double timeoutSeconds = 0.0);
    HttpRequestHandle Download(const std::string& url, const std::string& path, HttpCallback onDone,
                               double timeoutSeconds = 0.0);

    // The time-out a request really gets.
    static double EffectiveTimeout(double requested);

protected:
    // Queues the completion for the main thread (skipped when the request was canceled).
    static void Deliver(const std::shared_ptr<HttpRequestState>& state, HttpCallback onDone, HttpResponse response);
};

} // namespace engine
