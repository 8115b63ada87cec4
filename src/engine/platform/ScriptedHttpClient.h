#pragma once
// The HTTP test double: records every request and answers from a script. Answers are delivered like the real
// client's: through the main-thread queue at the next frame. A download that succeeds writes the scripted
// body to the file; an unanswered request fails with "no scripted answer".
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class ScriptedHttpClient : public HttpClient {
public:
    // Every request to exactly this url gets this answer (until replaced).
    void Answer(const std::string& url, HttpResponse response);
    // The next request without a url answer gets this one (first in, first out).
    void AnswerNext(HttpResponse response);

    HttpRequestHandle Send(HttpRequest request, HttpCallback onDone) override;
    HttpResponse SendBlocking(const HttpRequest& request) override;

    const std::vector<HttpRequest>& Requests() const { return mRequests; }

private:
    HttpResponse Respond(const HttpRequest& request);

    std::map<std::string, HttpResponse> mByUrl;
    std::deque<HttpResponse> mQueue;
    std::vector<HttpRequest> mRequests;
};

} // namespace engine
