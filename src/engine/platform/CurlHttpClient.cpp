/*
 * Carries HTTP requests over libcurl, either queued for a worker thread or run on the caller's own
 * thread. Both ways share one cycle: Prepare builds an easy handle for the current url, curl runs
 * it, and Complete either fills in the answer or asks for another round after a redirect. Send
 * passes the Transfer to the worker through mIncoming under mMutex, and the worker owns it until
 * the answer goes to Deliver. SendBlocking keeps its Transfer on the stack and does not use the
 * multi handle. Each request copies the policy when it is sent, so SetPolicy affects later
 * requests only.
 */
#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Redirects one request may take: the count runs from 0 to 5, so a sixth redirect ends in an
// error.
constexpr int kMaxRedirects = 5;
// 64 MiB (67,108,864 bytes) for answers kept in memory; downloads go straight to a file and are
// not held to it.
constexpr size_t kMaxTextBody = 64u * 1024u * 1024u;
constexpr long kMaxConnectMillis = 10000;

void GlobalInit() {
    static std::once_flag once;
    // libcurl wants its global setup before other calls. Clients may be constructed on several
    // threads, and call_once makes the late ones wait until the setup is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// %g drops trailing zeros: 30.0 gives "30" and 2.5 gives "2.5".
std::string FormatSeconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}
} // namespace

// One request from start to answer, across redirects.
struct CurlHttpClient::Transfer {
    HttpRequest request;
    HttpPolicy policy;
    std::shared_ptr<HttpRequestState> state = std::make_shared<HttpRequestState>();
    HttpCallback callback;

    std::string url;
    int redirects = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    FILE* file = nullptr;
    std::string partPath;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        Release();
        CloseFile(false);
    }

    void Release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        // Freed after the easy handle, which points at this list instead of copying it.
        if (headers) curl_slist_free_all(headers);
        headers = nullptr;
    }

    void CloseFile(bool keep) {
        if (file) std::fclose(file);
        file = nullptr;
        // Removal comes after the close and reports into ec, so a file already gone does not
        // throw. Clearing partPath afterwards makes a second call, such as the destructor's, do
        // nothing.
        if (!keep && !partPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(partPath, ec);
        }
        if (!keep) partPath.clear();
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Returning 0 for a non-empty block makes libcurl abort with a write error, so a short
        // write ends the transfer.
        if (t->file) return std::fwrite(data, 1, n, t->file) == n ? n : 0;
        if (t->body.size() + n > kMaxTextBody) {
            // The abort reaches Complete as a plain write error; this flag is how it tells an
            // oversized answer from other failures.
            t->tooLarge = true;
            return 0;
        }
        t->body.append(data, n);
        return n;
    }

    // Makes a fresh easy handle for the current url; false and *error when that cannot be done.
    bool Prepare(std::string& error) {
        Release();
        body.clear();
        tooLarge = false;
        errorText[0] = '\0';
        if (!request.downloadPath.empty()) {
            // Bytes collect under the ".part" name and move to downloadPath only in Complete, so
            // an unfinished download does not appear under the final name.
            if (partPath.empty()) partPath = request.downloadPath + ".part";
            if (file) std::fclose(file);
            file = std::fopen(partPath.c_str(), "wb"); // a redirect starts the file again
            if (!file) {
                error = "cannot write " + partPath;
                return false;
            }
        }
        easy = curl_easy_init();
        if (!easy) {
            error = "cannot start a transfer";
            return false;
        }
        // Set on each new handle, so every hop of a redirect chain gets the full time. An
        // effective 2.5 s gives 2500 ms for both limits; 30 s gives 30000 ms in total but 10000 ms
        // to connect.
        const long timeoutMs = static_cast<long>(HttpClient::EffectiveTimeout(request.timeoutSeconds) * 1000.0);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // redirects are checked against the policy here
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs < kMaxConnectMillis ? timeoutMs : kMaxConnectMillis);
        curl_easy_setopt(easy, CURLOPT_PROXY, policy.Proxy().c_str()); // "" also ignores proxy variables
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
        // curl keeps this address and that of errorText, so a prepared Transfer must stay where it
        // is. The worker moves only the unique_ptr that owns it.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // libcurl does not copy these bytes: request.body must stay unchanged until the handle
            // is released.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        } else if (request.method == "HEAD") {
            // Without this, curl would wait for a body that a HEAD answer does not carry.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            if (!request.body.empty()) {
                // POSTFIELDS alone would turn the request into a POST; the custom verb set above
                // still goes out, for example PUT with a body.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            }
        }
        return true;
    }

    // After curl finished with the easy handle: true when a redirect was taken and the transfer must run again.
    bool Complete(CURLcode code, HttpResponse& out) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        out.status = static_cast<int>(status);
        if (char* type = nullptr; curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            out.contentType = type;
        if (code == CURLE_OK && request.followRedirects && IsRedirect(status)) {
            char* location = nullptr;
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            // A redirect status without a target falls through and is handed back as an ordinary
            // answer.
            if (location && *location) {
                std::string why;
                if (redirects >= kMaxRedirects) {
                    out.error = "too many redirects";
                } else if (!policy.Allows(location, &why)) {
                    out.error = "redirected to an address that is not allowed (" + why + ")";
                } else {
                    // The string belongs to the easy handle, so it is copied here before the next
                    // Prepare frees that handle.
                    url = location;
                    ++redirects;
                    // A 303 continues as GET, and so does a POST answered with 301 or 302; the
                    // body is dropped. With 307 and 308 the method and body are sent again
                    // unchanged.
                    if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
                        request.method = "GET";
                        request.body.clear();
                    }
                    return true;
                }
            }
        }
        if (out.error.empty() && code != CURLE_OK) {
            if (code == CURLE_OPERATION_TIMEDOUT) {
                out.timedOut = true;
                out.error = "timed out after " + FormatSeconds(HttpClient::EffectiveTimeout(request.timeoutSeconds)) + " s";
            } else if (tooLarge) {
                out.error = "the answer is too large";
            } else {
                out.error = errorText[0] ? errorText : curl_easy_strerror(code);
            }
        }
        if (!request.downloadPath.empty()) {
            bool keep = out.IsSuccess();
            // stdio may still hold the last bytes, so a write failure can first show here; it must
            // be caught before the file gets its final name.
            if (keep && file && std::fflush(file) != 0) {
                out.error = "cannot write " + partPath;
                keep = false;
            }
            if (keep) {
                std::fclose(file);
                file = nullptr;
                std::error_code ec;
                std::filesystem::rename(partPath, request.downloadPath, ec);
                if (ec) {
                    out.error = "cannot finish " + request.downloadPath + ": " + ec.message();
                    keep = false;
                } else {
                    // With the path forgotten, the destructor has nothing left to remove.
                    partPath.clear();
                    out.filePath = request.downloadPath;
                }
            }
            if (!keep) CloseFile(false);
        } else {
            out.body = std::move(body);
        }
        return false;
    }
};

CurlHttpClient::CurlHttpClient(HttpPolicy policy) : mPolicy(std::move(policy)) {
    GlobalInit();
    mMulti = curl_multi_init();
    // Started last, because Run uses mMulti at once.
    mWorker = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(mMulti));
    // The worker must be gone before the multi handle is cleaned up, as Run uses it until it
    // returns. The wakeup above cuts its poll short.
    if (mWorker.joinable()) mWorker.join();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

void CurlHttpClient::SetPolicy(HttpPolicy policy) {
    std::lock_guard lock(mMutex);
    mPolicy = std::move(policy);
}

HttpPolicy CurlHttpClient::Policy() const {
    std::lock_guard lock(mMutex);
    return mPolicy;
}

HttpRequestHandle CurlHttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto t = std::make_unique<Transfer>();
    t->policy = Policy();
    t->request = std::move(request);
    t->url = t->request.url;
    t->callback = std::move(onDone);
    // Taken before t moves into the queue, since t is empty after that.
    HttpRequestHandle handle(t->state);
    std::string why;
    if (!t->policy.Allows(t->url, &why)) {
        HttpResponse refused;
        refused.error = "request refused: " + why;
        Log::Warning("http: ", refused.error);
        // A refusal takes the same route as a real answer, so the callback is not called directly
        // from Send.
        Deliver(t->state, std::move(t->callback), std::move(refused));
        return handle;
    }
    {
        std::lock_guard lock(mMutex);
        mIncoming.push_back(std::move(t));
    }
    curl_multi_wakeup(static_cast<CURLM*>(mMulti));
    return handle;
}

HttpResponse CurlHttpClient::SendBlocking(const HttpRequest& request) {
    Transfer t;
    t.policy = Policy();
    t.request = request;
    t.url = request.url;
    HttpResponse out;
    std::string why;
    if (!t.policy.Allows(t.url, &why)) {
        out.error = "request refused: " + why;
        return out;
    }
    while (true) {
        std::string error;
        if (!t.Prepare(error)) {
            out.error = error;
            t.CloseFile(false);
            return out;
        }
        CURLcode code = curl_easy_perform(t.easy);
        // Each round starts from an empty answer, so the status and content type of a redirect do
        // not leak into the final one.
        out = HttpResponse();
        if (!t.Complete(code, out)) return out;
    }
}

void CurlHttpClient::Run() {
    auto* multi = static_cast<CURLM*>(mMulti);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    auto start = [&](std::unique_ptr<Transfer> t) {
        std::string error;
        if (!t->Prepare(error)) {
            HttpResponse failed;
            failed.error = error;
            t->CloseFile(false);
            Deliver(t->state, std::move(t->callback), std::move(failed));
            return;
        }
        CURL* easy = t->easy;
        curl_multi_add_handle(multi, easy);
        active[easy] = std::move(t);
    };

    while (true) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(mMutex);
            if (mStop) break;
            // Swapping empties the queue in one step, so Send is not blocked while the transfers
            // are prepared.
            incoming.swap(mIncoming);
        }
        for (auto& t : incoming) start(std::move(t));

        for (auto it = active.begin(); it != active.end();) {
            if (it->second->state->canceled) {
                // The handle has to leave the multi before erase destroys the Transfer and cleans
                // it up. No answer is delivered here.
                curl_multi_remove_handle(multi, it->first);
                it = active.erase(it); // the transfer's destructor removes a partial download
            } else {
                ++it;
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message is no longer valid once its handle is removed from the multi, so both
            // values are copied first.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto found = active.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (found == active.end()) continue;
            std::unique_ptr<Transfer> t = std::move(found->second);
            active.erase(found);
            HttpResponse response;
            if (t->Complete(code, response)) {
                // Prepare cleans up the old easy handle and makes a new one, so the transfer
                // returns to the map under a new key.
                start(std::move(t)); // redirected
                continue;
            }
            t->Release();
            Deliver(t->state, std::move(t->callback), std::move(response));
        }
        // Wakes for network activity, new requests, or every 100 ms to notice cancellations.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }

    // Same order as for a cancellation: detach every handle first, then let clear destroy the
    // transfers.
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
}

} // namespace engine
