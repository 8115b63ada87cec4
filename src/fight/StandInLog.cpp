#include "fight/StandInLog.h"

#include "engine/core/Log.h"
#include "framework/singleton/SingletonRegistry.h"

namespace {
const bool kRegistered = (KFramework::SingletonRegistry::Add([] { StandInLog::ResetForTests(); }), true);
}

void StandInLog::Note(const std::string& who, const std::string& what) {
    if (!sNoted.insert(who).second) return;
    engine::Log::Info("stand-in: ", who, ": ", what);
}

void StandInLog::NewBattle() {
    (void)kRegistered;
    sNoted.clear();
}

bool StandInLog::Noted(const std::string& who) { return sNoted.count(who) != 0; }
