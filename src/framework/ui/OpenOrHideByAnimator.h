#pragma once
// A transition that switches an animator to a named state, waits a fixed time and then acts. The wait is in
// game seconds, or in real seconds when the game is paused (time scale 0) as the wait begins.
//
//   operation          state / duration                block at start    block at end   action
//   PlayAnimShow       nameAnimShow / durationShow     lowered (*)       -              always
//   PlayAnimHide       nameAnimHide / durationHide     raised (*)        lowered (*)    always
//   PlayAnimDefault    nameAnimDefault / ...Default    -                 -              always
//   PlayAnimCustom     nameAnimCustom / ...Custom      raised (*)        lowered (*)    unless disableActionCustom
//   PlayAnim           given                           raised (*)        lowered (*)    always
//   PlayAnimOtherAnim  given                           raised (*)        lowered (*)    unless disableActionCustom
//   (*) only with canShowBlock
//
// So an opening screen is usable at once, and closing ones keep input blocked for their whole wait. Nothing
// stops a running transition: a second call runs beside the first. The routines run on the UI's run-long
// host, so the block is lowered even when the screen goes away mid-transition. disableActionCustom is read
// when the wait ends.
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseAnimationOpenOrHide.h"

namespace KFramework {

class OpenOrHideByAnimator : public BaseAnimationOpenOrHide {
public:
    engine::Ref<engine::Animator> animatorMenu;
    std::string nameAnimShow;
    std::string nameAnimHide;
    std::string nameAnimDefault;
    std::string nameAnimCustom;
    float durationShow = 0.0f;
    float durationHide = 0.0f;
    float durationDefault = 0.0f;
    float durationCustom = 0.0f;
    KF_FIELDS(OpenOrHideByAnimator, animatorMenu, nameAnimShow, nameAnimHide, nameAnimDefault, nameAnimCustom,
              durationShow, durationHide, durationDefault, durationCustom)

    bool disableActionCustom() const { return *mDisableActionCustom.flag; }
    void disableActionCustom(bool value) { *mDisableActionCustom.flag = value; }

    void PlayAnimShow(UIAction action, bool canShowBlock) override;
    void PlayAnimHide(UIAction action, bool canShowBlock) override;
    void PlayAnimDefault(UIAction action, bool canShowBlock) override;
    void PlayAnimCustom(UIAction action, bool canShowBlock) override;
    void PlayAnim(const std::string& nameAnim, float duration, UIAction action, bool canShowBlock);
    void PlayAnimOtherAnim(const std::string& nameAnim, float duration, UIAction action, bool canShowBlock);

private:
    enum class BlockStep { None, Show, Hide };
    void Run(const std::string& state, float duration, UIAction action, BlockStep atStart, BlockStep atEnd,
             bool suppressible);
    static engine::Routine CRPlay(engine::Ref<engine::Animator> animator, std::string state, float duration, UIAction action,
                                  BlockStep atStart, BlockStep atEnd, std::shared_ptr<const bool> suppress);
    static void DoBlock(BlockStep step);

    // Shared with running routines, which outlive the screen when it is destroyed. A copy gets its own
    // flag: running routines keep following the original's.
    struct OwnFlag {
        std::shared_ptr<bool> flag = std::make_shared<bool>(false);
        OwnFlag() = default;
        OwnFlag(const OwnFlag& other) : flag(std::make_shared<bool>(*other.flag)) {}
        OwnFlag& operator=(const OwnFlag& other) {
            if (this != &other) flag = std::make_shared<bool>(*other.flag);
            return *this;
        }
    };
    OwnFlag mDisableActionCustom;
};

} // namespace KFramework
