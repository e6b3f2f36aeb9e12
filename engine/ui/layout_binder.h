// Binds a screen component's fields to the widgets of its built layout by name, and
// connects its handlers to the buttons, toggles and sliders there. A screen lists its
// fields once; a name that is missing, used twice, or on a widget without the component
// asked for is a LayoutError naming the file and the widget.
//
//   LayoutBinder b(built);
//   b.bind("t_gold", t_gold);                      // Ref<Text>: the text on widget t_gold
//   b.bind("p_moveBack", p_moveBack);              // Ref<Object>: the widget itself
//   b.bind("i_stars", i_stars, 5);                 // every widget called i_stars, in order
//   b.bind("b_goldRevive/t_price", t_revivePrice); // t_price below b_goldRevive
//   b.click("b_next", this, &GameHUDControl::click_nextLevel);
//   b.click("b_freeRevive", this, [this] { click_revive(true); });
//   b.changed("toggle_music", this, &GameHUDControl::showMusicSwitch);
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/built_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace eng {

class LayoutBinder {
public:
    // Names are looked up in the whole layout, or only at and below `scope`.
    explicit LayoutBinder(const BuiltLayout& layout, const Object* scope = nullptr) : layout_(layout), scope_(scope) {}

    // The one widget called `name`.
    Object& object(std::string_view name) const;

    void bind(std::string_view name, Ref<Object>& field) const { field = &object(name); }
    template <class T>
    void bind(std::string_view name, Ref<T>& field) const {
        field = &component<T>(one(name));
    }
    // Every widget called `name`, in tree order; `count` 0 takes however many there are.
    template <class T>
    void bind(std::string_view name, std::vector<Ref<T>>& list, size_t count = 0) const {
        const std::vector<const LayoutWidget*> found = all(name, count);
        list.clear();
        for (const LayoutWidget* w : found) {
            if constexpr (std::is_same_v<T, Object>) list.emplace_back(w->object.get());
            else list.emplace_back(&component<T>(*w));
        }
    }
    template <class T, size_t N>
    void bind(std::string_view name, std::array<Ref<T>, N>& list) const {
        std::vector<Ref<T>> found;
        bind(name, found, N);
        for (size_t i = 0; i < N; ++i) list[i] = found[i];
    }

    // The button's clicks call the handler while `owner` exists.
    template <class Owner>
    void click(std::string_view name, Owner* owner, void (Owner::*handler)()) const {
        click(name, owner, [owner, handler] { (owner->*handler)(); });
    }
    template <class Owner, class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
    void click(std::string_view name, Owner* owner, F handler) const {
        static_assert(std::is_base_of_v<Component, Owner>, "handlers belong to components");
        component<Button>(one(name)).onClick.subscribe(owner, [alive = Ref<Owner>(owner), handler]() mutable {
            if (alive) handler();
        });
    }
    // A toggle's (bool) or a slider's (float) changes call the handler while `owner` exists.
    template <class Owner>
    void changed(std::string_view name, Owner* owner, void (Owner::*handler)(bool)) const {
        component<Toggle>(one(name)).onValueChanged.subscribe(owner, [alive = Ref<Owner>(owner), owner, handler](bool on) {
            if (alive) (owner->*handler)(on);
        });
    }
    template <class Owner>
    void changed(std::string_view name, Owner* owner, void (Owner::*handler)(float)) const {
        component<Slider>(one(name)).onValueChanged.subscribe(owner, [alive = Ref<Owner>(owner), owner, handler](float v) {
            if (alive) (owner->*handler)(v);
        });
    }

    const BuiltLayout& layout() const { return layout_; }

private:
    const LayoutWidget& one(std::string_view name) const;
    std::vector<const LayoutWidget*> all(std::string_view name, size_t count) const;
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void lacks(const LayoutWidget& widget, const char* mangledType) const;

    template <class T>
    T& component(const LayoutWidget& widget) const {
        if (Object* o = widget.object.get()) {
            if (T* c = o->getComponent<T>()) return *c;
        }
        lacks(widget, typeid(T).name());
    }

    const BuiltLayout& layout_;
    const Object* scope_;
};

} // namespace eng
