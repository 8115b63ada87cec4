/*
 * Performs the import's two network actions through the engine's platform services, fetched on
 * each call, and reduces the outcome to what the import tests: a filled SheetDownload or a bool.
 */
#include "data/tables/EngineSheetService.h"

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"

SheetDownload EngineSheetService::Download(const std::string& url, double timeoutSeconds) {
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.headers.emplace_back("Accept", "text/csv");
    // The import is a content-tool step that waits for its answer by design.
    engine::HttpResponse response = engine::PlatformServices::GetHttp().SendBlocking(request);
    SheetDownload d;
    d.ok = response.IsSuccess() && response.status == 200;
    d.status = response.status;
    d.text = response.body;
    // A time-out takes precedence over the client's own error text. An answer such as 404 that
    // came without any text is reported as "status 404".
    d.error = response.timedOut ? "timed out" : (response.error.empty() && !d.ok ? "status " + std::to_string(response.status) : response.error);
    return d;
}

bool EngineSheetService::OpenUrl(const std::string& url) {
    std::string error;
    if (engine::PlatformServices::GetUrlOpener().Open(url, &error)) return true;
    engine::Log::Error("ReadSheet: cannot open ", url, ": ", error);
    return false;
}
