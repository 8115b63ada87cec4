#pragma once
// Plays a local video file into a run-time texture. There is no video decoder on the desktop: the player is
// a placeholder that is prepared at once, "plays" for "promo.video_seconds" (5) of real time while it draws a
// labelled "PROMO VIDEO" card with a progress bar into its target texture, and then raises its end event
// (every time round when looping). ScriptedVideoPlayer is the double: its time only moves when stepped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class AudioSource;

class VideoPlayer : public Component {
public:
    static constexpr double kDefaultClipSeconds = 5.0;
    static constexpr const char* kLabel = "PROMO VIDEO";

    std::string url;
    bool isLooping = false;
    // The picture it draws into; none: it plays without drawing.
    TexturePtr targetTexture;
    // Where its sound goes (the placeholder has none, so only the volume is kept there).
    AudioSource* audioOutput = nullptr;
    KF_FIELDS(VideoPlayer, url, isLooping)

    void Prepare();
    bool IsPrepared() const { return mPrepared; }
    void Play();
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    double Time() const { return mTime; }
    // The clip's length in seconds.
    double Length() const;

    // The end event (raised when a play reaches the end); returns an id for RemoveLoopPointReached.
    int AddLoopPointReached(std::function<void(VideoPlayer&)> handler);
    void RemoveLoopPointReached(int id);

protected:
    void Update() override;
    // Moves the clip on by that many seconds.
    void Advance(double seconds);
    virtual bool ManualClock() const { return false; }

private:
    void DrawCard(bool full);

    bool mPrepared = false;
    bool mPlaying = false;
    double mTime = 0.0;
    int mNextId = 0;
    std::vector<std::pair<int, std::function<void(VideoPlayer&)>>> mLoopPointReached;
};

class ScriptedVideoPlayer : public VideoPlayer {
public:
    void Step(double seconds) { Advance(seconds); }

protected:
    bool ManualClock() const override { return true; }
};

} // namespace engine
