#pragma once
// The interface sounds (by MenuSoundIndex) and the one music track playing at a time (by MusicIndex). Sounds
// are silent while the player's sound setting is off, music requests are ignored while music is off; with
// no player record yet, every gated call does nothing.
//
// The entries are data: set on the manager's object by a template, or, when it has none, read from
// assets/Audio/AudioManager.json ({"sounds":[{"soundIndex":"CLICK","clip":"menu_click"}],"musics":[...]}).
// Every entry gets its own audio source on a child "sound_<i>" / "music_<i>" when the manager starts (or
// at its first call, whichever comes first).
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/Reflect.h"
#include "framework/audio/MenuSound.h"
#include "framework/audio/Music.h"
#include "framework/singleton/SingletonMono.h"

namespace KFramework {

class AudioManager : public SingletonMono<AudioManager> {
public:
    static constexpr const char* kTablePath = "Audio/AudioManager";

    std::vector<MenuSound> sounds;
    std::vector<Music> musics;
    MusicIndex currentMusic = MusicIndex::None;
    KF_FIELDS(AudioManager, sounds, musics)

    void PlaySound(MenuSoundIndex index);
    // Plays a menu sound on the game's audio manager; a tool or test without one plays nothing.
    static void Play(MenuSoundIndex index);
    void StopSound(MenuSoundIndex index);
    // The sound of that index is playing now.
    bool IsSoundPlaying(MenuSoundIndex index);
    // Switches to the first track of that index from its start; the track already current is left playing.
    void PlayMusic(MusicIndex index);
    // Stops the current track; currentMusic keeps its value.
    void StopMusic();
    void PauseMusic();
    void UnPauseMusic();
    // Despite the names: set every sound's (music's) volume to the value.
    void GetVolumeSound(float value);
    void GetVolumeMusic(float value);

    // Reads an entry table; false and errors ("file: JSON path: message") on a bad file, good entries kept.
    static bool ParseTable(const engine::Json& json, const std::string& file, std::vector<MenuSound>& outSounds,
                           std::vector<Music>& outMusics, std::vector<std::string>& errors);
    // Loads kTablePath into the entries.
    bool LoadTable();

    MenuSound* FindSound(MenuSoundIndex index);
    // The sound of that index with its volume and pitch set, or null when sound is off or it has none.
    MenuSound* PrepareSound(MenuSoundIndex index);
    Music* FindMusic(MusicIndex index);
    // Makes the sources when they are not made yet.
    void EnsureSources();

protected:
    void Awake() override;
    void Start() override;

private:
    bool mSourcesBuilt = false;
};

} // namespace KFramework
