#pragma once
// Forgets every piece of process state the framework keeps (singletons, cached device id and folder,
// pool registry, loaded pool templates), so each test starts clean.
namespace KFramework {

class FrameworkState {
public:
    static void ResetForTests();
};

} // namespace KFramework
