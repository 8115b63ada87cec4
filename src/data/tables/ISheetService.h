#pragma once
// The network side of the spreadsheet import: one blocking download with a time-out, and opening a page in
// the system browser. The game's implementation goes through the engine's HTTP client and URL opener; tests
// script it.
#include <string>

struct SheetDownload {
    bool ok = false;     // the request completed with status 200
    int status = 0;      // HTTP status, 0 when no answer came
    std::string text;    // the body
    std::string error;   // why it failed
};

class ISheetService {
public:
    virtual ~ISheetService() = default;
    virtual SheetDownload Download(const std::string& url, double timeoutSeconds) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
};
