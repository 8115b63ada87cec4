#pragma once
// Runs the engine's routines at the frame's routine passes. Owned by the Engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
struct TimeState;

enum class RoutinePass { Fixed, Regular, EndOfFrame };

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : mTime(time) {}
    ~RoutineScheduler();

    // Starts a routine frame on a host and runs its first step now.
    std::shared_ptr<RoutineState> Start(Component* host, std::coroutine_handle<> handle, PromiseBase& promise,
                                        std::shared_ptr<TaskCore> task = nullptr);
    void Stop(const std::shared_ptr<RoutineState>& s);
    void StopAll(Component* host);
    void RunPass(RoutinePass pass);

    void BeginWait(RoutineState* s, WaitKind kind, double duration, std::function<bool()> condition);
    // Wakes a routine at the next pass (used when what it waited for ended).
    void MarkReady(const std::shared_ptr<RoutineState>& s);
    // Resumes a woken routine at once (used when what it waited for ended inside the scheduler).
    void RunReadyNow(const std::shared_ptr<RoutineState>& s);
    // Ends a finished or stopped routine: frees its frame, completes its task, wakes its waiters.
    void End(const std::shared_ptr<RoutineState>& s, bool normally);

    size_t LiveCount() const;
    void Clear();

private:
    void Step(const std::shared_ptr<RoutineState>& s);
    bool ShouldResume(RoutineState& s, RoutinePass pass, uint64_t passStart);

    const TimeState& mTime;
    std::vector<std::shared_ptr<RoutineState>> mRoutines;
    uint64_t mSerial = 0;
    int mPassDepth = 0;
};

} // namespace engine
