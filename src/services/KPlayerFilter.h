#pragma once
// The region gate of the boot scene: when it starts it checks the device language, then the region, then
// (online, with the setting "endpoints.geo_ip" naming a geolocation service) the country of the public
// address. A match with a restriction list keeps the device on the blank boot scene, with one log line that
// names the check; otherwise the game scene ("Scenes/Game") is loaded in place of the boot scene. Checks match
// by containment after lower-casing ("CN" and "cn" both match "cn"). Any failure of a check lets it pass: a
// region that cannot be read, no network, a failed, empty, unreadable or keyless answer, or no answer within
// "region.timeout_seconds" (10). Without the setting no request is made, so no third party learns the address.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/Locale.h"

class KPlayerFilter : public engine::Component {
public:
    static constexpr const char* GameScenePath = "Scenes/Game";
    static constexpr double DefaultTimeoutSeconds = 10.0;

    std::vector<engine::eSystemLanguage> RestrictLanguages{engine::eSystemLanguage::Chinese,
                                                           engine::eSystemLanguage::ChineseSimplified,
                                                           engine::eSystemLanguage::ChineseTraditional};
    std::vector<std::string> RestrictRegions{"cn", "zh"};
    std::vector<std::string> RestrictRegionsByIP{"cn"};
    // The geolocation service (from "endpoints.geo_ip" at start); empty: no request.
    std::string IPSite;

    enum class eOutcome { Checking, Stayed, Loaded };
    eOutcome Outcome() const { return mOutcome; }
    // "language", "region" or "address" when the device stayed.
    const std::string& MatchedCheck() const { return mMatched; }

    // Whether `text`, lower-cased, contains one of the listed texts.
    static bool ContainsAny(const std::string& text, const std::vector<std::string>& list);

protected:
    void Start() override;

private:
    engine::Routine CRCheck();
    void Stay(const char* check);

    eOutcome mOutcome = eOutcome::Checking;
    std::string mMatched;
};
