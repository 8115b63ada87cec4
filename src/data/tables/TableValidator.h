#pragma once
// Checks every invariant the game relies on in the tuning tables and the per-character assets: that they
// load, the part-id blocks of the default builds, lists of the lengths the fighter fills, and that every
// name one record uses to find another resolves (clips in the clip libraries, controller slots, sounds,
// pools, heroes, parts, AI levels, maps, boss moves). One message per fault: "<file>: <JSON path>: <what>".
// The checks live by concern beside it (TableChecker.h lists the files).
#include <string>
#include <vector>

class TableValidator {
public:
    // Loads every table (as the game does at start) and checks it; appends one line per fault. True when
    // there was none.
    static bool Validate(std::vector<std::string>& errors);
};

// The entry point the asset validation registry calls.
bool ValidateGameTables(std::vector<std::string>& errors);
