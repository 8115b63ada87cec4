/*
 * Loads the interface sounds and music tracks from a table, gives them audio sources and plays
 * them by index. Awake fills empty lists from the table, then Start or an earlier call builds the
 * sources through EnsureSources. Volume and pitch live in the entries and are copied to the source
 * when a sound or track is started, so the entry is the value that lasts. The validator at the end
 * parses the same table with the same code and also checks that it is complete and that its clips
 * exist.
 */
#include "framework/audio/AudioManager.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "framework/audio/AudioSettings.h"

KF_REGISTER_COMPONENT(KFramework::AudioManager)

namespace KFramework {

namespace {

// A missing key and a value that isn't an array are errors, while an empty array is accepted and
// adds nothing.
template <class T>
void ReadEntries(const engine::Json& json, const char* key, const std::string& file, std::vector<T>& out,
                 std::vector<std::string>& errors) {
    auto it = json.find(key);
    if (it == json.end()) {
        errors.push_back(file + ": $: missing \"" + key + "\"");
        return;
    }
    if (!it->is_array()) {
        errors.push_back(file + ": $." + key + ": expected an array, got " + engine::JsonTypeName(*it));
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        // A new reader per entry keeps its errors apart and starts their path at the entry, such
        // as $.sounds[2].
        engine::JsonReader r("$." + std::string(key) + "[" + std::to_string(i) + "]");
        T entry;
        // A bad entry is reported and left out, and reading goes on. If entry 1 of 3 fails,
        // entries 0 and 2 end up at positions 0 and 1 of the output.
        if (engine::ReadJson((*it)[i], entry, r)) out.push_back(std::move(entry));
        else errors.push_back(file + ": " + r.ErrorText());
    }
}

} // namespace

bool AudioManager::ParseTable(const engine::Json& json, const std::string& file, std::vector<MenuSound>& outSounds,
                              std::vector<Music>& outMusics, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means that this call added none, not
    // that the list is empty.
    const size_t before = errors.size();
    if (!json.is_object()) {
        errors.push_back(file + ": $: expected an object, got " + engine::JsonTypeName(json));
        return false;
    }
    ReadEntries(json, "sounds", file, outSounds, errors);
    ReadEntries(json, "musics", file, outMusics, errors);
    return errors.size() == before;
}

bool AudioManager::LoadTable() {
    std::string error;
    const std::string file = engine::Resources::DisplayPath(kTablePath);
    auto json = engine::Resources::LoadJson(kTablePath, &error);
    // This return comes before the lists are cleared, so an unreadable file leaves the present
    // entries as they were.
    if (!json) {
        engine::Log::Error("AudioManager: cannot read ", file, (error.empty() ? "" : ": "), error);
        return false;
    }
    std::vector<std::string> errors;
    sounds.clear();
    musics.clear();
    // A false result can still leave usable entries behind, because the good ones have been added
    // by then.
    const bool ok = ParseTable(*json, file, sounds, musics, errors);
    for (const auto& e : errors) engine::Log::Error(e);
    return ok;
}

void AudioManager::Awake() {
    // A manager made on demand carries no entries: it takes the game's table.
    if (sounds.empty() && musics.empty()) LoadTable();
}

void AudioManager::Start() { EnsureSources(); }

void AudioManager::EnsureSources() {
    if (mSourcesBuilt) return;
    // Set before building and never reset here, so the sources are made once. Entries added to the
    // lists afterwards get no source, which is why callers test source before using it.
    mSourcesBuilt = true;
    engine::GameObject* owner = GetGameObject();
    for (size_t i = 0; i < sounds.size(); ++i) {
        auto* source = engine::GameObject::Create("sound_" + std::to_string(i), owner)->AddComponent<engine::AudioSource>();
        source->clip = sounds[i].clip;
        source->loop = sounds[i].isLoop;
        sounds[i].source.Reset(source);
    }
    for (size_t i = 0; i < musics.size(); ++i) {
        auto* source = engine::GameObject::Create("music_" + std::to_string(i), owner)->AddComponent<engine::AudioSource>();
        source->clip = musics[i].clip;
        // Music loops whatever its entry says, whereas a sound takes the loop flag of its entry.
        source->loop = true;
        source->channel = engine::AudioChannel::Music;
        musics[i].source.Reset(source);
    }
}

// With two entries of one index the first wins; null when there is none.
MenuSound* AudioManager::FindSound(MenuSoundIndex index) {
    for (MenuSound& s : sounds)
        if (s.soundIndex == index) return &s;
    return nullptr;
}

Music* AudioManager::FindMusic(MusicIndex index) {
    for (Music& m : musics)
        if (m.musicIndex == index) return &m;
    return nullptr;
}

MenuSound* AudioManager::PrepareSound(MenuSoundIndex index) {
    if (!AudioSettings::SoundOn()) return nullptr;
    // A call may come before Start, so the sources are made here if needed; without them the check
    // below would turn the request away.
    EnsureSources();
    MenuSound* s = FindSound(index);
    if (!s || !s->source) return nullptr;
    // Copied on each request, so a change to the entry's volume or pitch takes effect the next
    // time the sound is used.
    s->source->volume = s->volume;
    s->source->pitch = s->pitch;
    return s;
}

void AudioManager::PlaySound(MenuSoundIndex index) {
    if (MenuSound* s = PrepareSound(index)) s->source->Play();
}

// A plain query: it neither builds sources nor looks at the sound setting, and answers false while
// the entry has no source.
bool AudioManager::IsSoundPlaying(MenuSoundIndex index) {
    MenuSound* sound = FindSound(index);
    return sound && sound->source && sound->source->IsPlaying();
}

void AudioManager::StopSound(MenuSoundIndex index) {
    if (MenuSound* s = PrepareSound(index)) s->source->Stop();
}

void AudioManager::PlayMusic(MusicIndex index) {
    if (!AudioSettings::MusicOn()) return;
    EnsureSources();
    // Each entry stops the current track until one of the requested index has started; a request for an
    // index no entry has therefore stops the music and keeps currentMusic.
    for (Music& m : musics) {
        // With tracks A and B in the list and A current, a request for B stops A on the first
        // pass, then starts B on the second and makes it current. This check ends the loop on the
        // next pass, before StopMusic could silence the new track. If A itself is requested, the
        // loop ends at once and A is left alone.
        if (currentMusic == index) break;
        StopMusic();
        if (m.musicIndex == index && m.source) {
            m.source->volume = m.volume;
            m.source->pitch = m.pitch;
            m.source->Play();
            currentMusic = index;
        }
    }
}

void AudioManager::StopMusic() {
    EnsureSources();
    // Before the first track has started, currentMusic is None, and nothing is stopped unless an
    // entry carries that index.
    if (Music* m = FindMusic(currentMusic); m && m->source) m->source->Stop();
}

void AudioManager::PauseMusic() {
    EnsureSources();
    if (Music* m = FindMusic(currentMusic); m && m->source) m->source->Pause();
}

void AudioManager::UnPauseMusic() {
    EnsureSources();
    if (Music* m = FindMusic(currentMusic); m && m->source) m->source->UnPause();
}

void AudioManager::GetVolumeSound(float value) {
    EnsureSources();
    for (MenuSound& s : sounds) {
        // The entry is changed along with the source: PrepareSound copies the entry's volume over
        // the source's, so a change to the source alone would be lost at the next play.
        s.volume = value;
        if (s.source) s.source->volume = value;
    }
}

void AudioManager::GetVolumeMusic(float value) {
    EnsureSources();
    for (Music& m : musics) {
        // Kept in the entry too, because PlayMusic sets the source from it when the track starts.
        m.volume = value;
        if (m.source) m.source->volume = value;
    }
}

void AudioManager::Play(MenuSoundIndex index) {
    // The null check lets callers ask for a sound without first making sure that a manager exists.
    if (AudioManager* audio = AudioManager::I()) audio->PlaySound(index);
}

} // namespace KFramework

// The game's table must name a sound for every interface sound and a track for every music index.
KF_REGISTER_VALIDATOR("audio", [](std::vector<std::string>& errors) {
    using namespace KFramework;
    const std::string file = engine::Resources::DisplayPath(AudioManager::kTablePath);
    std::string error;
    auto json = engine::Resources::LoadJson(AudioManager::kTablePath, &error);
    if (!json) {
        errors.push_back(file + ": $: " + (error.empty() ? "missing" : error));
        return;
    }
    std::vector<MenuSound> sounds;
    std::vector<Music> musics;
    // The result is not needed, since the errors are already in the list; the checks below go on
    // with the entries that could be read, so one run reports as much as possible.
    AudioManager::ParseTable(*json, file, sounds, musics, errors);
    // Index values are taken to run from 0 to the count minus one, so an index added to the enum
    // and its count needs a table entry as well. An entry that failed to parse is also reported
    // here as missing, unless another has its index.
    for (int i = 0; i < kMenuSoundCount; ++i) {
        bool found = false;
        for (const auto& s : sounds) found = found || static_cast<int>(s.soundIndex) == i;
        if (!found) errors.push_back(file + ": $.sounds: no entry for " + MenuSoundIndexName(static_cast<MenuSoundIndex>(i)));
    }
    for (int i = 0; i < kMusicCount; ++i) {
        bool found = false;
        for (const auto& m : musics) found = found || static_cast<int>(m.musicIndex) == i;
        if (!found) errors.push_back(file + ": $.musics: no entry for " + MusicIndexName(static_cast<MusicIndex>(i)));
    }
    // Clip names are checked against the sound library, so a misspelt one is reported by
    // validation and not first noticed in play.
    engine::SoundLibrary library;
    library.Load();
    auto checkClip = [&](const std::string& clip, const std::string& path) {
        if (clip.empty()) errors.push_back(file + ": " + path + ": empty");
        else if (!library.Has(clip)) errors.push_back(file + ": " + path + ": no sound \"" + clip + "\" in Sounds.json");
    };
    for (size_t i = 0; i < sounds.size(); ++i) checkClip(sounds[i].clip, "$.sounds[" + std::to_string(i) + "].clip");
    for (size_t i = 0; i < musics.size(); ++i) checkClip(musics[i].clip, "$.musics[" + std::to_string(i) + "].clip");
});
