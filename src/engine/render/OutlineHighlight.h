#pragma once
// An outline round a set of shapes (the parts of a model): switched on it shows at once, switched off it
// fades out over `fadeOutDuration` seconds of game time. The targets are held weakly; a new set of targets
// takes the glow off the old ones.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

class OutlineHighlight : public Component {
public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    float width = 0.06f; // local units of each shape
    float fadeOutDuration = 0.3f;
    KF_FIELDS(OutlineHighlight, color, width, fadeOutDuration)

    void SetTargets(const std::vector<ShapeRenderer*>& targets);
    void SetOn(bool on);
    bool IsOn() const { return mOn; }
    // How strongly the outline shows now (1 on, falling to 0 while it fades out).
    float Level() const { return mLevel; }
    std::vector<ShapeRenderer*> Targets() const;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply();
    void Clear();
    std::vector<Ref<ShapeRenderer>> mTargets;
    bool mOn = false;
    float mLevel = 0.0f;
};

} // namespace engine
