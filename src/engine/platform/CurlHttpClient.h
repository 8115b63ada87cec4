#pragma once
// The desktop HTTP client on libcurl: one worker thread drives every transfer (a curl multi handle); answers
// come back through the main-thread queue. Only http and https, no environment proxies, no redirects beyond
// what the policy allows. Destroying the client stops its transfers (their callbacks never run; partial
// downloads are removed).
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpPolicy.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpPolicy policy);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestHandle Send(HttpRequest request, HttpCallback onDone) override;
    HttpResponse SendBlocking(const HttpRequest& request) override;

    void SetPolicy(HttpPolicy policy);
    HttpPolicy Policy() const;

    struct Transfer;

private:
    void Run();

    mutable std::mutex mMutex;
    HttpPolicy mPolicy;
    std::vector<std::unique_ptr<Transfer>> mIncoming;
    bool mStop = false;
    void* mMulti = nullptr; // CURLM*
    std::thread mWorker;
};

} // namespace engine
