#pragma once
// The hub's content checks ("hub" in `kfight --validate`): the VS screen outlasts its skip window (else a
// skip would load the battle a second time); the strip's cell template carries its cell; the showcase has a
// set-up for each of the six part types and each set-up has events (a set-up without them would end at once
// and show nothing); the hero model's part pick boxes are named after the tappable part types.
// One message per fault: "<file>: <JSON path>: <what>".
#include <string>
#include <vector>

#include "engine/data/Json.h"

class HubValidator {
public:
    // The showcase component (AnimPartInfo) somewhere in the hub template `hub` of file `file`.
    static void ValidateShowcase(const engine::Json& hub, const std::string& file, std::vector<std::string>& errors);
    // The pick boxes (SkinMapping.listPartCollider) of a hero model template.
    static void ValidatePickBoxes(const engine::Json& model, const std::string& file, std::vector<std::string>& errors);
    static bool Validate(std::vector<std::string>& errors);
};
