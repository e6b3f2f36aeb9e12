// Base class of everything attached to a scene object. Override the callbacks a
// component needs; the engine calls only the ones a type overrides.
// A component type may set `static constexpr int startOrder` (lower starts first;
// ties by creation order); per-frame lists run in the same order.
// A type whose copies may be reused from an ObjectPool says `using ReusedAs = Self;`
// and is copy-assignable with the same values its copy constructor takes.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/life.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class Engine;
class Collider;
class DebugDraw;
class Component;

enum CallbackBits : uint32_t {
    kCallUpdate = 1u << 0,
    kCallLateUpdate = 1u << 1,
    kCallPhysicsStep = 1u << 2,
    kCallTriggerBegin = 1u << 3,
    kCallTriggerStay = 1u << 4,
    kCallTriggerEnd = 1u << 5,
    kCallFocus = 1u << 6,
    kCallPause = 1u << 7,
    kCallDebugDraw = 1u << 8,
    kCallStarted = 1u << 9,
};

// What the engine knows about a component class, made once per type.
struct ComponentType {
    const char* name = "";
    int startOrder = 0;
    uint32_t callbacks = 0;
    Component* (*clone)(const Component&) = nullptr;
    // Takes back a template's values into a reused copy; null for types not reused.
    void (*assign)(Component&, const Component&) = nullptr;
};

class Component {
public:
    virtual ~Component();

    Object& object() const { return *object_; }
    Engine& engine() const;
    LifeId lifeId() const { return life_; }
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    uint64_t sequence() const { return sequence_; }

    // Timed sequences owned by this component; they end with it.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // --- callbacks ---
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onStarted() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void physicsStep() {}
    virtual void onTriggerBegin(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerEnd(Collider& /*other*/) {}
    virtual void onDestroyed() {}
    virtual void onAppFocus(bool /*hasFocus*/) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onDebugDraw(DebugDraw& /*draw*/) {}
    // List every Ref field here so template copies point into the copy.
    virtual void visitRefs(RefRemap& /*remap*/) {}

protected:
    Component() = default;
    // Copies the author's values only; engine bookkeeping starts fresh in the copy.
    Component(const Component& other) : enabled_(other.enabled_) {}
    // The same values as the copy; used only on a pooled copy, while it is inactive.
    Component& operator=(const Component& other) {
        enabled_ = other.enabled_;
        return *this;
    }

private:
    friend class Object;
    friend class Engine;
    friend class RoutineScheduler;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    LifeId life_;
    uint64_t sequence_ = 0;     // creation order, breaks start-order ties
    uint32_t listed_ = 0;       // CallbackBits of the per-frame lists it is physically in
    uint32_t listActive_ = 0;   // ...of which it currently takes part in
    uint32_t firstRoutine_ = 0; // scheduler slot heading this component's routines
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool dead_ = false;
    bool effectiveEnabled_ = false; // last enabled state reported through onEnabled/onDisabled
};

namespace detail {

template <class T>
constexpr int startOrderOf() {
    if constexpr (requires { T::startOrder; }) return T::startOrder;
    else return 0;
}

// A callback counts as overridden unless `&T::fn` is plainly Component's own.
// Any other member of that name (private, overloaded, an override) counts, which
// at worst costs one empty virtual call.
#define MJ_OVERRIDES(T, fn) (!requires { requires std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>; })

template <class T>
constexpr uint32_t callbacksOf() {
    uint32_t bits = 0;
    if (MJ_OVERRIDES(T, update)) bits |= kCallUpdate;
    if (MJ_OVERRIDES(T, lateUpdate)) bits |= kCallLateUpdate;
    if (MJ_OVERRIDES(T, physicsStep)) bits |= kCallPhysicsStep;
    if (MJ_OVERRIDES(T, onTriggerBegin)) bits |= kCallTriggerBegin;
    if (MJ_OVERRIDES(T, onTriggerStay)) bits |= kCallTriggerStay;
    if (MJ_OVERRIDES(T, onTriggerEnd)) bits |= kCallTriggerEnd;
    if (MJ_OVERRIDES(T, onAppFocus)) bits |= kCallFocus;
    if (MJ_OVERRIDES(T, onAppPause)) bits |= kCallPause;
    if (MJ_OVERRIDES(T, onDebugDraw)) bits |= kCallDebugDraw;
    if (MJ_OVERRIDES(T, onStarted)) bits |= kCallStarted;
    return bits;
}

#undef MJ_OVERRIDES

template <class T>
const ComponentType& componentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = typeid(T).name();
        t.startOrder = startOrderOf<T>();
        t.callbacks = callbacksOf<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        }
        if constexpr (requires { typename T::ReusedAs; }) {
            // The alias must be the type's own: a base's does not vouch for a subclass.
            if constexpr (std::is_same_v<typename T::ReusedAs, T> && std::is_copy_assignable_v<T>) {
                t.assign = [](Component& to, const Component& from) {
                    static_cast<T&>(to) = static_cast<const T&>(from);
                };
            }
        }
        return t;
    }();
    return type;
}

} // namespace detail
} // namespace eng
