/*
 * Holds the started routines and decides when each is resumed. Start runs a routine up to its
 * first wait; the await records its kind, frame and time through BeginWait, and RunPass later
 * tests that record and steps the routines that are due. Step passes finished, failed or stopped
 * routines to End, which frees the frame and wakes the waiters. A serial counter raised by waits
 * and wake-ups separates what came before a pass from what came during it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Absorbs float error in sums of frame deltas (six frames of 1/60 s must reach 0.1 s).
constexpr double kTimeEpsilon = 1e-7;

std::string HostName(const RoutineState& s) {
    if (s.host && s.host->GetGameObject()) return s.host->GetGameObject()->Name();
    return "<no host>";
}
} // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* host, std::coroutine_handle<> handle,
                                                      PromiseBase& promise, std::shared_ptr<TaskCore> task) {
    // Start owns the frame from the call on, so a refusal must destroy it and finish the task as
    // canceled; otherwise whoever awaits the task would keep waiting.
    if (!host || !IsAlive(host) || !host->GetGameObject() || !host->GetGameObject()->ActiveInHierarchy()) {
        Log::Error("routine not started: its host '", host ? host->Name() : std::string("<none>"),
                   "' is inactive or destroyed");
        handle.destroy();
        if (task) task->Finish(true, false);
        return nullptr;
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = handle;
    s->host = host;
    s->task = std::move(task);
    // This must be set before the first step: awaits find their routine through the promise, and
    // an unhandled exception is stored through it.
    promise.state = s.get();
    mRoutines.push_back(s);
    // Finished entries are dropped only when the list has doubled since the last sweep, so a host that
    // starts many routines pays a constant amount per start rather than a sweep of all it holds.
    auto& hosted = host->mRoutines;
    if (hosted.size() >= host->mRoutinesPruneAt) {
        hosted.erase(std::remove_if(hosted.begin(), hosted.end(),
                                    [](const std::weak_ptr<RoutineState>& w) {
                                        auto l = w.lock();
                                        return !l || l->done;
                                    }),
                     hosted.end());
        // With 40 live entries left the next sweep comes at 80; with 8 or fewer it comes at 16.
        host->mRoutinesPruneAt = std::max<size_t>(16, hosted.size() * 2);
    }
    hosted.push_back(s);
    Step(s);
    return s;
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->running || !s->handle) return;
    auto keep = s;
    // The old wait is cleared before resuming, because the body records its next wait during
    // resume and clearing afterwards would erase it.
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    // The error is tested first because a body that threw also reaches its final suspend point and
    // would report done. A body that finishes after a stop request still counts as a normal end.
    if (s->error) {
        try {
            std::rethrow_exception(s->error);
        } catch (const std::exception& e) {
            Log::Error("exception in a routine of '", HostName(*s), "': ", e.what());
        } catch (...) {
            Log::Error("unknown exception in a routine of '", HostName(*s), "'");
        }
        End(keep, false);
    } else if (s->handle.done()) {
        End(keep, true);
    } else if (s->stopRequested) {
        End(keep, false);
    }
}

void RoutineScheduler::End(const std::shared_ptr<RoutineState>& s, bool normally) {
    if (s->done) return;
    auto keep = s;
    // Set before the frame is destroyed: destructors of the routine's locals may call back into
    // Stop or End, which then return at once.
    s->done = true;
    s->condition = nullptr;
    if (auto h = std::exchange(s->handle, {})) h.destroy();
    // A normal end resumes waiters within this call; a stop or failure leaves them for a later
    // pass.
    if (auto task = std::move(s->task)) task->Finish(!normally, normally);
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& w : waiters) {
        auto waiter = w.lock();
        // A waiter may have ended or moved on to another wait since it was listed, so only one
        // still in an Other wait is woken.
        if (!waiter || waiter->done || waiter->wait != WaitKind::Other) continue;
        MarkReady(waiter);
        if (normally) RunReadyNow(waiter);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true; // the running step finishes first
        return;
    }
    End(s, false);
}

void RoutineScheduler::StopAll(Component* host) {
    if (!host) return;
    // The list is moved out because stopping a routine can run code that starts or stops others on
    // the same host.
    auto hosted = std::move(host->mRoutines);
    host->mRoutines.clear();
    for (auto& w : hosted)
        if (auto s = w.lock()) Stop(s);
    // Routines that are mid-step stay listed so a later stop still finds them.
    for (auto& w : hosted)
        if (auto s = w.lock(); s && !s->done) host->mRoutines.push_back(s);
}

void RoutineScheduler::BeginWait(RoutineState* s, WaitKind kind, double duration, std::function<bool()> condition) {
    s->wait = kind;
    s->waitSerial = ++mSerial;
    // Between frames the frame count already names the coming frame, which counts as the next one.
    s->waitFrame = mTime.inFrame ? mTime.frameCount : mTime.frameCount - 1;
    // Real waits use the unscaled clock, so a time scale of 0 holds back WaitSeconds but not
    // WaitRealSeconds.
    s->waitStart = kind == WaitKind::RealSeconds ? mTime.unscaledTime : mTime.time;
    s->waitDuration = duration;
    s->condition = std::move(condition);
}

void RoutineScheduler::MarkReady(const std::shared_ptr<RoutineState>& s) {
    s->wait = WaitKind::Ready;
    // The new serial is later than the start of a pass in progress, so that pass skips the routine
    // unless RunReadyNow resumes it.
    s->waitSerial = ++mSerial;
}

void RoutineScheduler::RunReadyNow(const std::shared_ptr<RoutineState>& s) {
    if (!s->done && !s->running && s->wait == WaitKind::Ready) Step(s);
}

bool RoutineScheduler::ShouldResume(RoutineState& s, RoutinePass pass, uint64_t passStart) {
    // A wait begun inside frame 10 stores 10 and is due from frame 11. Begun between frames with
    // the count at 10, it stores 9 and is due in frame 10.
    const bool laterFrame = mTime.frameCount > s.waitFrame;
    switch (s.wait) {
    case WaitKind::Ready: return s.waitSerial <= passStart;
    case WaitKind::NextFrame: return pass == RoutinePass::Regular && laterFrame;
    case WaitKind::EndOfFrame: return pass == RoutinePass::EndOfFrame && s.waitSerial <= passStart;
    case WaitKind::FixedStep: return pass == RoutinePass::Fixed && s.waitSerial <= passStart;
    case WaitKind::GameSeconds:
        // Because a later frame is required, even a wait of 0 seconds lasts until the next frame.
        return pass == RoutinePass::Regular && laterFrame && mTime.time - s.waitStart + kTimeEpsilon >= s.waitDuration;
    case WaitKind::RealSeconds:
        return pass == RoutinePass::Regular && laterFrame &&
               mTime.unscaledTime - s.waitStart + kTimeEpsilon >= s.waitDuration;
    case WaitKind::Until:
    case WaitKind::While: {
        if (pass != RoutinePass::Regular || !laterFrame) return false;
        bool value = false;
        try {
            value = s.condition ? s.condition() : true;
        } catch (const std::exception& e) {
            Log::Error("exception in a wait condition of '", HostName(s), "': ", e.what());
            // A throwing condition ends the routine as failed, and returning false keeps RunPass
            // from stepping it.
            End(s.shared_from_this(), false);
            return false;
        } catch (...) {
            Log::Error("unknown exception in a wait condition of '", HostName(s), "'");
            End(s.shared_from_this(), false);
            return false;
        }
        return s.wait == WaitKind::Until ? value : !value;
    }
    case WaitKind::None:
    case WaitKind::Other: return false;
    }
    return false;
}

void RoutineScheduler::RunPass(RoutinePass pass) {
    ++mPassDepth;
    // If the serial is 7 here, a wait begun during this pass gets 8 or more and fails the test
    // against passStart.
    const uint64_t passStart = mSerial;
    // Routines started during the pass are appended beyond this count; Start has already run their
    // first step.
    const size_t count = mRoutines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = mRoutines[i];
        if (s->done || s->running) continue;
        if (ShouldResume(*s, pass, passStart)) Step(s);
    }
    --mPassDepth;
    // Only the outermost pass erases, since a nested one would shift the indexes its caller is
    // still walking.
    if (mPassDepth == 0)
        mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [](const auto& s) { return s->done; }),
                        mRoutines.end());
}

size_t RoutineScheduler::LiveCount() const {
    // Ended routines stay listed until a pass sweeps them, so the list's size would count too
    // many.
    return static_cast<size_t>(std::count_if(mRoutines.begin(), mRoutines.end(), [](const auto& s) { return !s->done; }));
}

void RoutineScheduler::Clear() {
    auto all = std::move(mRoutines);
    mRoutines.clear();
    for (auto& s : all) {
        // Teardown bypasses End, so no waiter is resumed and no task continuation runs while the
        // frames are destroyed.
        s->done = true;
        s->waiters.clear();
        s->task.reset();
        if (auto h = std::exchange(s->handle, {})) h.destroy();
    }
}

} // namespace engine
