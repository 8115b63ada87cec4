#pragma once
// The running engine's animation: loads and caches clip libraries, controllers and override sets by name,
// and advances every animator and clip player once a frame, after the routine pass and before the tweens
// (FramePhase::Tweens, early), so LateUpdate and the renderer see this frame's state.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideSet.h"
#include "engine/animation/ClipLibrary.h"

namespace engine {

class Animator;
class ClipPlayer;
class Engine;

class AnimationSystem {
public:
    static constexpr int kHookOrder = -100;

    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& I();

    // By name ("Fighter") or resource path; nullptr when missing or broken (reported once, with the file and
    // the JSON path of every problem).
    std::shared_ptr<const ClipLibrary> GetClipLibrary(const std::string& name);
    std::shared_ptr<const AnimatorController> GetController(const std::string& name);
    std::shared_ptr<const AnimatorOverrideSet> GetOverrideSet(const std::string& name);

    // Content made in code (tests, tools) under a name, in place of a file.
    void AddClipLibrary(std::shared_ptr<const ClipLibrary> library);
    void AddController(std::shared_ptr<const AnimatorController> controller);
    void AddOverrideSet(std::shared_ptr<const AnimatorOverrideSet> set);

    // Checks one file of each kind, for the asset validator: every problem, prefixed with the file.
    static bool CheckClipLibrary(const std::string& name, std::vector<std::string>& errors);
    static bool CheckController(const std::string& name, std::vector<std::string>& errors);
    static bool CheckOverrideSet(const std::string& name, std::vector<std::string>& errors);

    // Each component registers once (in Awake) and unregisters when destroyed.
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(ClipPlayer* player);
    void Unregister(ClipPlayer* player);
    // One pass (the frame hook).
    void Update();

private:
    Engine& mEngine;
    int mHook = 0;
    std::map<std::string, std::shared_ptr<const ClipLibrary>> mLibraries;
    std::map<std::string, std::shared_ptr<const AnimatorController>> mControllers;
    std::map<std::string, std::shared_ptr<const AnimatorOverrideSet>> mOverrides;
    std::vector<Animator*> mAnimators;
    std::vector<ClipPlayer*> mPlayers;
    bool mUpdating = false;
};

} // namespace engine
