#pragma once
// The game's texts by term, one file per language: assets/Localization/<Language>.json (format in that
// folder's README). A term with parameters names them as {[name]}; Translate fills them in by name.
// A missing term shows its own text (the term), and is warned about once per language.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Engine;

using LocalizationParams = std::vector<std::pair<std::string, std::string>>;

class Localization {
public:
    static constexpr const char* kFolder = "Localization";
    static constexpr const char* kDefaultLanguage = "English";

    Localization() = default;
    // The running engine's localisation, made on first use (no language set yet: terms show as themselves).
    static Localization& I();

    // Loads the language's file if needed and makes it current; the change listeners run when the language
    // changes. A language that cannot be loaded is reported and the current one stays.
    bool SetCurrentLanguage(const std::string& language);
    const std::string& CurrentLanguage() const { return mCurrent; }
    // Languages with a file in the assets folder, sorted.
    static std::vector<std::string> AvailableLanguages();

    // Adds (or replaces) a language from parsed JSON; errors carry the JSON path.
    bool AddLanguage(const std::string& language, const Json& json, std::vector<std::string>& errors);
    // Parses a language file's JSON into terms, reporting every problem.
    static bool ParseTerms(const Json& json, std::map<std::string, std::string>& out, std::vector<std::string>& errors);

    bool HasTerm(const std::string& term) const;
    // The current language's text for the term, or the term itself.
    std::string GetTranslation(const std::string& term) const;
    // GetTranslation with its {[name]} parameters filled in.
    std::string Translate(const std::string& term, const LocalizationParams& params) const;
    // Fills {[name]} placeholders in one pass: values are inserted as they are (never expanded again);
    // placeholders without a value stay visible.
    static std::string ApplyParameters(const std::string& text, const LocalizationParams& params);

    int AddLanguageChangedListener(std::function<void()> fn);
    void RemoveLanguageChangedListener(int id);

private:
    bool LoadLanguage(const std::string& language);
    void RaiseChanged();

    std::map<std::string, std::map<std::string, std::string>> mLanguages;
    std::string mCurrent;
    std::map<int, std::function<void()>> mListeners;
    int mNextListener = 1;
    mutable std::set<std::string> mWarned;
};

} // namespace engine
