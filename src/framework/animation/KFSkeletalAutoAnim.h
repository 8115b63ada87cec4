#pragma once
// A data holder for skeletal animation lists that templates may carry; it has no behaviour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "framework/animation/AutoAnimInfo.h"

namespace KFramework::Anim {

class KFSkeletalAutoAnim : public engine::Component {
public:
    std::vector<AutoAnimInfo> AnimFlowData;
    KF_FIELDS(KFSkeletalAutoAnim, AnimFlowData)
};

} // namespace KFramework::Anim
