// `kfight --validate`, "cinematics": every template under UltimateCutSceneData/, read as data with its
// timeline. A cinematic ultimate: action values -1 to 4; events in ascending time; per event at least as
// many sound names as sound actions and as stop actions, and as many hit events as hit actions, each hit
// with a real hit index; its sounds in the fighters' sound table; the fog back before the end; a timeline
// with an "Enemy" animation output holding an "Idle_Opponent" clip and an "Environment" output. A big-boss
// cinematic: "Player" and "Enemy" outputs with an "Idle_Player" clip; the intro at least 5.766667 s long;
// every effect entry named after a big boss of the table.
#include <set>
#include <string>
#include <vector>

#include "data/tables/ConfigBigBossAI.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/timeline/TimelineAsset.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

namespace {

// Lower bound in seconds for the intro's timeline, used only by the last check in Boss, which
// allows 1e-6 below it.
constexpr double kIntroMinSeconds = 5.766667;

// Gives 0 for an absent key as well as for a value of another type, so loops bounded by it simply
// do not run. The contains test has to come first, because a const object must not be indexed with
// a key it lacks.
size_t ArraySize(const engine::Json& o, const char* key) {
    return o.contains(key) && o[key].is_array() ? o[key].size() : 0;
}

// Holds the table lookups once for the whole run, while File is called per resource and sends each
// component to Ultimate or Boss by its type. Problems are appended as text and checking goes on,
// so one run can report several.
class CinematicChecks {
public:
    // Copies the names out of the tables here, so the tables must be loaded before construction.
    // Without the sound or big-boss table its set stays empty and every name looked up in it is
    // reported; without the AI table mIntro stays empty and the intro length check is skipped.
    explicit CinematicChecks(std::vector<std::string>& errors) : mErrors(errors) {
        if (const auto& sounds = ConfigDataManager::configSoundCharacter)
            for (const auto& r : sounds->listData) mSounds.insert(r.nameSound);
        if (const auto& bosses = ConfigDataManager::configBigBossInfo)
            for (const auto& b : bosses->records) mBosses.insert(b.nameBigBoss);
        if (const auto& ai = ConfigDataManager::configBigBossAI) mIntro = ai->nameLinkCutSceneBossIntro;
    }

    void File(const std::string& resource) {
        const auto json = engine::Resources::LoadJson(resource);
        const std::string file = engine::Resources::DisplayPath(resource);
        // A resource that gives no object with a components array is passed over without an error
        // from this check.
        if (!json || !json->is_object() || !json->contains("components") || !(*json)["components"].is_array()) return;
        const engine::Json& components = (*json)["components"];
        std::string timeline;
        // A pass of its own before the checks, so the cinematic may stand before or after its
        // TimelinePlayer in the list. With several players the last one's link is used.
        for (const engine::Json& c : components)
            if (c.is_object() && c.value("type", "") == "TimelinePlayer") timeline = c.value("timeline", "");
        for (size_t i = 0; i < components.size(); ++i) {
            const engine::Json& c = components[i];
            if (!c.is_object()) continue;
            // The index counts skipped entries too, so the path in a message matches the position
            // in the file.
            const std::string path = "$.components[" + std::to_string(i) + "]";
            const std::string type = c.value("type", "");
            if (type == "BaseSkillCutSceneTimeLine") Ultimate(file, path, c, timeline);
            else if (type == "BaseCutSceneBoss") Boss(file, path, c, timeline, resource);
        }
    }

private:
    void Error(const std::string& file, const std::string& path, const std::string& message) {
        mErrors.push_back(file + ": " + path + ": " + message);
    }

    // Records its own error for an empty link or a failed load, so a caller that gets null only
    // has to return.
    std::shared_ptr<const engine::TimelineAsset> Timeline(const std::string& file, const std::string& path,
                                                          const std::string& link) {
        if (link.empty()) {
            Error(file, path, "the cinematic has no timeline file");
            return nullptr;
        }
        std::string error;
        auto asset = engine::TimelineAsset::Load(link, &error);
        if (!asset) Error(file, path, "timeline " + link + ": " + error);
        return asset;
    }

    static bool HasClip(const engine::TimelineAsset& a, const std::string& output, const std::string& clip) {
        // Only animation tracks count: a clip of the right name on another kind of track under the
        // same output does not satisfy the check.
        for (const engine::TimelineTrack* t : a.OutputTracks(output))
            if (t->type == engine::TimelineTrackType::Animation)
                for (const engine::TimelineClip& c : t->clips)
                    if (c.name == clip) return true;
        return false;
    }

    // Checks one event, with its JSON path in at, and adds its hit actions to the caller's running
    // total in hits.
    void Event(const std::string& file, const std::string& at, const engine::Json& ev, int& hits) {
        int plays = 0, stops = 0, checks = 0;
        if (ev.contains("arrayActionSkill") && ev["arrayActionSkill"].is_array())
            for (const engine::Json& a : ev["arrayActionSkill"]) {
                // Anything but an integer becomes -99, which fails the range test below, while the
                // message still prints the value as written.
                const int v = a.is_number_integer() ? a.get<int>() : -99;
                if (v < -1 || v > 4) Error(file, at + ".arrayActionSkill", "action " + a.dump() + " is not -1 to 4");
                plays += v == 0;
                stops += v == 1;
                checks += v == 2;
            }
        const size_t names = ArraySize(ev, "arrayNameSound");
        const size_t hitEvents = ArraySize(ev, "arrayHitEvents");
        // Sounds and stops are compared separately, not as a sum, because both index the same name
        // list from 0: two sounds and one stop need two names, not three.
        if (static_cast<size_t>(plays) > names || static_cast<size_t>(stops) > names)
            Error(file, at + ".arrayNameSound", "fewer sound names than sound or stop actions");
        if (static_cast<size_t>(checks) > hitEvents) Error(file, at + ".arrayHitEvents", "fewer hit events than hit actions");
        // Looks at every entry, including those beyond the number of hit actions. A missing
        // hitIndex reads as 0 and is reported like a written 0.
        for (size_t h = 0; h < hitEvents; ++h)
            if (ev["arrayHitEvents"][h].value("hitIndex", 0) == 0)
                Error(file, at + ".arrayHitEvents[" + std::to_string(h) + "].hitIndex", "a hit needs a hit index");
        for (size_t n = 0; n < names; ++n) {
            const engine::Json& name = ev["arrayNameSound"][n];
            // The type test must come first, since get as a string is only valid on a string.
            if (!name.is_string() || !mSounds.count(name.get<std::string>()))
                Error(file, at + ".arrayNameSound[" + std::to_string(n) + "]", "no sound " + name.dump() + " in the sound table");
        }
        hits += checks;
    }

    void Ultimate(const std::string& file, const std::string& path, const engine::Json& c, const std::string& link) {
        int hits = 0;
        if (c.contains("cutSceneTimeLineData") && c["cutSceneTimeLineData"].is_object()) {
            const engine::Json& data = c["cutSceneTimeLineData"];
            double last = -1.0;
            for (size_t e = 0; e < ArraySize(data, "arrayEventAction"); ++e) {
                const engine::Json& ev = data["arrayEventAction"][e];
                const std::string at = path + ".cutSceneTimeLineData.arrayEventAction[" + std::to_string(e) + "]";
                const double time = ev.value("durationAction", 0.0);
                // Equal times pass: 1.2 then 1.2 is accepted, 1.2 then 0.8 is reported. A missing
                // time counts as 0. Since last moves on even after an error, 2.0, 1.0, 1.5 gives
                // one message.
                if (time < last) Error(file, at + ".durationAction", "events must be in ascending time");
                last = time;
                Event(file, at, ev, hits);
            }
        }
        // Stands outside the data block so that a cinematic with no events is caught too. One hit
        // action in any event is enough.
        if (hits == 0 && c.value("canCustomDame", false))
            Error(file, path + ".canCustomDame", "a share of health needs at least one hit action");
        // Loaded after the event checks, so a bad timeline does not hide errors in the event data.
        auto asset = Timeline(file, path + ".playableDirector", link);
        if (!asset) return;
        // A start equal to the duration is also reported.
        if (c.value("frameStartFadeBg", 0.0) >= asset->Duration())
            Error(file, path + ".frameStartFadeBg", "the fog must come back before the timeline ends");
        if (!HasClip(*asset, BaseSkillCutSceneTimeLine::OutputEnemy, BaseSkillCutSceneTimeLine::ClipIdleOpponent))
            Error(file, path + ".playableDirector",
                  "timeline " + link + " has no \"Enemy\" animation output with an \"Idle_Opponent\" clip");
        if (asset->OutputTracks(BaseSkillCutSceneTimeLine::OutputEnvironment).empty())
            Error(file, path + ".playableDirector", "timeline " + link + " has no \"Environment\" output");
    }

    void Boss(const std::string& file, const std::string& path, const engine::Json& c, const std::string& link,
              const std::string& resource) {
        for (size_t i = 0; i < ArraySize(c, "listVFX"); ++i) {
            const std::string name = c["listVFX"][i].value("nameBigBoss", "");
            if (!mBosses.count(name))
                Error(file, path + ".listVFX[" + std::to_string(i) + "].nameBigBoss", "\"" + name + "\" is not a big boss");
        }
        auto asset = Timeline(file, path + ".playableDirector", link);
        if (!asset) return;
        if (!HasClip(*asset, BaseCutSceneBoss::OutputPlayer, BaseCutSceneBoss::ClipIdlePlayer))
            Error(file, path + ".playableDirector",
                  "timeline " + link + " has no \"Player\" animation output with an \"Idle_Player\" clip");
        if (asset->OutputTracks(BaseCutSceneBoss::OutputEnemy).empty())
            Error(file, path + ".playableDirector", "timeline " + link + " has no \"Enemy\" output");
        // The resource carries its folder while the table holds the bare name, hence the prefix.
        // The tolerance absorbs rounding: 5.7666666 s passes, 5.76 s is reported.
        if (!mIntro.empty() && resource == "UltimateCutSceneData/" + mIntro && asset->Duration() < kIntroMinSeconds - 1e-6)
            Error(file, path + ".playableDirector", "the intro is shorter than 5.766667 s (a repeated intro starts there)");
    }

    std::vector<std::string>& mErrors;
    std::set<std::string> mSounds;
    std::set<std::string> mBosses;
    std::string mIntro;
};

} // namespace

KF_REGISTER_VALIDATOR("cinematics", [](std::vector<std::string>& errors) {
    // Must run before the checks object is built, because its constructor reads the tables.
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    CinematicChecks c(errors);
    for (const std::string& resource : engine::Resources::List("UltimateCutSceneData")) c.File(resource);
})
