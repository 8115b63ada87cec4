#pragma once
// The cloud services' start-up gate: the first caller starts the dependency check; everybody's callback runs
// once the services have started, in the order they came. A failed check is logged and leaves the callbacks
// waiting; nothing starts another check by itself.
#include <functional>
#include <vector>

class CloudInstance {
public:
    // The stored bit set of first-time cloud reports (bit 1: user properties set, bit 2: first remote update).
    static constexpr const char* CloudFirstEventKey = "CloudFirstEvent";

    static bool HasInstance() { return sInstance; }
    // Runs the callback now when started, else once the services have started.
    static void ChecAndTryInit(std::function<void()> callback);
    static bool IsInitializing() { return sIsInitializing; }

    static void ResetForTests();

private:
    inline static bool sInstance = false;
    inline static bool sIsInitializing = false;
    inline static std::vector<std::function<void()>> EventOnInitSuccess;
    // Answers of a check asked before a reset are ignored.
    inline static int sGeneration = 0;
};
