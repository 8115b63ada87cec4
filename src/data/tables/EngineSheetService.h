#pragma once
// The spreadsheet import's network side in the running game or tool: downloads through the engine's HTTP
// client (which only reaches addresses the settings name) and opens pages with the engine's URL opener.
#include "data/tables/ISheetService.h"

class EngineSheetService : public ISheetService {
public:
    // The settings key of the spreadsheet service's address ("endpoints.spreadsheet").
    static constexpr const char* kEndpoint = "spreadsheet";

    SheetDownload Download(const std::string& url, double timeoutSeconds) override;
    bool OpenUrl(const std::string& url) override;
};
