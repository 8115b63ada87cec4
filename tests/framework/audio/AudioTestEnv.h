/*
 * Gives audio tests access to the recorder and turns its event list into two answers: what sounds
 * now and how often a clip was started. SetUp must run before rec is used, and record stays null
 * until MakeRecord is called.
 */
#pragma once
// A framework test with a loaded new-player record and the recording audio backend.
#include <map>
#include <set>
#include <string>

#include "data/record/GameData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "framework/FrameworkTestEnv.h"

namespace kftest {

class AudioTestBase : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        rec = engine::AudioSystem::I().Recorder();
        ASSERT_NE(rec, nullptr);
    }
    void MakeRecord(bool sound = true, bool music = true) {
        record = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        record->SetData("");
        // Set after SetData, so the arguments win over whatever it loads.
        record->SetSoundStatus(sound);
        record->SetMusicStatus(music);
    }
    // The clips sounding now.
    std::multiset<std::string> Playing() const {
        std::map<int, std::string> clips;
        // A later start on the same voice number overwrites the earlier one, leaving the latest
        // clip.
        for (const auto& e : rec->EventsOf(engine::eAudioEvent::Play)) clips[e.voice] = e.clip;
        std::multiset<std::string> out;
        // A multiset keeps duplicates, so one clip on two voices counts twice.
        for (int v : rec->PlayingVoices()) out.insert(clips[v]);
        return out;
    }
    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const auto& e : rec->EventsOf(engine::eAudioEvent::Play)) n += e.clip == clip ? 1 : 0;
        return n;
    }

    engine::NullAudioBackend* rec = nullptr;
    GameData* record = nullptr;
};

} // namespace kftest
