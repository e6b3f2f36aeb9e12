// One widget's values as a widget kind or a game extension reads them while a layout
// is built: typed members with defaults, references to other widgets of the file, and
// errors that name the file and the widget (every bad value is a LayoutError).
//
//   builder.addMember("key", [](LayoutValues& w, const nlohmann::json&) {
//       w.component<Text>("a language key");          // fails unless the widget is a text
//       w.object().addComponent<MyText>()->key_language = w.string("key");
//   });
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout_error.h"

namespace eng {

// A build in progress: the builder, what it made so far and the work left for the end.
struct LayoutBuildState;

class LayoutValues {
public:
    LayoutValues(LayoutBuildState& state, nlohmann::json def, Object& object, std::string file, std::string path);

    Object& object() const { return *object_; }
    const nlohmann::json& members() const { return members_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    // "ui/x.json: widget 'Panel/b_close'", the start of every message about it.
    std::string where() const;
    [[noreturn]] void fail(const std::string& message) const;

    bool has(std::string_view key) const { return members_.contains(key); }
    float number(std::string_view key, float fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    std::string string(std::string_view key, std::string fallback = {}) const;
    // [x, y], or one number for both.
    Vec2 vec2(std::string_view key, Vec2 fallback) const;
    // "#rrggbb", "#rrggbbaa" or a colour the theme names.
    Color color(std::string_view key, Color fallback) const;
    Color colorOf(const nlohmann::json& value, std::string_view key) const;
    // "#rrggbb" or "#rrggbbaa", else nothing.
    static std::optional<Color> hexColor(std::string_view text);
    // "ui/coin" is the image art/ui/coin (.svg or .png); a missing one fails.
    Sprite sprite(std::string_view key) const;
    // One of the names of `table`.
    template <class E>
    E choice(std::string_view key, std::initializer_list<std::pair<const char*, E>> table, E fallback) const {
        if (!has(key)) return fallback;
        const std::string name = string(key);
        std::string names;
        for (const auto& [n, value] : table) {
            if (name == n) return value;
            names += names.empty() ? std::string("'") + n + "'" : std::string(", '") + n + "'";
        }
        fail("'" + std::string(key) + "' is '" + name + "'; it can be " + names);
    }

    // The component of type T on this widget; fails naming `why` when there is none.
    template <class T>
    T& component(std::string_view why) const {
        if (T* c = object_->getComponent<T>()) return *c;
        fail(std::string(why) + " needs a widget of another kind");
    }
    // The one widget of this file called `name`: below this one when `below`, else anywhere.
    Object& widget(std::string_view name, bool below) const;
    // Every widget called `name` below this one, in tree order; fails unless there are `count`.
    std::vector<Object*> widgets(std::string_view name, size_t count) const;

    // Work for after the whole file is built (references to later widgets).
    void later(std::function<void(LayoutValues&)> work) const;

private:
    const nlohmann::json& member(std::string_view key) const;
    [[noreturn]] void badValue(std::string_view key, const std::string& expected) const;

    LayoutBuildState* state_;
    nlohmann::json members_;
    Object* object_;
    std::string file_;
    std::string path_;
};

} // namespace eng
