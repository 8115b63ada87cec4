/*
 * Links the awaitable types and task objects to the current engine's scheduler. An await that
 * suspends goes through BeginWait, which records what the routine is waiting for. Waiting on a
 * routine or task also adds a weak reference to the target's waiter list, which is emptied when
 * the target ends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {
RoutineScheduler* Scheduler() {
    Engine* e = Engine::Current();
    return e ? &e->Routines() : nullptr;
}
} // namespace

// End empties the handle when it frees the frame, so this destroys only a frame that never went
// through it.
RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

// ---- handles ------------------------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const {
    auto s = mState.lock();
    return s && !s->done;
}

void RoutineHandle::Stop() const {
    auto s = mState.lock();
    if (s && Scheduler()) Scheduler()->Stop(s);
}

void RoutineHandle::AwaitOther(RoutineState* waiter, const std::shared_ptr<RoutineState>& target) {
    if (!waiter || !target || !Scheduler()) return;
    Scheduler()->BeginWait(waiter, WaitKind::Other, 0.0, {});
    target->waiters.push_back(waiter->weak_from_this());
}

bool Routine::AwaitChild(RoutineState* parent) {
    RoutineScheduler* sched = Scheduler();
    // Release empties the Routine, so its destructor cannot destroy the frame a second time. From
    // here the frame is either destroyed below or handed to Start.
    auto h = Release();
    if (!parent || !sched || !parent->host) {
        if (h) h.destroy();
        return false;
    }
    auto child = sched->Start(parent->host, h, h.promise());
    // Start has already run the child's first step. A child that ended in it has nobody left to
    // wake, so returning false lets the parent continue without suspending.
    if (!child || child->done) return false;
    sched->BeginWait(parent, WaitKind::Other, 0.0, {});
    child->waiters.push_back(parent->weak_from_this());
    return true;
}

namespace detail {
void BeginWait(RoutineState* s, WaitKind kind, double duration, std::function<bool()> condition) {
    if (s && Scheduler()) Scheduler()->BeginWait(s, kind, duration, std::move(condition));
}

void RunGuarded(const std::function<void()>& fn, const char* what) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("exception in ", what, ": ", e.what());
    } catch (...) {
        Log::Error("unknown exception in ", what);
    }
}
} // namespace detail

// ---- tasks ----------------------------------------------------------------------------------------------

void TaskCore::StartOn(Component* host) {
    if (started) return;
    started = true;
    // Taking the handle out of pending stops the TaskCore destructor from destroying a frame that
    // now belongs to the scheduler.
    auto h = std::exchange(pending, {});
    PromiseBase* promise = std::exchange(pendingPromise, nullptr);
    RoutineScheduler* sched = Scheduler();
    if (!h || !promise || !sched || !host) {
        if (h) h.destroy();
        Log::Error("a task could not start: no running engine or no host");
        Finish(true, false);
        return;
    }
    sched->Start(host, h, *promise, shared_from_this());
}

void TaskCore::AddWaiter(RoutineState* waiter) {
    if (!waiter || !Scheduler()) return;
    Scheduler()->BeginWait(waiter, WaitKind::Other, 0.0, {});
    waiters.push_back(waiter->weak_from_this());
}

void TaskCore::Finish(bool wasCanceled, bool immediate) {
    if (completed) return;
    completed = true;
    canceled = wasCanceled;
    // A continuation may drop the last outside reference to this task.
    auto keepAlive = shared_from_this();
    // Both lists are moved out before any callback runs. A continuation added meanwhile sees
    // completed already set and runs at once instead of joining the list.
    auto toWake = std::move(waiters);
    waiters.clear();
    auto toRun = std::move(continuations);
    continuations.clear();
    for (auto& fn : toRun) detail::RunGuarded(fn, "task continuation");
    RoutineScheduler* sched = Scheduler();
    if (!sched) return;
    for (auto& w : toWake) {
        auto s = w.lock();
        if (!s || s->done) continue;
        sched->MarkReady(s);
        if (immediate) sched->RunReadyNow(s);
    }
}

} // namespace engine
