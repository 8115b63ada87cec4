// Every request here goes to a cpp-httplib server on 127.0.0.1 at an ephemeral port; nothing else is reached.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Runs an httplib server on its own thread for as long as a test lives. The handlers run on the
// server's threads, so what they share with the test is either atomic or guarded by mMutex. Each
// route counts a hit before it replies, which lets a test prove that a refused request never got
// this far.
class LoopbackServer {
public:
    LoopbackServer() {
        mServer.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello", "text/plain");
        });
        // Joins the received content type and body with "|", so one string comparison checks both
        // the header and the payload.
        mServer.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        mServer.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        mServer.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::unique_lock lock(mMutex);
            // Parks the request until the destructor sets mReleased, or for 20 s at most. The
            // predicate covers spurious wake-ups and a release that came before the wait began.
            mWake.wait_for(lock, std::chrono::seconds(20), [this] { return mReleased; });
            res.set_content("late", "text/plain");
        });
        mServer.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(100000, 'k'), "application/octet-stream");
        });
        mServer.Get("/truncated", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // Promises 100000 bytes, sends 10 and hangs up.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, writes ten bytes and
                                         // returns true. The next call comes with offset 10 and
                                         // returns false, which makes httplib drop the connection
                                         // with 99990 bytes still owed.
                                         if (offset == 0) sink.write("0123456789", 10);
                                         return offset == 0;
                                     });
        });
        mServer.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_redirect("/text");
        });
        mServer.Get("/redirect-away", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // Points back at this same server under another host name, so a client that wrongly
            // followed it would show up as one more hit.
            res.set_redirect("http://localhost:" + std::to_string(port) + "/text");
        });
        // Binding on the constructing thread fixes the port before the constructor returns, so
        // Url() works at once while the accept loop is still starting on the other thread.
        port = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
    }
    // Releases parked /slow handlers before stopping. The listening thread ends only after its
    // workers have finished, so without the release join() could wait out the rest of the 20 s.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mMutex);
            mReleased = true;
        }
        mWake.notify_all();
        mServer.stop();
        mThread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;
    // Incremented on server threads and read by the test thread, hence atomic.
    std::atomic<int> hits{0};

private:
    httplib::Server mServer;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mReleased = false;
};

// What one callback saw, sampled while it ran. Into() keeps a reference to it, so it must outlive
// the request.
struct Completion {
    bool done = false;
    HttpResponse response;
    bool onMainThread = false;
    bool duringTick = false;
};

// Member order matters here: server comes first, so its port is known when the constructor body
// builds the policy, and destruction in reverse order takes the client down before the engine and
// the server.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        HttpPolicy policy;
        // Allowing the root covers the paths below it, such as /text. Another port or the name
        // localhost stays refused, as the refusal test shows.
        policy.AllowAddress(server.Url("/"));
        client = std::make_unique<CurlHttpClient>(policy);
    }

    // Takes the thread id now, on the test's thread, and compares it when the callback runs.
    // InFrame() is also read inside the callback, because once Tick() has returned it could no
    // longer tell whether the answer came during the frame.
    HttpCallback Into(Completion& c) {
        const auto mainThread = std::this_thread::get_id();
        return [&c, mainThread, this](const HttpResponse& r) {
            c.done = true;
            c.response = r;
            c.onMainThread = std::this_thread::get_id() == mainThread;
            c.duringTick = engine.InFrame();
        };
    }

    // Ticks the engine until the completions arrive (bounded, so a broken client fails instead of hanging).
    bool Pump(std::initializer_list<const Completion*> waits) {
        // The 15 s bound is shorter than the 20 s that /slow waits, so a client that ignores its
        // time-out fails here instead of receiving the late answer.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            engine.Tick();
            bool all = true;
            for (const Completion* c : waits) all = all && c->done;
            if (all) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    LoopbackServer server;
    Engine engine;
    std::unique_ptr<CurlHttpClient> client;
    kftest::TempFolder folder;
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadDuringTick) {
    Completion text, post, fail;
    client->Get(server.Url("/text"), Into(text));
    client->PostJson(server.Url("/echo"), Json{{"event", "MENU"}, {"time", 3}}, Into(post));
    client->Get(server.Url("/fail"), Into(fail));
    EXPECT_FALSE(text.done); // never inside the call that started it
    ASSERT_TRUE(Pump({&text, &post, &fail}));

    EXPECT_TRUE(text.onMainThread);
    EXPECT_TRUE(text.duringTick);
    EXPECT_TRUE(text.response.IsSuccess());
    EXPECT_EQ(text.response.status, 200);
    EXPECT_EQ(text.response.body, "hello");
    EXPECT_EQ(text.response.contentType, "text/plain");

    EXPECT_EQ(post.response.status, 200);
    // PostJson sets the content type by itself and sends the JSON without spaces.
    EXPECT_EQ(post.response.body, R"(application/json|{"event":"MENU","time":3})");

    EXPECT_EQ(fail.response.status, 500);
    EXPECT_FALSE(fail.response.IsSuccess());
    EXPECT_TRUE(fail.response.error.empty()); // an answer came; it was an error status
    EXPECT_EQ(fail.response.body, "broken");
    EXPECT_TRUE(fail.onMainThread);
}

TEST_F(HttpClientTest, ASlowAnswerHitsTheTimeOut) {
    Completion slow;
    // The last argument is the time-out in seconds, far below the server's 20 s wait.
    client->Get(server.Url("/slow"), Into(slow), 0.3);
    ASSERT_TRUE(Pump({&slow}));
    EXPECT_TRUE(slow.response.timedOut);
    EXPECT_FALSE(slow.response.IsSuccess());
    EXPECT_EQ(slow.response.error, "timed out after 0.3 s");
    EXPECT_TRUE(slow.onMainThread);
}

TEST_F(HttpClientTest, DownloadsLandWholeOrNotAtAll) {
    const std::string good = folder / "media.bin";
    const std::string failed = folder / "failed.bin";
    const std::string cut = folder / "cut.bin";
    // An existing file at the target shows that a broken transfer neither replaces nor removes
    // what was there.
    folder.Write("cut.bin", "older copy");
    Completion ok, status500, truncated;
    client->Download(server.Url("/file"), good, Into(ok));
    client->Download(server.Url("/fail"), failed, Into(status500));
    client->Download(server.Url("/truncated"), cut, Into(truncated));
    ASSERT_TRUE(Pump({&ok, &status500, &truncated}));

    EXPECT_TRUE(ok.response.IsSuccess());
    EXPECT_EQ(ok.response.filePath, good);
    EXPECT_EQ(folder.Read("media.bin"), std::string(100000, 'k'));
    // The 100000 bytes went to the file, so the body stays empty.
    EXPECT_TRUE(ok.response.body.empty());

    EXPECT_EQ(status500.response.status, 500);
    // The 500 answer did carry a body, "broken", but an error page must not end up under the
    // requested name or as a leftover .part file.
    EXPECT_FALSE(folder.Exists("failed.bin"));
    EXPECT_FALSE(folder.Exists("failed.bin.part"));

    // The response headers arrive intact before the cut, so success has to depend on the promised
    // length as well as on the status.
    EXPECT_FALSE(truncated.response.IsSuccess());
    EXPECT_FALSE(truncated.response.error.empty());
    EXPECT_FALSE(folder.Exists("cut.bin.part"));
    EXPECT_EQ(folder.Read("cut.bin"), "older copy"); // the earlier file is left alone
}

TEST_F(HttpClientTest, AddressesNoSettingNamesAreRefusedWithoutTraffic) {
    LogCapture log;
    Completion other, offline, redirected, away;
    // One port off on an allowed host, then the right port under another host name: both parts of
    // the address have to match.
    client->Get("http://127.0.0.1:" + std::to_string(server.port + 1) + "/text", Into(other));
    client->Get("http://localhost:" + std::to_string(server.port) + "/text", Into(other));
    // A refusal is reported like any other answer, through the callback in a later tick and not
    // inside Get().
    EXPECT_FALSE(other.done);
    ASSERT_TRUE(Pump({&other}));
    EXPECT_EQ(server.hits, 0);
    EXPECT_EQ(other.response.status, 0);
    EXPECT_NE(other.response.error.find("request refused: no setting names"), std::string::npos);

    // Works on a copy of the policy, so the first client stays online for the redirect checks
    // below. The copy still allows the server's address, which leaves the offline switch as the
    // only reason for the refusal.
    HttpPolicy offlinePolicy = client->Policy();
    offlinePolicy.SetOffline(true);
    CurlHttpClient offlineClient(offlinePolicy);
    offlineClient.Get(server.Url("/text"), Into(offline));
    ASSERT_TRUE(Pump({&offline}));
    EXPECT_NE(offline.response.error.find("offline"), std::string::npos);
    EXPECT_EQ(server.hits, 0);

    // Redirects are followed only to allowed addresses.
    client->Get(server.Url("/redirect"), Into(redirected));
    client->Get(server.Url("/redirect-away"), Into(away));
    ASSERT_TRUE(Pump({&redirected, &away}));
    EXPECT_EQ(redirected.response.body, "hello");
    EXPECT_NE(away.response.error.find("redirected to an address that is not allowed"), std::string::npos);
    EXPECT_EQ(server.hits, 3); // /redirect, /text, /redirect-away: never the localhost one
}

TEST_F(HttpClientTest, ACanceledRequestNeverCallsBack) {
    Completion canceled, after;
    HttpRequestHandle handle = client->Get(server.Url("/text"), Into(canceled));
    handle.Cancel();
    EXPECT_TRUE(handle.IsDone());
    // The second request acts as a clock: once its answer has arrived, the canceled one has had
    // time to arrive too. The three extra frames give a late callback its chance to run.
    client->Get(server.Url("/text"), Into(after));
    ASSERT_TRUE(Pump({&after}));
    engine.RunFrames(3);
    EXPECT_FALSE(canceled.done);
}

TEST_F(HttpClientTest, BlockingRequestsForTools) {
    HttpRequest r;
    r.url = server.Url("/text");
    r.headers.emplace_back("Accept", "text/csv");
    // The answer is the return value, with no callback and no engine tick.
    HttpResponse res = client->SendBlocking(r);
    EXPECT_TRUE(res.IsSuccess());
    EXPECT_EQ(res.body, "hello");
    r.url = server.Url("/slow");
    r.timeoutSeconds = 0.2;
    res = client->SendBlocking(r);
    EXPECT_TRUE(res.timedOut);
    // The policy holds for blocking calls as well. Names under .invalid never resolve, so checking
    // for the refusal text tells a policy refusal from a failed lookup.
    r.url = "https://example.invalid/";
    res = client->SendBlocking(r);
    EXPECT_NE(res.error.find("request refused"), std::string::npos);
}

TEST(HttpTimeoutTest, ATimeOutIsAlwaysSet) {
    EXPECT_EQ(HttpClient::EffectiveTimeout(0.0), HttpClient::kDefaultTimeoutSeconds);
    EXPECT_EQ(HttpClient::EffectiveTimeout(-5.0), HttpClient::kDefaultTimeoutSeconds);
    // NaN compares false with everything, so a plain "less than or equal to zero" test would let
    // it through; it has to end up at the default as well.
    EXPECT_EQ(HttpClient::EffectiveTimeout(std::nan("")), HttpClient::kDefaultTimeoutSeconds);
    // Values above the maximum are cut down to it, while 2.5 below passes unchanged.
    EXPECT_EQ(HttpClient::EffectiveTimeout(1e9), HttpClient::kMaxTimeoutSeconds);
    EXPECT_EQ(HttpClient::EffectiveTimeout(2.5), 2.5);
}

TEST(ScriptedHttpClientTest, AnswersFromTheScriptAtTheNextFrame) {
    Engine engine;
    kftest::TempFolder folder;
    ScriptedHttpClient http;
    HttpResponse sheet;
    sheet.status = 200;
    sheet.body = "a,b\n1,2";
    http.Answer("https://sheets.example/export", sheet);
    HttpResponse missing;
    missing.status = 404;
    // This one-off answer goes to the first request whose address has no script. The export
    // address has one, so the 404 goes to a.mp4, and the last request finds nothing left.
    http.AnswerNext(missing);

    std::vector<HttpResponse> got;
    auto keep = [&](const HttpResponse& r) { got.push_back(r); };
    http.Get("https://sheets.example/export", keep);
    http.Download("https://cdn.example/a.mp4", folder / "a.mp4", keep);
    // The same scripted answer serves a second time, now as a download: its body is written to
    // b.csv.
    http.Download("https://sheets.example/export", folder / "b.csv", keep);
    http.Get("https://other.example/", keep);
    EXPECT_TRUE(got.empty());
    // One tick delivers all four answers, in the order the requests were made.
    engine.Tick();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].body, "a,b\n1,2");
    EXPECT_EQ(got[1].status, 404);
    EXPECT_FALSE(folder.Exists("a.mp4"));
    EXPECT_EQ(got[2].filePath, folder / "b.csv");
    EXPECT_EQ(folder.Read("b.csv"), "a,b\n1,2");
    EXPECT_EQ(got[3].error, "no scripted answer for https://other.example/");
    ASSERT_EQ(http.Requests().size(), 4u);
    EXPECT_EQ(http.Requests()[1].downloadPath, folder / "a.mp4");
}

} // namespace
