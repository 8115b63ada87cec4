/*
 * Decides at boot whether the game scene may load. Start reads the service address and launches
 * one coroutine, which runs its checks from the cheapest, local ones to the network request. The
 * first match records its name through Stay and ends the coroutine, so the scene load at the end
 * is reached only when no check matched.
 */
#include "services/KPlayerFilter.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"

namespace {
std::string Lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool KPlayerFilter::ContainsAny(const std::string& text, const std::vector<std::string>& list) {
    const std::string lower = Lower(text);
    // Empty list entries are skipped because find reports an empty text as present everywhere, so
    // one blank entry would match every device.
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return !item.empty() && lower.find(Lower(item)) != std::string::npos; });
}

void KPlayerFilter::Start() {
    // The address must be set before the coroutine starts, since CRCheck reads it to decide
    // whether to make a request.
    IPSite = engine::PlatformServices::GetSettings().Endpoint("geo_ip");
    StartCoroutine(CRCheck());
}

void KPlayerFilter::Stay(const char* check) {
    mOutcome = eOutcome::Stayed;
    mMatched = check;
    engine::Log::Info("region gate: the ", check, " check matched; the game does not start on this device");
}

engine::Routine KPlayerFilter::CRCheck() {
    engine::Locale& locale = engine::PlatformServices::GetLocale();
    const engine::eSystemLanguage language = locale.SystemLanguage();
    if (std::find(RestrictLanguages.begin(), RestrictLanguages.end(), language) != RestrictLanguages.end()) {
        Stay("language");
        co_return;
    }
    if (!RestrictRegions.empty()) {
        try {
            if (std::optional<std::string> region = locale.RegionCode(); region && ContainsAny(*region, RestrictRegions)) {
                Stay("region");
                co_return;
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("region gate: the region could not be read (", e.what(), "); going on");
        }
    }
    if (!RestrictRegionsByIP.empty() && !IPSite.empty() && engine::PlatformServices::GetReachability().IsReachable()) {
        // The answer and its flag live in shared pointers that the callback holds too, so a late
        // reply still writes to valid memory if this coroutine is already gone.
        auto answer = std::make_shared<engine::HttpResponse>();
        auto done = std::make_shared<bool>(false);
        const double timeout =
            engine::PlatformServices::GetSettings().GetFloat("region.timeout_seconds", DefaultTimeoutSeconds);
        engine::PlatformServices::GetHttp().Get(
            IPSite,
            [answer, done](const engine::HttpResponse& response) {
                *answer = response;
                *done = true;
            },
            timeout > 0.0 ? timeout : DefaultTimeoutSeconds);
        // The raw pointer stays valid during the wait because done is a local kept alive in the
        // suspended coroutine.
        const bool* finished = done.get();
        co_await engine::WaitUntil([finished] { return *finished; });
        engine::Json body;
        std::string country;
        if (answer->IsSuccess() && !answer->body.empty() && engine::ParseJson(answer->body, body, nullptr, false) &&
            body.is_object() && body.contains("country_code")) {
            const engine::Json& code = body["country_code"];
            // A code that is not a string is turned into its JSON text, so reading it does not
            // throw on a type mismatch.
            country = code.is_string() ? code.get<std::string>() : engine::DumpJson(code);
        }
        if (!country.empty() && ContainsAny(country, RestrictRegionsByIP)) {
            Stay("address");
            co_return;
        }
    }
    mOutcome = eOutcome::Loaded;
    engine::SceneManager::I().LoadSceneAsync(GameScenePath, engine::LoadSceneMode::Single);
}

KF_REGISTER_COMPONENT(KPlayerFilter)
