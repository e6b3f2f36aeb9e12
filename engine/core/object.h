// A scene object: identity (name, tag, layer), activity, place in the hierarchy,
// transform, and the components attached to it. Objects are made and destroyed
// through the Engine; a destroyed object lives on until the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/math.h"

namespace eng {

class Engine;
class ObjectPool;
class Scene;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // --- identity ---
    std::string name;
    std::string tag;
    int layer = 0; // 0 to 31

    LifeId lifeId() const { return life_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    // Being destroyed at the end of this frame. An object destroyed after a delay lives,
    // draws and runs its routines as usual until the delay is up.
    bool isDestroying() const;

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // keepWorld: the object stays where it is on screen under its new parent.
    void setParent(Object* parent, bool keepWorld = true);
    // Child by name, or by a path of names "a/b/c"; inactive children count.
    Object* findChild(std::string_view path) const;
    // Room for `count` children, for an object that collects many (the shots in the chains).
    void reserveChildren(size_t count) { children_.reserve(count); }
    int siblingIndex() const;
    // Moves the object to `index` among its siblings (clamped to the list), the others
    // keeping their order: interface siblings draw and take touches in that order.
    void setSiblingIndex(int index);

    // --- transform (local values are plain data) ---
    Vec3 localPosition;
    float localRotation = 0.f; // degrees about z
    Vec3 localScale{1.f, 1.f, 1.f};

    // Inline for roots (most moving objects are): chain balls read and write these every step.
    Affine2 localToWorldMatrix() const;
    Vec3 position() const { return parent_ ? positionUnderParent() : localPosition; }
    void setPosition(Vec3 world) {
        if (parent_) setPositionUnderParent(world);
        else localPosition = world;
    }
    float rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; } // world degrees
    void setRotation(float worldDegrees) { localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees; }
    Vec3 lossyScale() const { return parent_ ? scaleUnderParent() : localScale; }
    Vec2 up() const;    // world direction of local +y
    Vec2 right() const; // world direction of local +x
    Vec2 transformPoint(Vec2 local) const { return localToWorldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return localToWorldMatrix().inverse().apply(world); }

    // --- components ---
    template <class T, class... Args>
    T* addComponent(Args&&... args);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }

    // Self first, then children depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Object* child : children_) {
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents<T>(out);
        for (Object* child : children_) child->getComponentsInChildren<T>(out, includeInactive);
    }

    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class ObjectPool;
    friend class Scene;
    Object(Engine& engine, std::string objectName);

    Component* attach(std::unique_ptr<Component> component, const ComponentType& type);
    Vec3 positionUnderParent() const;
    void setPositionUnderParent(Vec3 world);
    Vec3 scaleUnderParent() const;
    void refreshActiveInHierarchy(bool parentActive);

    Engine* engine_;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // A pooled copy's components destroyed in play (a shot ball's flight, once it is in a
    // chain): kept to be put back in place when the copy is reused.
    std::vector<std::unique_ptr<Component>> parked_;
    LifeId life_;
    Ref<ObjectPool> copiesFrom_; // a template: its copies come from this pool
    Ref<ObjectPool> returnsTo_;  // a pooled copy: destroying it brings it back there
    size_t storeIndex_ = 0; // place in the engine's object list
    double destroyAt_ = 0.0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
};

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component), detail::componentTypeOf<T>());
    return raw;
}

} // namespace eng
