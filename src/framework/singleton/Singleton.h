#pragma once
// A plain process-wide object made with T's parameterless constructor on first use. Tests may forget it
// (ResetForTests); the game never does.
#include <memory>

#include "framework/ProcessState.h"

namespace KFramework {

template <class T> class Singleton {
public:
    static T& I() {
        if (!singleton) {
            static const bool registered = (ProcessState::AddReset([] { singleton.reset(); }), true);
            (void)registered;
            singleton.reset(new T());
        }
        return *singleton;
    }
    static T& instance() { return I(); }
    static void ResetForTests() { singleton.reset(); }

protected:
    Singleton() = default;

private:
    inline static std::unique_ptr<T> singleton;
};

} // namespace KFramework
