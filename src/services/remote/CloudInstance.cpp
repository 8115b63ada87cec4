/*
 * Turns one asynchronous dependency check into a gate shared through static state. ChecAndTryInit
 * queues the callback, the first call starts the check, and the answer sets sInstance before the
 * queue is run. A failed answer clears sIsInitializing, so a later ChecAndTryInit call starts a
 * new check, whose success also runs the callbacks still queued.
 */
#include "services/remote/CloudInstance.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/CloudServices.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(CloudInstance::ResetForTests)

void CloudInstance::ResetForTests() {
    sInstance = false;
    sIsInitializing = false;
    EventOnInitSuccess.clear();
    ++sGeneration;
}

void CloudInstance::ChecAndTryInit(std::function<void()> callback) {
    if (sInstance) {
        if (callback) callback();
        return;
    }
    if (callback) EventOnInitSuccess.push_back(std::move(callback));
    if (sIsInitializing) return;
    sIsInitializing = true;
    const int generation = sGeneration;
    engine::PlatformServices::GetCloud().CheckAndFixDependencies([generation](engine::eCloudDependencyStatus status) {
        if (generation != sGeneration) return;
        sIsInitializing = false;
        if (status != engine::eCloudDependencyStatus::Available) {
            engine::Log::Error("Could not resolve all Cloud dependencies: ", engine::CloudDependencyStatusName(status));
            return;
        }
        sInstance = true;
        // The queue is moved out first, so a callback that calls ChecAndTryInit cannot change the
        // vector being walked.
        std::vector<std::function<void()>> waiting = std::move(EventOnInitSuccess);
        EventOnInitSuccess.clear();
        for (auto& fn : waiting) {
            try {
                fn();
            } catch (const std::exception& e) {
                engine::Log::Error("cloud start-up: a waiting callback failed: ", e.what());
            }
        }
    });
}
