#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

using namespace engine;

namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

const UrlCase kUrls[] = {
    {"https://play.example.com/store/apps/details?id=com.kfight", true},
    {"HTTP://example.com", true},
    {"http://user@example.com:8080/a#b", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.com", false},
    {"ftp://example.com/file", false},
    {"example.com", false},
    {"-e http://example.com", false},
    {"http://exa mple.com", false},
    {"http://example.com/\n--flag", false},
    {"https://", false},
    {"https:///path", false},
    {"", false},
};

TEST(UrlOpenerTest, OnlyHttpAndHttpsAreOpened) {
    RecordingUrlOpener recorder;
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.url);
        std::string error;
        EXPECT_EQ(UrlOpener::Check(c.url, &error), c.allowed);
        EXPECT_EQ(recorder.Open(c.url, &error), c.allowed);
        if (!c.allowed) {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_EQ(recorder.Opened().size(), 3u);
    EXPECT_EQ(recorder.Refused().size(), std::size(kUrls) - 3);
}

TEST(UrlOpenerTest, TheDesktopOpenerRefusesBeforeStartingAnything) {
    LogCapture log;
    // A program that does not exist: a refused address must fail on the scheme, not on starting it.
    DesktopUrlOpener opener("kf-no-such-browser");
    std::string error;
    EXPECT_FALSE(opener.Open("file:///etc/passwd", &error));
    EXPECT_EQ(error, "only http and https addresses are opened");
    EXPECT_FALSE(opener.Open("https://example.com", &error));
    EXPECT_NE(error.find("cannot start kf-no-such-browser"), std::string::npos);

    // A harmless program stands in for the browser: the address is its only argument, no shell involved.
    DesktopUrlOpener harmless("true");
    EXPECT_TRUE(harmless.Open("https://example.com/?a=1;touch${IFS}x", &error));
}

} // namespace
