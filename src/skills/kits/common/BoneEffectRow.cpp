/*
 * Lights a row of effect objects one call at a time by hanging each on a bone, then hides the row
 * or takes it home. Nothing is remembered between calls: the caller owns both the row and the
 * index, and starts the row again by setting the index to 0.
 */
#include "skills/kits/common/BoneEffectRow.h"

#include <cmath>

#include "engine/core/GameObject.h"

void BoneEffectRow::ShowNext(const std::vector<EffectUltimateData>& row, int32_t& index, engine::GameObject* body,
                             engine::GameObject* hand) {
    if (index < 0 || index >= static_cast<int32_t>(row.size())) return;
    const EffectUltimateData& record = row[static_cast<size_t>(index)];
    const bool onBody = index == 0;
    // Counted before the null checks, so a record that cannot be shown still uses its turn: with
    // index 1 and no hand bone, nothing lights and the next call takes record 2.
    ++index;
    engine::GameObject* effect = record.propObject.Get();
    engine::GameObject* bone = onBody ? body : hand;
    if (effect == nullptr || bone == nullptr) return;
    effect->SetParent(bone, false);
    engine::Transform& t = effect->GetTransform();
    if (!onBody) {
        glm::vec3 scale = t.LocalScale();
        scale.x = std::fabs(scale.x);
        t.SetLocalScale(scale);
    }
    t.SetLocalPosition(record.offset);
    effect->SetActive(true);
}

void BoneEffectRow::HideAll(const std::vector<EffectUltimateData>& row) {
    for (const EffectUltimateData& record : row)
        if (engine::GameObject* effect = record.propObject.Get()) effect->SetActive(false);
}

void BoneEffectRow::PutBack(const std::vector<EffectUltimateData>& row, engine::GameObject* skillObject) {
    for (const EffectUltimateData& record : row) {
        engine::GameObject* effect = record.propObject.Get();
        if (effect == nullptr) continue;
        // With no skill object the effect keeps its present parent, yet is still zeroed and
        // hidden.
        if (skillObject && effect->Parent() != skillObject) effect->SetParent(skillObject, true);
        effect->GetTransform().SetPosition(glm::vec3(0.0f));
        effect->GetTransform().SetEulerAngles(glm::vec3(0.0f));
        effect->SetActive(false);
    }
}
