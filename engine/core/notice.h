// Multicast notices ("the HUD must refresh", "the level stops"). Subscribers are
// kept by owner; subscribing or unsubscribing while a notice is being delivered
// is safe: new subscribers hear from the next delivery on, removed ones at once
// no longer.
//
//   GameBean::updateHUD.subscribe(this, &LevelControl::refresh);
//   GameBean::updateHUD.unsubscribe(this, &LevelControl::refresh);
//   GameBean::updateHUD.raise();
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class Notice {
public:
    // The same handler may be subscribed twice and is then called twice; remove
    // an earlier subscription first where that is not wanted.
    template <class Owner>
    void subscribe(Owner* owner, void (Owner::*method)(Args...)) {
        Entry e;
        e.owner = owner;
        e.hasMethod = true;
        storeMethod(e.method, method);
        e.fn = [owner, method](Args... args) { (owner->*method)(args...); };
        entries_.push_back(std::move(e));
    }

    // A handler that can only be removed together with everything of its owner.
    void subscribe(const void* owner, std::function<void(Args...)> fn) {
        Entry e;
        e.owner = owner;
        e.fn = std::move(fn);
        entries_.push_back(std::move(e));
    }

    // Removes the latest matching subscription, if any.
    template <class Owner>
    void unsubscribe(Owner* owner, void (Owner::*method)(Args...)) {
        MethodKey key{};
        storeMethod(key, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->removed && it->hasMethod && it->owner == owner && it->method == key) {
                it->removed = true;
                break;
            }
        }
        purge();
    }

    void unsubscribeAll(const void* owner) {
        for (auto& e : entries_) {
            if (e.owner == owner) e.removed = true;
        }
        purge();
    }

    void clear() {
        for (auto& e : entries_) e.removed = true;
        purge();
    }

    void raise(Args... args) {
        ++delivering_;
        const size_t count = entries_.size(); // later subscribers wait for the next delivery
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            // Copy: the handler may unsubscribe itself and the entry's function with it.
            auto fn = entries_[i].fn;
            fn(args...);
        }
        --delivering_;
        purge();
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner = nullptr;
        MethodKey method{};
        bool hasMethod = false;
        bool removed = false;
        std::function<void(Args...)> fn;
    };

    template <class M>
    static void storeMethod(MethodKey& key, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
        key.fill(0);
        std::memcpy(key.data(), &method, sizeof(M));
    }

    // Entries leave the vector only when no delivery walks it.
    void purge() {
        if (delivering_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> entries_;
    int delivering_ = 0;
};

} // namespace eng
