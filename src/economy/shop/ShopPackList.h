#pragma once
// The shop's pack list, read from assets/DataTable/ShopPackList.json into the pack catalogue at start (before
// the remote configuration prices the packs from it). A pack row that does not read is reported with the
// file and its JSON path and left out; the rest of the list is kept.
#include <string>
#include <vector>

#include "data/record/ShopPackCatalogue.h"

class ShopPackList {
public:
    static constexpr const char* ResourcePath = "DataTable/ShopPackList";
    // The packs of the asset; every problem goes to `errors` ("file: JSON path: message").
    static std::vector<ShopPackInfo> Read(std::vector<std::string>& errors);
    // Reads the list, installs a catalogue holding it and logs every problem; the catalogue's size.
    static size_t LoadIntoCatalogue();
};
