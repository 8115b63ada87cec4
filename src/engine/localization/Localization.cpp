/*
 * Keeps a map of terms per language and looks texts up in the current one. A language enters the
 * map through AddLanguage, from a caller's JSON or from a file read by LoadLanguage, and only
 * after ParseTerms has accepted the whole of it. Listeners run on a switch of language and on new
 * terms for the current one, once the new state is in place. The validator at the end uses the
 * same parser without a Localization object.
 */
#include "engine/localization/Localization.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// The resource path of a language's file.
std::string LanguagePath(const std::string& language) { return std::string(Localization::kFolder) + "/" + language; }
} // namespace

Localization& Localization::I() {
    Engine& engine = Engine::I();
    if (auto* l = engine.GetService<Localization>()) return *l;
    auto made = std::make_shared<Localization>();
    engine.SetService<Localization>(made);
    return *made;
}

// The map is asked before the disk, so a language given to AddLanguage needs no file. Naming the
// current language again returns true without running the listeners.
bool Localization::SetCurrentLanguage(const std::string& language) {
    if (language == mCurrent) return true;
    if (!mLanguages.count(language) && !LoadLanguage(language)) {
        Log::Error("localisation: language '", language, "' is not available; staying with '",
                   mCurrent.empty() ? std::string("(none)") : mCurrent, "'");
        return false;
    }
    // Set only after loading: during LoadLanguage the name still differs from mCurrent, so
    // AddLanguage stays quiet and the listeners run once, below.
    mCurrent = language;
    RaiseChanged();
    return true;
}

std::vector<std::string> Localization::AvailableLanguages() {
    std::vector<std::string> out;
    const std::string prefix = std::string(kFolder) + "/";
    // Cuts the folder and slash, 13 characters: "Localization/English" becomes "English", the form
    // LanguagePath takes.
    for (const std::string& path : Resources::List(kFolder)) out.push_back(path.substr(prefix.size()));
    return out;
}

bool Localization::LoadLanguage(const std::string& language) {
    // The name becomes part of a resource path, so separators and dots are refused to keep it a
    // single name directly under kFolder.
    if (language.empty() || language.find_first_of("/\\.") != std::string::npos) {
        Log::Error("localisation: '", language, "' is not a language name");
        return false;
    }
    const std::string path = LanguagePath(language);
    auto json = Resources::LoadJson(path);
    if (!json) return false; // Resources has reported why
    std::vector<std::string> errors;
    if (!AddLanguage(language, *json, errors)) {
        for (const auto& e : errors) Log::Error(Resources::FilePath(path), ": ", e);
        return false;
    }
    return true;
}

bool Localization::ParseTerms(const Json& json, std::map<std::string, std::string>& out, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether it grew here.
    const size_t before = errors.size();
    if (!json.is_object()) {
        errors.push_back(std::string("$: expected an object, got ") + JsonTypeName(json));
        return false;
    }
    auto terms = json.find("terms");
    if (terms == json.end()) {
        errors.push_back("$: missing \"terms\"");
        return false;
    }
    if (!terms->is_object()) {
        errors.push_back(std::string("$.terms: expected an object, got ") + JsonTypeName(*terms));
        return false;
    }
    // Filled aside and moved to out only when no term failed, so a bad file leaves the caller's
    // map as it was.
    std::map<std::string, std::string> parsed;
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        if (!it.value().is_string()) {
            errors.push_back("$.terms." + it.key() + ": expected a string, got " + JsonTypeName(it.value()));
            continue;
        }
        if (it.key().empty()) {
            errors.push_back("$.terms: a term has an empty name");
            continue;
        }
        parsed[it.key()] = it.value().get<std::string>();
    }
    if (errors.size() != before) return false;
    out = std::move(parsed);
    return true;
}

bool Localization::AddLanguage(const std::string& language, const Json& json, std::vector<std::string>& errors) {
    std::map<std::string, std::string> terms;
    if (!ParseTerms(json, terms, errors)) return false;
    mLanguages[language] = std::move(terms);
    if (language == mCurrent) RaiseChanged();
    return true;
}

bool Localization::HasTerm(const std::string& term) const {
    auto lang = mLanguages.find(mCurrent);
    return lang != mLanguages.end() && lang->second.count(term) != 0;
}

std::string Localization::GetTranslation(const std::string& term) const {
    auto lang = mLanguages.find(mCurrent);
    if (lang != mLanguages.end()) {
        auto it = lang->second.find(term);
        if (it != lang->second.end()) return it->second;
        // insert reports true only for a new entry, which limits the warning to the first miss.
        // The newline keeps language and term apart in the key; an empty term comes back empty
        // without a warning.
        if (!term.empty() && mWarned.insert(mCurrent + "\n" + term).second)
            Log::Warning("localisation: no term '", term, "' in ", mCurrent);
    }
    return term;
}

std::string Localization::Translate(const std::string& term, const LocalizationParams& params) const {
    return ApplyParameters(GetTranslation(term), params);
}

// With n = Bo, "Hi {[n]}!" has open 3 and close 6: "Hi " is copied, name is "n", Bo is added, and
// i moves to 8, leaving "!" for the last append.
std::string Localization::ApplyParameters(const std::string& text, const LocalizationParams& params) {
    if (params.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find("{[", i);
        if (open == std::string::npos) break;
        size_t close = text.find("]}", open + 2);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const std::string name = text.substr(open + 2, close - open - 2);
        const std::string* value = nullptr;
        for (const auto& [k, v] : params)
            if (k == name) {
                // With duplicate names the first pair wins.
                value = &v;
                break;
            }
        if (value) out += *value;
        else out.append(text, open, close + 2 - open);
        i = close + 2;
    }
    // Also copies the rest of the text from an opening mark that is never closed.
    out.append(text, i, std::string::npos);
    return out;
}

int Localization::AddLanguageChangedListener(std::function<void()> fn) {
    // Counts up without reusing ids, which lets RaiseChanged tell by id alone that a listener is
    // gone.
    const int id = mNextListener++;
    mListeners[id] = std::move(fn);
    return id;
}

void Localization::RemoveLanguageChangedListener(int id) { mListeners.erase(id); }

void Localization::RaiseChanged() {
    // A copy: listeners may add or remove listeners.
    auto listeners = mListeners;
    for (auto& [id, fn] : listeners) {
        // One removed earlier in this round is skipped, though the copy still has it; one added
        // now waits for the next change.
        if (!fn || !mListeners.count(id)) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("exception in a language-changed listener: ", e.what());
        } catch (...) {
            Log::Error("unknown exception in a language-changed listener");
        }
    }
}

// `kfight --validate`: every language file, and that the default language is there.
KF_REGISTER_VALIDATOR("localization", [](std::vector<std::string>& errors) {
    const auto languages = Localization::AvailableLanguages();
    const std::string fallback = Localization::kDefaultLanguage;
    if (std::find(languages.begin(), languages.end(), fallback) == languages.end())
        errors.push_back(Resources::FilePath(LanguagePath(fallback)) + ": missing (the game starts in this language)");
    for (const std::string& language : languages) {
        const std::string path = LanguagePath(language);
        std::string error;
        auto json = Resources::LoadJson(path, &error);
        if (!json) {
            errors.push_back(error.empty() ? Resources::FilePath(path) + ": cannot be read" : error);
            continue;
        }
        std::map<std::string, std::string> terms;
        // Collected apart so each message can be given its file's path; the parsed terms are
        // dropped.
        std::vector<std::string> local;
        Localization::ParseTerms(*json, terms, local);
        for (const auto& e : local) errors.push_back(Resources::FilePath(path) + ": " + e);
    }
})

} // namespace engine
