/*
 * Loads the tables and runs every concern's checks over them, gathering load errors and content
 * faults in the caller's one list.
 */
#include "data/tables/TableValidator.h"

#include "data/tables/ConfigDataManager.h"
#include "data/tables/TableChecker.h"
#include "engine/data/AssetValidator.h"

bool TableValidator::Validate(std::vector<std::string>& errors) {
    // The list may already hold other errors, so success means it did not grow: 3 before and 3
    // after gives true.
    const size_t before = errors.size();
    ConfigLoadResult load = ConfigDataManager::LoadAll();
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    tablechecks::TableChecker c(errors);
    c.LoadAnimation();
    tablechecks::CheckRosterTables(c);
    tablechecks::CheckStoryTables(c);
    tablechecks::CheckEconomyTables(c);
    return errors.size() == before;
}

bool ValidateGameTables(std::vector<std::string>& errors) { return TableValidator::Validate(errors); }

KF_REGISTER_VALIDATOR("tables", [](std::vector<std::string>& errors) { ValidateGameTables(errors); })
