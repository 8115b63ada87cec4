/*
 * Shows a burst as a ring of dots that widens and fades. Play only stores a time stamp, and Draw
 * works out the whole picture from the time since then, so no state is kept per dot.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Play() {
    // Playing again during a burst restarts it, as there is just one time stamp.
    ++mPlayCount;
    mPlayedAt = Time::GetTime();
}

// A negative time means no burst; the play count is kept.
void ParticleSystem::Stop() { mPlayedAt = -1.0; }

bool ParticleSystem::IsPlaying() const {
    return mPlayedAt >= 0.0 && Time::GetTime() - mPlayedAt < static_cast<double>(duration);
}

void ParticleSystem::Draw(WorldPainter& painter) {
    if (!IsPlaying() || count <= 0 || duration <= 0.0f) return;
    const float t = static_cast<float>((Time::GetTime() - mPlayedAt) / duration); // 0 to 1 over the burst
    // The ring grows from 30% to 100% of radius. Halfway through, with radius 0.5, it is at 0.5 *
    // 0.65 = 0.325 and the alpha is halved.
    const float out = radius * (0.3f + 0.7f * t);
    glm::vec4 c = color;
    c.a *= 1.0f - t;
    const Transform& tr = GetTransform();
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec2 at(std::cos(a) * out, std::sin(a) * out);
        painter.FillLocalPolygon(tr, ShapeGeometry::Ellipse(at, glm::vec2(dotSize * 0.5f), 8), c, receiveFog);
    }
}

} // namespace engine
