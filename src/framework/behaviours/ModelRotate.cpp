/*
 * Accumulates Euler angles and writes them whole to the transform. Awake must run before OnEnable
 * and Update, which use the pointer it stores without a check.
 */
#include "framework/behaviours/ModelRotate.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace KFramework {

void ModelRotate::Awake() { mTransform = &GetTransform(); }

void ModelRotate::OnEnable() {
    mAngles = {0.0f, 180.0f, 0.0f};
    mTransform->SetEulerAngles(mAngles);
}

void ModelRotate::Update() {
    mAngles += rotateSpeed * static_cast<float>(engine::Time::DeltaTime());
    mTransform->SetEulerAngles(mAngles);
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::ModelRotate)
