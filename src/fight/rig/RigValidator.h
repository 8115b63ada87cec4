#pragma once
// Checks the rig's content ("rig" in `kfight --validate`): every hero model carries a parts rig whose
// `characters` run in hero order (entry n is hero n) with a part list of six; every material a table or a
// model names is in the material library; every part has a pose for each view that shows it (the menu
// cells and the win screen). One message per fault: "<file>: <JSON path>: <what>".
#include <string>
#include <vector>

class RigValidator {
public:
    // True when there was no fault.
    static bool Validate(std::vector<std::string>& errors);
};
