#pragma once
// The device's language and region. The desktop reads the first set of LC_ALL, LC_MESSAGES and LANG
// ("zh_CN.UTF-8"): the language code gives the language (zh_CN and zh_SG are Chinese Simplified, zh_TW, zh_HK
// and zh_MO Chinese Traditional, any other zh plain Chinese; "C" and "POSIX" are English), the territory the
// region. The settings "device.language" (a locale name such as "zh" or "en_US") and "device.region" ("US")
// override each on its own, so the two can differ. ScriptedLocale is the test double.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Settings;

enum class eSystemLanguage { Unknown = 0, English, Chinese, ChineseSimplified, ChineseTraditional, Other };
const char* SystemLanguageName(eSystemLanguage language);

class Locale {
public:
    virtual ~Locale() = default;
    virtual eSystemLanguage SystemLanguage() const = 0;
    // The region's two-letter code in capitals; none when there is no region to read. May throw when the
    // platform fails to answer.
    virtual std::optional<std::string> RegionCode() const = 0;

    // From a locale name ("zh_TW.UTF-8@euro"): its language, and its territory in capitals when it has one.
    static eSystemLanguage LanguageOf(const std::string& localeName);
    static std::optional<std::string> TerritoryOf(const std::string& localeName);
};

class DesktopLocale : public Locale {
public:
    using EnvLookup = std::function<const char*(const char*)>;
    explicit DesktopLocale(std::shared_ptr<const Settings> settings, EnvLookup env = nullptr);

    eSystemLanguage SystemLanguage() const override;
    std::optional<std::string> RegionCode() const override;
    // The locale name the environment gives (LC_ALL, then LC_MESSAGES, then LANG), or "".
    std::string EnvironmentLocale() const;

private:
    std::shared_ptr<const Settings> mSettings;
    EnvLookup mEnv;
};

class ScriptedLocale : public Locale {
public:
    eSystemLanguage language = eSystemLanguage::English;
    std::optional<std::string> region = std::string("US");
    // The region read fails (throws), as a platform without a region service does.
    bool regionFails = false;

    eSystemLanguage SystemLanguage() const override { return language; }
    std::optional<std::string> RegionCode() const override;
};

} // namespace engine
