// Weak references to scene objects and components. A Ref reads as empty once its
// target is destroyed; keep one wherever a reference outlives the current frame.
//
//   Ref<Object> carrier{ball};
//   if (Object* b = carrier.get()) { ... }   // null once the ball is gone
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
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
// A kept remap is cleared and filled again without allocating once it has grown.
class RefRemap {
public:
    void addObject(const Object* from, Object* to);
    void addComponent(const Component* from, Component* to);
    void clear() {
        entries_.clear();
        sorted_ = true;
    }

    template <class T>
    void operator()(Ref<T>& ref) {
        T* target = ref.get();
        if (!target) return;
        const Entry* entry = find(ref.lifeId().index);
        if (!entry) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            ref = Ref<T>(static_cast<T*>(entry->component));
        } else {
            static_assert(std::is_same_v<T, Object>, "Ref targets are objects or components");
            ref = Ref<T>(entry->object);
        }
    }

    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }

private:
    // Life indices are unique among the living, so an object and a component never share one.
    struct Entry {
        uint32_t index = 0;
        Object* object = nullptr;
        Component* component = nullptr;
        bool operator<(const Entry& other) const { return index < other.index; }
    };
    const Entry* find(uint32_t index) {
        if (!sorted_) {
            std::sort(entries_.begin(), entries_.end());
            sorted_ = true;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{index});
        return it != entries_.end() && it->index == index ? &*it : nullptr;
    }
    std::vector<Entry> entries_;
    bool sorted_ = true;
};

} // namespace eng
