/*
 * Answers HTTP requests from a script. Send and SendBlocking share Respond, which records the
 * request, picks the answer and writes any download file.
 */
#include "engine/platform/ScriptedHttpClient.h"

#include "engine/platform/AtomicFile.h"

namespace engine {

void ScriptedHttpClient::Answer(const std::string& url, HttpResponse response) { mByUrl[url] = std::move(response); }

void ScriptedHttpClient::AnswerNext(HttpResponse response) { mQueue.push_back(std::move(response)); }

HttpResponse ScriptedHttpClient::Respond(const HttpRequest& request) {
    mRequests.push_back(request);
    HttpResponse r;
    if (auto it = mByUrl.find(request.url); it != mByUrl.end()) {
        // Copied, so the same url can be answered again, while a queued answer is moved out and
        // used once.
        r = it->second;
    } else if (!mQueue.empty()) {
        r = std::move(mQueue.front());
        mQueue.pop_front();
    } else {
        r.error = "no scripted answer for " + request.url;
    }
    // For a download the body goes to the file and is then cleared, also on failure; filePath is
    // set only when the write succeeded.
    if (!request.downloadPath.empty()) {
        if (r.IsSuccess()) {
            std::string error;
            if (AtomicFile::Write(request.downloadPath, r.body, &error)) r.filePath = request.downloadPath;
            else r.error = error;
        }
        r.body.clear();
    }
    return r;
}

HttpRequestHandle ScriptedHttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto state = std::make_shared<HttpRequestState>();
    // Respond runs inside Send, so the request is recorded and the file written before Send
    // returns.
    Deliver(state, std::move(onDone), Respond(request));
    return HttpRequestHandle(state);
}

HttpResponse ScriptedHttpClient::SendBlocking(const HttpRequest& request) { return Respond(request); }

} // namespace engine
