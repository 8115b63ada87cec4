/*
 * Drives the frame and the life of components and objects. Attaching a component or activating its
 * object leads through Activate and SetLive, which enter it in three sorted phase lists and in the
 * Start queue; Tick then runs Start and walks those lists between the hooks and routine passes.
 * While a list is walked it is not resized: removals leave null slots and additions wait, and both
 * are settled before and after each phase. Destruction disables first, then runs OnDestroy, and
 * keeps removed components and unloaded scenes in memory until the end of a Tick.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Engines nest: each one remembers the engine it replaced and puts it back when destroyed.
std::atomic<Engine*> gCurrent{nullptr};

// The error boundary of every lifecycle call.
template <class F> void Guarded(Component* c, const char* what, F&& fn) {
    // A throw ends only this one call. Flags set before it, such as mAwoken and mStarted, stay
    // set, so a hook that failed is not run again.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("exception in ", what, " of '", c->Name(), "' (", c->TypeName(), "): ", e.what());
    } catch (...) {
        Log::Error("unknown exception in ", what, " of '", c->Name(), "' (", c->TypeName(), ")");
    }
}

// Sequence numbers are handed out once per component, so two different components never tie: (0,
// 7) sorts before (5, 2), and (0, 2) before (0, 7).
bool EntryLess(int orderA, uint64_t seqA, int orderB, uint64_t seqB) {
    return orderA != orderB ? orderA < orderB : seqA < seqB;
}
} // namespace

// Component's lifecycle hooks are protected; these trampolines are the engine's only way in.
struct LifecycleCalls {
    static void Awake(Component* c) { c->Awake(); }
    static void OnEnable(Component* c) { c->OnEnable(); }
    static void Start(Component* c) { c->Start(); }
    static void Update(Component* c) { c->Update(); }
    static void FixedUpdate(Component* c) { c->FixedUpdate(); }
    static void LateUpdate(Component* c) { c->LateUpdate(); }
    static void OnDisable(Component* c) { c->OnDisable(); }
    static void OnDestroy(Component* c) { c->OnDestroy(); }
    static void Pause(Component* c, bool v) { c->OnApplicationPause(v); }
    static void Focus(Component* c, bool v) { c->OnApplicationFocus(v); }
    static void Quit(Component* c) { c->OnApplicationQuit(); }
};

Engine::Engine(EngineSettings settings)
    : mSettings(settings), mRandom(settings.seed),
      mUpdateList{"Update", &LifecycleCalls::Update, Component::kIdleUpdate, {}, {}},
      mFixedUpdateList{"FixedUpdate", &LifecycleCalls::FixedUpdate, Component::kIdleFixedUpdate, {}, {}},
      mLateUpdateList{"LateUpdate", &LifecycleCalls::LateUpdate, Component::kIdleLateUpdate, {}, {}} {
    mPrevious = gCurrent.exchange(this);
    // The start-up scene is not in the build list, so it has no build index.
    mScenes.push_back(std::make_unique<Scene>("Main", -1));
    mActiveScene = mScenes.back().get();
    mPersistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Objects go first (their OnDisable/OnDestroy may still use the engine), then routines and services.
    std::vector<Scene*> scenes = LoadedScenes();
    for (Scene* s : scenes) {
        // A copy, so the loop stays valid and the roots stay alive while destruction changes the
        // scene's own list.
        auto roots = s->mRoots;
        for (auto& r : roots) DestroyNow(r.get());
    }
    mRoutines.Clear();
    mGraveyard.clear();
    mRetiredScenes.clear();
    mStartQueue.clear();
    for (PhaseList* list : mPhaseLists) list->entries.clear();
    mScenes.clear();
    mPersistent.reset();
    mServices.clear();
    // The previous engine is restored only if this one is still current; an engine destroyed out
    // of turn leaves the newer one in place.
    Engine* expected = this;
    gCurrent.compare_exchange_strong(expected, mPrevious);
}

Engine* Engine::Current() { return gCurrent.load(); }

Engine& Engine::I() {
    Engine* e = gCurrent.load();
    if (!e) throw std::logic_error("no running engine");
    return *e;
}

// ---- frame -------------------------------------------------------------------------------------------------

void Engine::Tick(double realDelta) {
    mInFrame = true;
    mTime.inFrame = true;
    mQueue.Drain();
    RunHooks(FramePhase::FrameStart);

    // A negative delta counts as 0 and a long stall as the maximum. With a maximum of 0.1, a 3 s
    // stall advances time by 0.1 s, which also limits the number of fixed steps that follow.
    const double real = std::clamp(realDelta, 0.0, mTime.maximumDeltaTime);
    mTime.unscaledDeltaTime = real;
    mTime.unscaledTime += real;
    mTime.deltaTime = real * mTime.timeScale;
    // Kept apart because RunFixedStep overwrites deltaTime and restores it from here.
    mTime.frameDeltaTime = mTime.deltaTime;
    mTime.time += mTime.deltaTime;

    if (mTime.timeScale > 0.0) {
        // The remainder carries over to the next frame: with a step of 0.02, a frame of 0.05 runs
        // two steps and leaves 0.01. At time scale 0 the remainder is left untouched.
        mTime.fixedAccumulator += mTime.deltaTime;
        // A small tolerance so 0.02 s worth of accumulated frame deltas counts as a full step.
        while (mTime.fixedAccumulator + 1e-9 >= mTime.fixedDeltaTime) {
            mTime.fixedAccumulator -= mTime.fixedDeltaTime;
            RunFixedStep();
        }
        // The tolerance can let a step start slightly short, leaving a tiny negative remainder.
        if (mTime.fixedAccumulator < 0.0) mTime.fixedAccumulator = 0.0;
    }

    // This comes after the fixed steps, and RunPhase skips components that have not started, so a
    // new component gets its first FixedUpdate in a later frame than its Start at the earliest.
    RunStarts();
    RunPhase(mUpdateList);
    mRoutines.RunPass(RoutinePass::Regular);
    RunHooks(FramePhase::Tweens);
    RunPhase(mLateUpdateList);
    RunHooks(FramePhase::Render);
    mRoutines.RunPass(RoutinePass::EndOfFrame);
    FlushDestroys();
    RunHooks(FramePhase::FrameEnd);
    // Cleared only after the FrameEnd hooks, and before the retired scenes, because buried objects
    // may still point at those scenes.
    mGraveyard.clear();
    mRetiredScenes.clear();
    ++mTime.frameCount;
    mTime.inFrame = false;
    mInFrame = false;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // The predicate is tested before each frame, so a condition that already holds runs none; the
    // test after the loop sees the result of the last frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick();
    }
    return done();
}

void Engine::RunFixedStep() {
    mTime.inFixedStep = true;
    // FixedUpdate and the physics hook read the fixed step as deltaTime. The frame's value is back
    // before the fixed routine pass, so those routines read the frame delta.
    mTime.deltaTime = mTime.fixedDeltaTime;
    RunPhase(mFixedUpdateList);
    RunHooks(FramePhase::PhysicsStep);
    mTime.fixedTime += mTime.fixedDeltaTime;
    mTime.deltaTime = mTime.frameDeltaTime;
    mTime.inFixedStep = false;
    mRoutines.RunPass(RoutinePass::Fixed);
}

void Engine::RunStarts() {
    while (!mStartQueue.empty()) {
        // Start may enable further components, which queue themselves again. Taking the queue out
        // keeps this loop valid, and the outer loop starts the newcomers in the same frame.
        auto queue = std::move(mStartQueue);
        mStartQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the live check, so a component disabled ahead of its Start can be
            // queued again when it is next enabled.
            c->mStartQueued = false;
            if (!c->mLive || c->mStarted) continue;
            c->mStarted = true;
            Guarded(c, "Start", [c] { LifecycleCalls::Start(c); });
        }
    }
}

void Engine::RunPhase(PhaseList& list) {
    FlushPendingEntries();
    // While this is above zero, SetLive puts new entries in pending and FlushPendingEntries does
    // nothing, so the entries neither move nor grow and the index stays valid.
    ++mIterating;
    const size_t count = list.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.entries[i].component;
        // Skips slots emptied during this phase as well as components that still wait for Start.
        if (!c || !c->mLive || !c->mStarted) continue;
        try {
            list.call(c);
        } catch (const std::exception& e) {
            Log::Error("exception in ", list.name, " of '", c->Name(), "' (", c->TypeName(), "): ", e.what());
        } catch (...) {
            Log::Error("unknown exception in ", list.name, " of '", c->Name(), "'");
        }
        // Only the base version sets the bit, and it does nothing else: the component is still here.
        if ((c->mIdlePhases & list.idleBit) && list.entries[i].component == c) {
            // The slot is checked again because the call may have removed the component and left
            // null here. SetLive skips lists whose idle bit is set, so enabling the component
            // again does not bring it back.
            list.entries[i].component = nullptr;
            list.dirty = true;
        }
    }
    --mIterating;
    // Components enabled during the phase join the lists now. One that had already started and is
    // re-enabled in Update can still get LateUpdate this frame; a new one waits for its Start.
    FlushPendingEntries();
}

void Engine::FlushPendingEntries() {
    if (mIterating > 0) return;
    for (PhaseList* list : mPhaseLists) {
        if (list->dirty) {
            auto& e = list->entries;
            // Null slots keep their order and sequence number, so the list stays sorted until they
            // are dropped here, all in one pass.
            e.erase(std::remove_if(e.begin(), e.end(), [](const UpdateEntry& u) { return !u.component; }), e.end());
            list->dirty = false;
        }
        for (const UpdateEntry& p : list->pending) Insert(*list, p);
        list->pending.clear();
    }
}

void Engine::Insert(PhaseList& list, const UpdateEntry& entry) {
    // An equal key goes after the existing ones, so a re-enabled component lands behind its own
    // null slot.
    auto at = std::upper_bound(list.entries.begin(), list.entries.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
        return EntryLess(a.order, a.seq, b.order, b.seq);
    });
    list.entries.insert(at, entry);
}

void Engine::Remove(PhaseList& list, Component* c) {
    // A component enabled and disabled again within one phase has its live entry only in pending,
    // so that list is searched first.
    auto pending = std::find_if(list.pending.begin(), list.pending.end(), [c](const UpdateEntry& e) { return e.component == c; });
    if (pending != list.pending.end()) {
        list.pending.erase(pending);
        return;
    }
    // The key uses the order cached at first enable, not a fresh ExecutionOrder() call; a changed
    // value would send the binary search to the wrong place.
    UpdateEntry key{c, c->mOrder, c->mEnableSeq};
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), key, [](const UpdateEntry& a, const UpdateEntry& b) {
        return EntryLess(a.order, a.seq, b.order, b.seq);
    });
    // Equal keys can repeat until the next compaction (a tombstone, then the re-enabled entry).
    for (; at != list.entries.end() && at->seq == c->mEnableSeq; ++at) {
        if (at->component != c) continue;
        // The slot is emptied rather than erased, so a running phase keeps its indices and the
        // stored key still serves the search.
        at->component = nullptr;
        list.dirty = true;
        break;
    }
    // Compacting here would make big unloads quadratic; the next phase does it once.
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int id = mNextHookId++;
    Hook h{id, phase, order, std::move(fn)};
    // Ids grow with each call, so hooks of equal order run in the order they were added. Hooks of
    // all phases share this one list.
    auto at = std::upper_bound(mHooks.begin(), mHooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    mHooks.insert(at, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    // Only the function is cleared, because RunHooks may be walking the list. A hook removed
    // before its turn is skipped, and an unknown id changes nothing.
    for (auto& h : mHooks)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    bool anyRemoved = false;
    for (size_t i = 0; i < mHooks.size(); ++i) {
        if (mHooks[i].phase != phase) continue;
        if (!mHooks[i].fn) {
            anyRemoved = true;
            continue;
        }
        auto fn = mHooks[i].fn; // the hook may add or remove hooks
        detail::RunGuarded(fn, "a frame hook");
    }
    // One empty hook met in this phase triggers a sweep of the whole list, other phases included.
    if (anyRemoved) mHooks.erase(std::remove_if(mHooks.begin(), mHooks.end(), [](const Hook& h) { return !h.fn; }), mHooks.end());
}

// ---- lifecycle ---------------------------------------------------------------------------------------------

void Engine::OnComponentAttached(Component* c) {
    // On an inactive object nothing runs yet; Awake waits until the object becomes active.
    if (c->mGameObject->ActiveInHierarchy()) Activate(c);
}

void Engine::Activate(Component* c) {
    if (c->IsDestroyed()) return;
    if (!c->mAwoken) {
        // Set before the call, so a nested Activate cannot run Awake twice. Awake does not depend
        // on mEnabled: a disabled component on an active object still gets it.
        c->mAwoken = true;
        // An expired entry still holds its component's memory (made in one block with its counts), and the
        // application events that drop them may never come in a long session: drop them as the list grows.
        if (mAwoken.size() >= mAwokenPruneAt) {
            std::erase_if(mAwoken, [](const std::weak_ptr<Object>& w) { return w.expired(); });
            // Waiting for the list to double keeps the sweeps rare: if 900 entries survive, the
            // next sweep comes at 1800; if 100 survive, at 1024.
            mAwokenPruneAt = std::max<size_t>(1024, 2 * mAwoken.size());
        }
        mAwoken.push_back(c->weak_from_this());
        Guarded(c, "Awake", [c] { LifecycleCalls::Awake(c); });
    }
    // Everything is tested again because Awake may have disabled or destroyed the component,
    // deactivated its object or already made it live.
    if (c->mEnabled && !c->mLive && !c->IsDestroyed() && c->mGameObject->ActiveInHierarchy()) SetLive(c, true);
}

void Engine::Deactivate(Component* c) {
    // OnDisable runs before the routines are stopped, so routines it starts are stopped too.
    if (c->mLive) SetLive(c, false);
    mRoutines.StopAll(c);
}

void Engine::SetLive(Component* c, bool live) {
    // Makes repeated calls harmless and keeps mLiveCount in step with the flags.
    if (c->mLive == live) return;
    c->mLive = live;
    if (live) {
        if (!c->mEverEnabled) {
            c->mEverEnabled = true;
            // Order and sequence are fixed at the first enable, so a component that is switched
            // off and on returns to its old place.
            c->mOrder = c->ExecutionOrder();
            c->mEnableSeq = mNextEnableSeq++;
        }
        const UpdateEntry entry{c, c->mOrder, c->mEnableSeq};
        for (PhaseList* list : mPhaseLists) {
            if (c->mIdlePhases & list->idleBit) continue;
            if (mIterating > 0) list->pending.push_back(entry);
            else Insert(*list, entry);
        }
        ++mLiveCount;
        if (!c->mStarted && !c->mStartQueued) {
            // Prevents a second queue entry when the component is toggled before its Start.
            c->mStartQueued = true;
            mStartQueue.emplace_back(c);
        }
        // Runs last, when the lists and the count are complete, so an OnEnable that disables its
        // own component finds entries to remove.
        Guarded(c, "OnEnable", [c] { LifecycleCalls::OnEnable(c); });
    } else {
        for (PhaseList* list : mPhaseLists)
            if (!(c->mIdlePhases & list->idleBit)) Remove(*list, c);
        --mLiveCount;
        Guarded(c, "OnDisable", [c] { LifecycleCalls::OnDisable(c); });
    }
}

size_t Engine::LiveComponentCount() const { return mLiveCount; }

Engine::PhaseSizes Engine::PhaseListSizes() const {
    auto count = [](const PhaseList& list) {
        // A component re-enabled during a phase has a null slot and a pending entry, so it counts
        // once.
        size_t n = list.pending.size();
        for (const UpdateEntry& e : list.entries)
            if (e.component) ++n;
        return n;
    };
    return {count(mUpdateList), count(mFixedUpdateList), count(mLateUpdateList)};
}

// ---- destruction -------------------------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        if (o->mDestroyQueued) return;
        o->mDestroyQueued = true;
    }
    // Components can be queued more than once; FlushDestroys skips whatever is gone or already
    // destroyed by then.
    mDestroyQueue.push_back(object->weak_from_this());
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) DestroyNow(o);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyNow(c, true);
}

void Engine::FlushDestroys() {
    // Destroys requested by OnDestroy handlers run in the same flush.
    while (!mDestroyQueue.empty()) {
        auto queue = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        for (auto& w : queue) {
            auto locked = w.lock();
            if (!locked || locked->IsDestroyed()) continue;
            Object* obj = const_cast<Object*>(locked.get());
            if (auto* o = dynamic_cast<GameObject*>(obj)) DestroyNow(o);
            else if (auto* c = dynamic_cast<Component*>(obj)) DestroyNow(c, true);
        }
    }
}

namespace {
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    // Parents come before their children, an order DestroyNow relies on.
    out.push_back(o);
    for (auto& c : o->Children()) CollectTree(c.get(), out);
}
} // namespace

void Engine::DestroyNow(GameObject* o) {
    if (o->IsDestroyed()) return;
    // Holds the object until the end of this method, since detaching it may release the owner's
    // reference.
    auto keep = std::static_pointer_cast<GameObject>(o->shared_from_this());
    std::vector<GameObject*> tree;
    CollectTree(o, tree);
    // Disable the whole subtree first, then destroy its components (parents before children).
    for (GameObject* g : tree) {
        // Set before any hook runs, so a nested destroy of this object returns at once; the
        // cleared active flag keeps Activate from making its components live again.
        g->mDestroyed = true;
        g->mActiveInHierarchy = false;
        for (auto& c : std::vector<std::shared_ptr<Component>>(g->mComponents)) Deactivate(c.get());
    }
    // A second pass, so OnDestroy handlers run after the whole subtree has been through
    // Deactivate. The components stay in their object's list and are not detached one by one.
    for (GameObject* g : tree)
        for (auto& c : std::vector<std::shared_ptr<Component>>(g->mComponents)) DestroyNow(c.get(), false);
    o->DetachFromOwner();
}

void Engine::DestroyNow(Component* c, bool detach) {
    if (c->IsDestroyed()) return;
    auto keep = c->shared_from_this();
    if (c->mLive) SetLive(c, false);
    mRoutines.StopAll(c);
    // A component that never ran Awake gets no OnDestroy.
    if (c->mAwoken) Guarded(c, "OnDestroy", [c] { LifecycleCalls::OnDestroy(c); });
    // Stops routines that OnDestroy itself has started.
    mRoutines.StopAll(c);
    c->mDestroyed = true;
    if (detach && c->mGameObject) {
        auto& list = c->mGameObject->mComponents;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // The memory must outlast this call: a component may destroy itself inside Update, and
            // RunPhase reads its idle bits afterwards.
            mGraveyard.push_back(*it);
            list.erase(it);
        }
        c->mGameObject->TouchStructure();
    }
}

// ---- application events ------------------------------------------------------------------------------------

namespace {
template <class F> void ForEachAwoken(std::vector<std::weak_ptr<Object>>& list, F&& fn) {
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
    // Handlers may wake new components, which append to the list. The copy keeps the loop valid,
    // and those newcomers do not get this event.
    auto copy = list;
    for (auto& w : copy) {
        auto locked = w.lock();
        if (!locked || locked->IsDestroyed()) continue;
        fn(static_cast<Component*>(const_cast<Object*>(locked.get())));
    }
}
} // namespace

void Engine::SendApplicationPause(bool paused) {
    // Disabled components receive application events too, as long as they have run Awake and are
    // not destroyed.
    ForEachAwoken(mAwoken, [&](Component* c) { Guarded(c, "OnApplicationPause", [&] { LifecycleCalls::Pause(c, paused); }); });
}

void Engine::SendApplicationFocus(bool focused) {
    // Updated first, so handlers that ask HasFocus() see the new state.
    mHasFocus = focused;
    ForEachAwoken(mAwoken, [&](Component* c) { Guarded(c, "OnApplicationFocus", [&] { LifecycleCalls::Focus(c, focused); }); });
}

void Engine::SendApplicationQuit() {
    // The application quits once: the window's close and the end of a headless run may both report it.
    if (mQuitSent) return;
    // Set before the handlers run, so a handler that reports the quit again causes no second
    // round.
    mQuitSent = true;
    ForEachAwoken(mAwoken, [&](Component* c) { Guarded(c, "OnApplicationQuit", [&] { LifecycleCalls::Quit(c); }); });
}

// ---- scenes ------------------------------------------------------------------------------------------------

void Engine::SetActiveScene(Scene* scene) {
    if (scene) mActiveScene = scene;
}

Scene* Engine::CreateScene(const std::string& name, int buildIndex) {
    TouchStructure();
    // The new scene does not become active by itself. Its address stays valid as the list grows,
    // because the list holds pointers.
    mScenes.push_back(std::make_unique<Scene>(name, buildIndex));
    return mScenes.back().get();
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == mPersistent.get()) return;
    auto roots = scene->mRoots;
    for (auto& r : roots) DestroyNow(r.get());
    scene->mLoaded = false;
    TouchStructure();
    auto it = std::find_if(mScenes.begin(), mScenes.end(), [scene](auto& s) { return s.get() == scene; });
    if (it == mScenes.end()) return;
    // Buried objects may still point at the scene until the graveyard empties; keep it alive that long.
    mRetiredScenes.push_back(std::move(*it));
    mScenes.erase(it);
    if (mActiveScene == scene) {
        // There is always an active scene: unloading the last one creates an empty "Main",
        // otherwise the earliest loaded scene takes over.
        if (mScenes.empty()) mScenes.push_back(std::make_unique<Scene>("Main", -1));
        mActiveScene = mScenes.front().get();
    }
}

Scene* Engine::FindScene(const std::string& name) const {
    // The first match in load order wins; the persistent scene is not searched.
    for (auto& s : mScenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* Engine::SceneByBuildIndex(int buildIndex) const {
    // -1 marks scenes outside the build list, so a search for it would otherwise return the
    // start-up scene.
    if (buildIndex < 0) return nullptr;
    for (auto& s : mScenes)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : mScenes) out.push_back(s.get());
    out.push_back(mPersistent.get());
    return out;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when a child is passed in.
    GameObject* root = object->Root();
    if (root->mScene == mPersistent.get()) return;
    auto& from = root->mScene->mRoots;
    auto it = std::find_if(from.begin(), from.end(), [root](auto& p) { return p.get() == root; });
    if (it == from.end()) return;
    // Keeps the root alive between leaving one list and joining the other.
    auto self = *it;
    from.erase(it);
    mPersistent->mRoots.push_back(self);
    TouchStructure();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // Each object stores its own scene pointer; one left unchanged would still point at the old
    // scene after that is unloaded.
    for (GameObject* g : tree) g->mScene = mPersistent.get();
}

GameObject* Engine::FindObjectByName(const std::string& name) const {
    std::function<GameObject*(GameObject*)> visit = [&](GameObject* o) -> GameObject* {
        // An inactive object hides its whole branch. Within a branch a parent is matched before
        // its children.
        if (!o->ActiveInHierarchy()) return nullptr;
        if (o->Name() == name) return o;
        for (auto& c : o->Children())
            if (GameObject* f = visit(c.get())) return f;
        return nullptr;
    };
    for (Scene* s : LoadedScenes())
        for (auto& r : s->Roots())
            if (GameObject* f = visit(r.get())) return f;
    return nullptr;
}

} // namespace engine
