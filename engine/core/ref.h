// Weak references to scene objects and components. A Ref reads as empty once its
// target is destroyed; keep one wherever a reference outlives the current frame.
//
//   Ref<Object> carrier{ball};
//   if (Object* b = carrier.get()) { ... }   // null once the ball is gone
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/life.h"

namespace eng {

class Object;
class Component;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), id_(target ? target->lifeId() : LifeId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return LifeTable::alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    LifeId lifeId() const { return id_; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    LifeId id_;
};

// Rewrites references into an object template so they point into its copy.
// Components list their Ref fields in visitRefs(); references leaving the template stay.
class RefRemap {
public:
    void addObject(const Object* from, Object* to);
    void addComponent(const Component* from, Component* to);

    template <class T>
    void operator()(Ref<T>& ref) {
        T* target = ref.get();
        if (!target) return;
        auto it = map_.find(ref.lifeId().index);
        if (it == map_.end()) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            ref = Ref<T>(static_cast<T*>(it->second.component));
        } else {
            static_assert(std::is_same_v<T, Object>, "Ref targets are objects or components");
            ref = Ref<T>(it->second.object);
        }
    }

    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }

private:
    struct Target {
        Object* object = nullptr;
        Component* component = nullptr;
    };
    std::unordered_map<uint32_t, Target> map_;
};

} // namespace eng
