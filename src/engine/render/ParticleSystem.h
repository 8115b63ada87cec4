#pragma once
// A particle system stand-in: there are no particles, only a record of each Play and a short burst of
// placeholder dots drawn around the object for `duration` seconds of game time after it. Effects play it;
// tests read PlayCount().
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/WorldRenderer.h"

namespace engine {

class ParticleSystem : public WorldRenderer {
public:
    float duration = 0.3f;  // seconds the burst shows
    int32_t count = 6;      // dots in the burst
    float radius = 0.5f;    // how far the dots fly, world units
    float dotSize = 0.12f;  // dot diameter, world units

    KF_FIELDS_DERIVED(ParticleSystem, WorldRenderer, duration, count, radius, dotSize)

    void Play();
    void Stop();
    int PlayCount() const { return mPlayCount; }
    // A burst is showing (played and not yet past its duration).
    bool IsPlaying() const;

    void Draw(WorldPainter& painter) override;

private:
    int mPlayCount = 0;
    double mPlayedAt = -1.0;
};

} // namespace engine
