/*
 * Turns the JSON members of one widget into typed values while a layout is being built. The plain
 * readers share one path: an absent key gives the caller's fallback, while a present value of the
 * wrong type goes through badValue and fail, which throw with the file and widget in front.
 * Colours and images are resolved by the builder in the shared build state, and lookups of other
 * widgets search what that state has built.
 */
#include "engine/ui/layout_values.h"

#include <cstdlib>

#include "engine/assets/asset_error.h"
#include "engine/ui/layout_build_state.h"
#include "engine/ui/layout_builder.h"

namespace eng {

// Members, file and path are owned, but the state and the object are kept by address only. Both
// must outlive this reader and its copies.
LayoutValues::LayoutValues(LayoutBuildState& state, nlohmann::json def, Object& object, std::string file,
                           std::string path)
    : state_(&state), members_(std::move(def)), object_(&object), file_(std::move(file)), path_(std::move(path)) {}

std::string LayoutValues::where() const { return file_ + ": widget '" + path_ + "'"; }

void LayoutValues::fail(const std::string& message) const { throw LayoutError(where() + ": " + message); }

// The key must be present: find gives the end iterator for an absent one, and that has no value to
// read.
const nlohmann::json& LayoutValues::member(std::string_view key) const { return members_.find(key).value(); }

// Never returns, so a reader that calls it after a type check can go on as if the type were right.
void LayoutValues::badValue(std::string_view key, const std::string& expected) const {
    fail("'" + std::string(key) + "' should be " + expected + ", not " + member(key).dump());
}

float LayoutValues::number(std::string_view key, float fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = member(key);
    if (!v.is_number()) badValue(key, "a number");
    return v.get<float>();
}

int LayoutValues::integer(std::string_view key, int fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = member(key);
    // The test is on the JSON type, not the value: 2 passes, but 2.0 is parsed as a float and
    // refused.
    if (!v.is_number_integer()) badValue(key, "a whole number");
    return v.get<int>();
}

bool LayoutValues::flag(std::string_view key, bool fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = member(key);
    if (!v.is_boolean()) badValue(key, "true or false");
    return v.get<bool>();
}

// Text that is present but empty is returned as it is; the fallback stands in only for an absent
// key.
std::string LayoutValues::string(std::string_view key, std::string fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = member(key);
    if (!v.is_string()) badValue(key, "a text");
    return v.get<std::string>();
}

Vec2 LayoutValues::vec2(std::string_view key, Vec2 fallback) const {
    if (!has(key)) return fallback;
    const nlohmann::json& v = member(key);
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    // The order matters: the size is known to be two before the elements are indexed, since
    // indexing does not check bounds here.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) badValue(key, "[x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color LayoutValues::color(std::string_view key, Color fallback) const {
    return has(key) ? colorOf(member(key), key) : fallback;
}

// The key serves only the error message, so a colour nested inside another member can be read too.
Color LayoutValues::colorOf(const nlohmann::json& value, std::string_view key) const {
    const std::string expected = "a colour (\"#rrggbb\", \"#rrggbbaa\" or a name of the theme)";
    if (!value.is_string()) fail("'" + std::string(key) + "' should be " + expected + ", not " + value.dump());
    const std::string text = value.get<std::string>();
    // Theme names are tried first, so one that looks like a hex colour wins over its digits.
    if (auto named = state_->builder.themeColor(text)) return *named;
    if (auto hex = hexColor(text)) return *hex;
    fail("'" + std::string(key) + "' should be " + expected + ", not \"" + text + "\"");
}

std::optional<Color> LayoutValues::hexColor(std::string_view text) {
    // The length counts the '#'. Digits are checked up front because strtoul would quietly stop at
    // the first bad one.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
    if (!hex) return std::nullopt;
    const std::string digits(text.substr(1));
    const uint32_t rgb = static_cast<uint32_t>(std::strtoul(digits.substr(0, 6).c_str(), nullptr, 16));
    // "#ff800080" gives rgb 0xff8000 and alpha 0x80, 128 / 255 or about 0.5; with six digits alpha
    // is 1.
    const float alpha = digits.size() == 8 ? float(std::strtoul(digits.substr(6, 2).c_str(), nullptr, 16)) / 255.f : 1.f;
    return Color::rgb(rgb, alpha);
}

Sprite LayoutValues::sprite(std::string_view key) const {
    const std::string name = string(key);
    if (name.empty()) badValue(key, "the name of an image under assets/art");
    try {
        return state_->builder.sprite(name);
    } catch (const AssetError& e) {
        // Thrown again as a layout error, so the message also tells which widget asked for the
        // image.
        fail("the image '" + name + "' is missing: " + e.what());
    }
}

Object& LayoutValues::widget(std::string_view name, bool below) const {
    const auto found = state_->built.find(name, below ? object_ : nullptr);
    const std::string where = below ? " below it" : "";
    if (found.empty()) fail("there is no widget called '" + std::string(name) + "'" + where);
    // A duplicate name is an error rather than a silent choice of the first match.
    if (found.size() > 1) fail("more than one widget is called '" + std::string(name) + "'" + where);
    return *found.front()->object.get();
}

std::vector<Object*> LayoutValues::widgets(std::string_view name, size_t count) const {
    const auto found = state_->built.find(name, object_);
    if (found.size() != count) {
        fail(std::to_string(count) + " widgets called '" + std::string(name) + "' should be below it, and there are " +
             std::to_string(found.size()));
    }
    std::vector<Object*> objects;
    for (const LayoutWidget* w : found) objects.push_back(w->object.get());
    return objects;
}

// Only queues the work beside this reader; nothing has run when the call returns.
void LayoutValues::later(std::function<void(LayoutValues&)> work) const {
    state_->later.emplace_back(*this, std::move(work));
}

} // namespace eng
