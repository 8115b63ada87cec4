/*
 * Works out the language and region from a locale name. DesktopLocale takes the name from a
 * setting or the environment, and LanguageOf and TerritoryOf both cut it up with Split, so they
 * agree on where each part ends. The two settings are looked up separately, so overriding one
 * leaves the other to the environment.
 */
#include "engine/platform/Locale.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/platform/Settings.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "zh_TW.UTF-8@euro" -> language "zh", territory "TW".
void Split(const std::string& name, std::string& language, std::string& territory) {
    // When neither mark is found, end is npos and substr keeps the whole name.
    const size_t end = name.find_first_of(".@");
    const std::string base = name.substr(0, end);
    const size_t sep = base.find_first_of("_-");
    language = Lower(base.substr(0, sep));
    // Without the npos check sep + 1 would wrap to 0, and "en" would yield the territory "EN".
    territory = sep == std::string::npos ? std::string() : Upper(base.substr(sep + 1));
}

} // namespace

const char* SystemLanguageName(eSystemLanguage language) {
    switch (language) {
    case eSystemLanguage::Unknown: return "Unknown";
    case eSystemLanguage::English: return "English";
    case eSystemLanguage::Chinese: return "Chinese";
    case eSystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case eSystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case eSystemLanguage::Other: return "Other";
    }
    return "Unknown";
}

eSystemLanguage Locale::LanguageOf(const std::string& localeName) {
    std::string language, territory;
    Split(localeName, language, territory);
    // An empty name gets here, and so does one that starts with a mark, such as ".UTF-8".
    if (language.empty()) return eSystemLanguage::Unknown;
    // Split has already lowered the case and cut the encoding, so "C.UTF-8" arrives as "c".
    if (language == "c" || language == "posix" || language == "en") return eSystemLanguage::English;
    if (language == "zh") {
        if (territory == "CN" || territory == "SG") return eSystemLanguage::ChineseSimplified;
        if (territory == "TW" || territory == "HK" || territory == "MO") return eSystemLanguage::ChineseTraditional;
        return eSystemLanguage::Chinese;
    }
    return eSystemLanguage::Other;
}

std::optional<std::string> Locale::TerritoryOf(const std::string& localeName) {
    std::string language, territory;
    Split(localeName, language, territory);
    if (territory.empty()) return std::nullopt;
    return territory;
}

DesktopLocale::DesktopLocale(std::shared_ptr<const Settings> settings, EnvLookup env)
    : mSettings(std::move(settings)), mEnv(std::move(env)) {
    if (!mEnv) mEnv = [](const char* name) { return std::getenv(name); };
}

std::string DesktopLocale::EnvironmentLocale() const {
    // A variable set to empty text is passed over like an unset one, so an empty LC_ALL lets
    // LC_MESSAGES decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = mEnv(name); value && *value) return value;
    return {};
}

eSystemLanguage DesktopLocale::SystemLanguage() const {
    // The presence of the key decides, not its text: an empty name gives Unknown without a look at
    // the environment.
    if (mSettings && mSettings->Has("device.language")) return LanguageOf(mSettings->GetString("device.language"));
    return LanguageOf(EnvironmentLocale());
}

std::optional<std::string> DesktopLocale::RegionCode() const {
    if (mSettings && mSettings->Has("device.region")) {
        const std::string region = Upper(mSettings->GetString("device.region"));
        // An empty setting means no region; it does not fall back to the environment's territory.
        if (region.empty()) return std::nullopt;
        return region;
    }
    return TerritoryOf(EnvironmentLocale());
}

std::optional<std::string> ScriptedLocale::RegionCode() const {
    if (regionFails) throw std::runtime_error("no region service");
    return region;
}

} // namespace engine
