/*
 * Gives ad formats their text names and carries service events to the listener. Post wraps an
 * event in a job that holds the shared listener state weakly, then queues it at once or through
 * PostWhenDue, so an event still waiting when the service is destroyed is dropped.
 */
#include "engine/platform/AdMediation.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"

namespace engine {

const char* AdFormatKey(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "appopen";
    }
    return "unknown";
}

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::Interstitial: return "INTERSTITIAL";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APP OPEN";
    }
    return "AD";
}

AdMediation::AdMediation() : mShared(std::make_shared<Shared>()) {}
AdMediation::~AdMediation() = default;

namespace {
// Re-queues itself until its time has come: the queue runs work queued while it drains in the next frame.
void PostWhenDue(std::weak_ptr<void> alive, double due, std::function<void()> run) {
    MainThreadDispatcher::Enqueue([alive, due, run = std::move(run)]() mutable {
        if (alive.expired()) return;
        // With a due time of 10.5, a frame at 10.49 queues the job again and one at 10.51 runs it;
        // the tiny margin absorbs floating-point rounding.
        if (Time::UnscaledTime() + 1e-9 < due) {
            PostWhenDue(alive, due, std::move(run));
            return;
        }
        run();
    });
}
} // namespace

void AdMediation::Post(std::function<void(const AdMediationListener&)> event, double realDelaySeconds) const {
    std::weak_ptr<Shared> weak = mShared;
    auto run = [weak, event = std::move(event)] {
        // The listener is looked up when the event runs, so one set after Post still receives it.
        if (auto shared = weak.lock()) event(shared->listener);
    };
    if (realDelaySeconds <= 0.0) {
        MainThreadDispatcher::Enqueue(std::move(run));
        return;
    }
    PostWhenDue(std::weak_ptr<void>(mShared), Time::UnscaledTime() + realDelaySeconds, std::move(run));
}

} // namespace engine
