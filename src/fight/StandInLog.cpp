/*
 * Keys its notes on `who` alone: a second note from the same name is dropped even when its text
 * differs.
 */
#include "fight/StandInLog.h"

#include "engine/core/Log.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(StandInLog::ResetForTests)

void StandInLog::Note(const std::string& who, const std::string& what) {
    if (!sNoted.insert(who).second) return;
    engine::Log::Info("stand-in: ", who, ": ", what);
}

void StandInLog::NewBattle() {
    sNoted.clear();
}

bool StandInLog::Noted(const std::string& who) { return sNoted.count(who) != 0; }
