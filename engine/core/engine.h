// The engine root: owns the scenes and their objects, the frame loop, time, input,
// timed sequences and the services hung off it. Tests make their own Engine; the
// game reaches the running one through Engine::current().
//
// Frame, in order: frame-begin hooks (input, native messages); started callbacks;
// physics steps (per-step callbacks, trigger contacts, physics-step routines);
// per-frame updates, then frame/second/until routines and after-update hooks
// (value animations); late updates; draw hooks; end-of-frame routines;
// deferred destructions and scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/clock.h"
#include "engine/device/log.h"
#include "engine/device/random.h"
#include "engine/store/kv_store.h"

namespace eng {

class Collider;
class DebugDraw;
class PhysicsWorld;

// A system of one engine (render registry, tweens, interface, audio): made on
// first use by engine.service<T>() with T(Engine&), destroyed with the engine
// after its objects are gone, newest first.
class EngineService {
public:
    virtual ~EngineService() = default;
};

namespace detail {
inline size_t nextServiceIndex = 0;
template <class T>
size_t serviceIndex() {
    static const size_t index = nextServiceIndex++;
    return index;
}
} // namespace detail

enum class Phase { FrameBegin, AfterPhysicsStep, AfterUpdate, Draw, SceneChanged };

enum class TriggerEvent { Begin, Stay, End };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last and still alive.
    static Engine& current();
    static bool hasCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    PhysicsWorld& physics() { return *physics_; }

    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<EngineService, T>, "services derive from EngineService");
        size_t index = detail::serviceIndex<T>();
        if (index >= serviceSlots_.size()) serviceSlots_.resize(index + 1, nullptr);
        if (!serviceSlots_[index]) {
            auto made = std::make_unique<T>(*this);
            serviceSlots_[index] = made.get();
            services_.push_back(std::move(made));
        }
        return *static_cast<T*>(serviceSlots_[index]);
    }
    // The service if it was made, else null.
    template <class T>
    T* findService() const {
        size_t index = detail::serviceIndex<T>();
        return index < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[index]) : nullptr;
    }

    // --- services: defaults suit tests (seed 1, system clock, a memory store) ---
    Random& random() { return random_; }
    Log& log() { return log_; }
    const Clock& clock() const { return *clock_; }
    void setClock(const Clock* clock); // not owned; null returns to the system clock
    KeyValueStore& store() { return *store_; }
    void setStore(KeyValueStore* store); // not owned; null returns to the memory store

    // --- objects ---
    Object* createObject(std::string name, Object* parent = nullptr);
    // Deep copy of a template tree; Refs inside it are pointed into the copy. A template
    // with an ObjectPool gives a reused copy from it, as good as a fresh one.
    Object* instantiate(const Object& original, Object* parent = nullptr);
    Object* instantiate(const Object& original, Vec3 worldPosition, float worldRotation, Object* parent = nullptr);
    // Destroyed at the end of the frame, or `delaySeconds` of scaled time later.
    void destroy(Object* object, double delaySeconds = 0.0);
    void destroy(Component* component);
    void keepAcrossLoads(Object* object);
    // Active objects only, across loaded scenes, in hierarchy order.
    Object* find(std::string_view name) const;
    template <class T>
    T* findComponent() const;
    size_t objectCount() const { return objects_.size(); }

    // Created callbacks of objects made inside a build scope wait until the
    // outermost scope ends, so builders can set values first (scene values).
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- frame loop ---
    void runFrame(double realDeltaSeconds);
    int addHook(Phase phase, std::function<void()> hook);
    void removeHook(int id);

    // --- the app's end ---
    // Asks the app to end (the quit button, the window's close button): the frame loop
    // stops once the current frame is over.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Ends every scene, newest first, then the objects kept across loads, each with its
    // destroyed callbacks, at once. The app calls it before it closes the services those
    // callbacks save through (the store); never while a frame runs.
    void shutdown();

    // --- events from the platform ---
    void sendAppFocus(bool hasFocus);
    void sendAppPause(bool paused);
    void drawDebug(DebugDraw& draw);
    // Trigger contacts reach every enabled component of the object.
    static void sendTrigger(Object& object, Collider& other, TriggerEvent event);

    // Where errors of components and routines go; the log unless replaced.
    std::function<void(const std::string&)> reportError;
    void error(const std::string& message);

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;
    friend class Scene;
    friend class ObjectPool;

    enum ListIndex { kUpdateList, kLateList, kPhysicsList, kListCount };
    struct ComponentList {
        uint32_t bit = 0;
        std::vector<Component*> items;
        std::vector<Component*> pending;
        bool dirty = false;
    };
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    Object* newObject(std::string name, Object* parent, Scene* scene);
    Object* copyTree(const Object& original, Object* parent, RefRemap& remap, std::vector<Component*>& made);
    Object* copyFresh(const Object& original, Object* parent);
    // --- pooled copies ---
    // Ends a pooled copy's life as destroying it would, and hands it back to its pool;
    // false when it has no pool to go back to.
    bool recycle(Object& root);
    // No list or start queue still holds a component of the copy.
    bool reuseReady(const Object& copy) const;
    // Puts parked components back in the template's order; false when they do not fit.
    bool restoreParked(const Object& original, Object& copy);
    // Sets the copy back to the template's values under `parent`, as a fresh copy is made;
    // false when its tree no longer has the template's shape.
    bool reuse(const Object& original, Object& copy, Object* parent);
    void resetTree(const Object& original, Object& copy);
    void placeTree(Object& object, Scene* scene, bool parentActive);
    // Room in the scene's roots for `copies` more pooled copies.
    void addPooledCopies(Scene& scene, size_t copies) {
        scene.pooledCopies_ += copies;
        scene.roots_.reserve(scene.roots_.size() + scene.pooledCopies_);
    }
    void registerComponent(Component& component);
    void awaken(Component& component);
    void refreshEnabled(Component& component);
    void joinLists(Component& component);
    void leaveLists(Component& component);
    void mergePending(ComponentList& list);
    void compact(ComponentList& list);
    void walk(ComponentList& list, void (Component::*callback)());
    void runStarts();
    void runHooks(Phase phase);
    void endBuild();
    void flushDestroyed(bool all);
    void destroyNow(Object& object);
    // The tree under `root`, parents first, in the scratch list; give it back after use.
    std::vector<Object*> takeSubtree(Object& root);
    void giveBackSubtree(std::vector<Object*>& subtree);
    // Every component of the tree disabled, then told it is destroyed, as a destroy does;
    // `dead` for a real destroy, not for a copy going back to its pool.
    void endComponents(const std::vector<Object*>& subtree, bool dead);
    void destroyComponentNow(Component& component);
    void collectGraveyard();
    void removeFromParentOrScene(Object& object);
    Scene& defaultScene();

    Time time_;
    Input input_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    SystemClock systemClock_;
    const Clock* clock_ = &systemClock_;
    Log log_{clock_};
    Random random_;
    std::unique_ptr<KeyValueStore> memoryStore_;
    KeyValueStore* store_ = nullptr;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceSlots_; // by service type index

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<Object>> objectGraveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    ComponentList lists_[kListCount];
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;
    std::vector<Component*> createdQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Object*> subtreeScratch_; // destroyNow and recycle, swapped out while in use
    std::vector<Component*> reusedScratch_;
    std::vector<Component*> parkedNow_; // parked since the last graveyard: lives end there
    RefRemap reuseRemap_;
    // Boxed: a hook may add hooks while it runs, and must not be moved meanwhile.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int runningHooks_ = 0;
    int nextHookId_ = 1;
    int buildDepth_ = 0;
    uint64_t nextSequence_ = 1;
    double physicsAccumulator_ = 0.0;
    Scene* buildScene_ = nullptr;
    bool quitRequested_ = false;

    static Engine* current_;
};

template <class T>
T* Engine::findComponent() const {
    for (const auto& scene : scenes_.loaded()) {
        for (Object* root : scene->roots()) {
            if (T* t = root->getComponentInChildren<T>()) return t;
        }
    }
    return nullptr;
}

} // namespace eng
