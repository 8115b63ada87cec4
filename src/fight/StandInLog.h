#pragma once
// Pieces of the fight that later work replaces say so once per battle, in one log line each, so a fight's
// log shows which parts were stand-ins and nothing else. The battle's start (the referee, the loader) begins
// a new round of notes.
#include <set>
#include <string>

class StandInLog {
public:
    // Logs "stand-in: <what>" the first time `who` asks in this battle.
    static void Note(const std::string& who, const std::string& what);
    // A new battle: every stand-in may speak again.
    static void NewBattle();
    static bool Noted(const std::string& who);
    static void ResetForTests() { NewBattle(); }

private:
    inline static std::set<std::string> sNoted;
};
