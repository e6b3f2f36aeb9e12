/*
 * Turns a layout file into a tree of objects. build() starts Run::widget() at the file's root; it
 * resolves includes and style into one definition, expands repeats and hands each copy to make(),
 * which creates the object, applies its values and calls widget() again for the children.
 * Registered extra members are queued and run once the whole tree stands, and hidden widgets are
 * switched off last. An error on the way destroys what was built and goes on to the caller. Kinds,
 * members and the theme are looked up during the build, so they must be set before it.
 */
#include "engine/ui/layout_builder.h"

#include <algorithm>
#include <array>

#include "engine/assets/texture_cache.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_build_state.h"
#include "engine/ui/rect_layout.h"

namespace eng {

namespace {

using nlohmann::json;

// Members every widget may carry, whatever its kind.
constexpr std::array<std::string_view, 17> kCommonMembers = {
    "name", "kind", "include", "active", "tag", "children", "style", "repeat", "step",
    "canvasGroup", "anchor", "pivot", "pos", "size", "inset", "scale", "rotation",
};

// On each axis, equal min and max mean a point and different ones a stretch; place() chooses its
// defaults by this.
struct Anchors {
    Vec2 min, max;
};

constexpr std::array<std::pair<std::string_view, Anchors>, 17> kNamedAnchors = {{
    {"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
    {"top", {{0.5f, 1.f}, {0.5f, 1.f}}},
    {"bottom", {{0.5f, 0.f}, {0.5f, 0.f}}},
    {"left", {{0.f, 0.5f}, {0.f, 0.5f}}},
    {"right", {{1.f, 0.5f}, {1.f, 0.5f}}},
    {"top-left", {{0.f, 1.f}, {0.f, 1.f}}},
    {"top-right", {{1.f, 1.f}, {1.f, 1.f}}},
    {"bottom-left", {{0.f, 0.f}, {0.f, 0.f}}},
    {"bottom-right", {{1.f, 0.f}, {1.f, 0.f}}},
    {"stretch", {{0.f, 0.f}, {1.f, 1.f}}},
    {"stretch-top", {{0.f, 1.f}, {1.f, 1.f}}},
    {"stretch-middle", {{0.f, 0.5f}, {1.f, 0.5f}}},
    {"stretch-bottom", {{0.f, 0.f}, {1.f, 0.f}}},
    {"stretch-left", {{0.f, 0.f}, {0.f, 1.f}}},
    {"stretch-centre", {{0.5f, 0.f}, {0.5f, 1.f}}},
    {"stretch-right", {{1.f, 0.f}, {1.f, 1.f}}},
}};

bool isPair(const json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }
Vec2 pairOf(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

Anchors anchorsOf(const LayoutValues& w) {
    // The first entry of the table is the centre, the default for a widget without an anchor.
    if (!w.has("anchor")) return kNamedAnchors[0].second;
    const json& v = w.members()["anchor"];
    if (v.is_string()) {
        for (const auto& [name, anchors] : kNamedAnchors) {
            if (v.get<std::string>() == name) return anchors;
        }
    } else if (isPair(v)) {
        // A single point serves as both min and max, so neither axis stretches.
        return {pairOf(v), pairOf(v)};
    } else if (v.is_array() && v.size() == 2 && isPair(v[0]) && isPair(v[1])) {
        return {pairOf(v[0]), pairOf(v[1])};
    }
    w.fail("'anchor' should be a point name (\"top-left\"), a stretch (\"stretch-top\"), [x, y] or "
           "[[minX, minY], [maxX, maxY]], not " + v.dump());
}

// Anchors, pivot, position and size, with insets turned into the offsets they stand for.
void place(const LayoutValues& w, RectLayout& rect) {
    const Anchors a = anchorsOf(w);
    const bool stretchX = a.min.x != a.max.x, stretchY = a.min.y != a.max.y;
    // On an axis that is not stretched the pivot follows the anchor: a "top-left" widget pivots on
    // its own top left corner and sits flush in its parent's corner at pos 0.
    const Vec2 pivot = w.vec2("pivot", {stretchX ? 0.5f : a.min.x, stretchY ? 0.5f : a.min.y});
    Vec2 pos = w.vec2("pos", {});
    // On a stretched axis the size is added to the anchored span, so 0 fills it exactly; at a
    // point it is the real size, 100 by default.
    Vec2 size = w.vec2("size", {stretchX ? 0.f : 100.f, stretchY ? 0.f : 100.f});
    if (w.has("inset")) {
        const json& v = w.members()["inset"];
        std::array<float, 4> in{}; // left, bottom, right, top
        if (v.is_number()) {
            in.fill(v.get<float>());
        } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); })) {
            for (size_t i = 0; i < 4; ++i) in[i] = v[i].get<float>();
        } else {
            w.fail("'inset' should be one number or [left, bottom, right, top], not " + v.dump());
        }
        // On a point axis there is no span to inset, so a value other than 0 is an error there. A
        // single number fills all four sides and therefore needs both axes stretched, unless it is
        // 0.
        if ((!stretchX && (in[0] != 0.f || in[2] != 0.f)) || (!stretchY && (in[1] != 0.f || in[3] != 0.f))) {
            w.fail("'inset' needs an anchor stretched that way");
        }
        if (stretchX) {
            // Insets add to any size and pos given. With pivot 0.5, left 10 and right 30 change
            // the size by -40 and the position by 10 * 0.5 - 30 * 0.5 = -10: in a parent 200 wide
            // the widget runs from 10 to 170.
            size.x -= in[0] + in[2];
            pos.x += in[0] * (1.f - pivot.x) - in[2] * pivot.x;
        }
        if (stretchY) {
            size.y -= in[1] + in[3];
            pos.y += in[1] * (1.f - pivot.y) - in[3] * pivot.y;
        }
    }
    rect.place(a.min, a.max, pivot, pos, size);
    const Vec2 scale = w.vec2("scale", {1.f, 1.f});
    w.object().localScale = {scale.x, scale.y, 1.f};
    w.object().localRotation = w.number("rotation", 0.f);
}

// `true` adds a group with its default values, `false` adds none, and an object adds one and sets
// the members it names.
void addCanvasGroup(const LayoutValues& w) {
    const json& v = w.members()["canvasGroup"];
    if (!v.is_object() && !v.is_boolean()) w.fail("'canvasGroup' should be true or {alpha, interactable, ...}");
    if (v.is_boolean() && !v.get<bool>()) return;
    auto* group = w.object().addComponent<CanvasGroup>();
    if (!v.is_object()) return;
    for (const auto& [key, value] : v.items()) {
        const bool isFlag = key != "alpha";
        if (key != "alpha" && key != "interactable" && key != "blocksRaycasts" && key != "ignoreParentGroups") {
            w.fail("'canvasGroup' has no value '" + key + "'");
        }
        // Checked before the value is read below, so a wrong type is reported with its key and
        // value.
        if (isFlag ? !value.is_boolean() : !value.is_number()) w.fail("'canvasGroup." + key + "' is " + value.dump());
        if (key == "alpha") group->alpha = value.get<float>();
        if (key == "interactable") group->interactable = value.get<bool>();
        if (key == "blocksRaycasts") group->blocksRaycasts = value.get<bool>();
        if (key == "ignoreParentGroups") group->ignoreParentGroups = value.get<bool>();
    }
}

std::string whereOf(const std::string& file, const std::string& path) {
    return file + ": widget '" + path + "'";
}

} // namespace

// ---- one build ----

class LayoutBuilder::Run {
public:
    explicit Run(LayoutBuildState& state) : s_(state) {}

    // Builds one definition, with its copies and everything below it. `file` is the file the
    // definition was written in; `under` names the parent, or the file at the root, because the
    // widget has no settled name until includes and style are merged.
    void widget(json def, const std::string& file, Object* parent, const std::string& parentPath) {
        const std::string under = parentPath.empty() ? file : whereOf(file, parentPath);
        if (!def.is_object()) throw LayoutError(under + ": a widget should be an object, not " + def.dump());
        // Remembers how long the include chain is. The names added below stay on it while the
        // children are built, so a cycle through a child is caught as well.
        const size_t chain = s_.including.size();
        std::vector<std::pair<json, std::string>> children;
        // Collected before the includes, which put their own children in front of these.
        addChildren(def, file, children, under);
        std::string at = file;
        while (def.contains("include")) resolveInclude(def, children, at, under);
        // After the includes, so the style may be named by the included file, and members from
        // either file win over the style's.
        applyStyle(def, under);

        // '/' separates the parts of a path, so it cannot be part of a name.
        if (def.contains("name") && (!def["name"].is_string() || def["name"].get<std::string>().empty() ||
                                      def["name"].get<std::string>().find('/') != std::string::npos)) {
            throw LayoutError(under + ": a widget's 'name' should be a text without '/', not " + def["name"].dump());
        }
        const std::string kindName = def.value("kind", std::string("node"));
        // A widget without a name is called after its kind, so it can still be found and shown in
        // errors.
        const std::string name = def.value("name", kindName);
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        int copies = 1;
        Vec2 step;
        if (def.contains("repeat")) {
            if (!def["repeat"].is_number_integer() || def["repeat"].get<int>() < 1) {
                throw LayoutError(whereOf(file, path) + ": 'repeat' should be a whole number of copies, 1 or more");
            }
            copies = def["repeat"].get<int>();
            // `step` is read only together with `repeat`; without it the copies share one
            // position.
            if (def.contains("step") && !isPair(def["step"])) {
                throw LayoutError(whereOf(file, path) + ": 'step' should be [dx, dy]");
            }
            if (def.contains("step")) step = pairOf(def["step"]);
        }
        // All copies share name, path and children; only the position differs. With pos [10, 0],
        // step [50, 0] and repeat 3 they stand at x = 10, 60 and 110.
        for (int i = 0; i < copies; ++i) {
            json copy = def;
            if (i > 0) {
                const Vec2 pos = copy.contains("pos") && isPair(copy["pos"]) ? pairOf(copy["pos"]) : Vec2{};
                copy["pos"] = {pos.x + step.x * float(i), pos.y + step.y * float(i)};
            }
            make(std::move(copy), children, file, parent, path, name, kindName);
        }
        // Drops this widget's includes again, so that a sibling may include the same file.
        s_.including.resize(chain);
    }

private:
    // Pairs each child with the file it was written in, which its errors and `set` rely on after
    // children of several files are merged.
    static void addChildren(const json& def, const std::string& file, std::vector<std::pair<json, std::string>>& out,
                            const std::string& under) {
        if (!def.contains("children")) return;
        if (!def["children"].is_array()) throw LayoutError(under + ": 'children' should be a list of widgets");
        for (const json& child : def["children"]) out.emplace_back(child, file);
    }

    // The included file's root with the including widget's members over it; the file's
    // children come first.
    void resolveInclude(json& def, std::vector<std::pair<json, std::string>>& children, std::string& at,
                        const std::string& under) {
        if (!def["include"].is_string()) throw LayoutError(under + ": 'include' should be a layout name");
        const std::string name = def["include"].get<std::string>();
        // The chain begins with the name of the file being built, so a file that includes itself
        // is caught too.
        if (std::find(s_.including.begin(), s_.including.end(), name) != s_.including.end()) {
            throw LayoutError(under + ": including '" + name + "' again inside itself");
        }
        LayoutFile included;
        try {
            included = s_.builder.loadFile_(name);
        } catch (const LayoutError& e) {
            // Adds the including widget in front of the loader's message, so nested includes read
            // as a trail from the outside in.
            throw LayoutError(under + ": includes " + e.what());
        }
        s_.including.push_back(name);
        if (!included.root.is_object()) throw LayoutError(included.path + ": the file should hold one widget object");
        std::vector<std::pair<json, std::string>> merged;
        // With nested includes the innermost file's children end up first and the including
        // widget's own last.
        addChildren(included.root, included.path, merged, included.path);
        merged.insert(merged.end(), children.begin(), children.end());
        children = std::move(merged);
        json result = included.root;
        // The file's children are already in the list; left in place they would stay in the
        // definition for no use.
        result.erase("children");
        for (const auto& [key, value] : def.items()) {
            // These three are handled apart from the overlay. An "include" of the file's own root
            // stays in `result`, and the loop in widget() resolves it next.
            if (key == "include" || key == "children" || key == "set") continue;
            overlay(result, key, value);
        }
        // Runs after the merge, because it changes the children in the list.
        if (def.contains("set")) setInside(def["set"], children, included.path, under);
        def = std::move(result);
        at = included.path;
    }

    // A member over a widget's own; null removes it.
    static void overlay(json& widget, const std::string& key, const json& value) {
        // Removing a member lets the style, applied later, or the default supply it again.
        if (value.is_null()) widget.erase(key);
        else widget[key] = value;
    }

    // `set`: {"t_label": {"key": "key_win_double"}} changes members of widgets the
    // included file names (the first of that name, at any depth).
    static void setInside(const json& set, std::vector<std::pair<json, std::string>>& children, const std::string& file,
                          const std::string& under) {
        if (!set.is_object()) throw LayoutError(under + ": 'set' should be {\"widget name\": {values}, ...}");
        for (const auto& [name, members] : set.items()) {
            if (!members.is_object()) throw LayoutError(under + ": 'set." + name + "' should be an object of values");
            json* target = nullptr;
            for (auto& [child, childFile] : children) {
                // Only children written in the included file are searched, not those of the
                // including widget.
                if (childFile == file && (target = named(child, name))) break;
            }
            if (!target) throw LayoutError(under + ": " + file + " has no widget called '" + name + "' to set");
            for (const auto& [key, value] : members.items()) overlay(*target, key, value);
        }
    }

    // Searches depth first, a widget before its children. It reads the definitions as written,
    // before their own includes and styles are merged, so a widget that has its name only from its
    // kind or from another file is not found.
    static json* named(json& widget, const std::string& name) {
        if (!widget.is_object()) return nullptr;
        if (widget.value("name", std::string()) == name) return &widget;
        if (!widget.contains("children") || !widget["children"].is_array()) return nullptr;
        for (json& child : widget["children"]) {
            if (json* found = named(child, name)) return found;
        }
        return nullptr;
    }

    void applyStyle(json& def, const std::string& under) const {
        if (!def.contains("style")) return;
        if (!def["style"].is_string()) throw LayoutError(under + ": 'style' should be the name of a style");
        const auto found = s_.builder.styles_.find(def["style"].get<std::string>());
        if (found == s_.builder.styles_.end()) {
            throw LayoutError(under + ": the theme has no style '" + def["style"].get<std::string>() + "'");
        }
        // Works on a copy, since the theme's style serves other widgets too. The widget's own
        // members go over it, and its "style" is among them, so styles do not chain.
        json styled = found->second;
        for (const auto& [key, value] : def.items()) styled[key] = value;
        def = std::move(styled);
    }

    // Turns a misspelt member into an error instead of ignoring it. It sees the merged definition,
    // so a style's or included file's members must suit the widget's kind as well.
    void checkMembers(const json& def, const Kind& kind, const std::string& kindName,
                      const std::string& where) const {
        for (const auto& [key, value] : def.items()) {
            const bool known = std::find(kCommonMembers.begin(), kCommonMembers.end(), key) != kCommonMembers.end() ||
                               std::find(kind.members.begin(), kind.members.end(), key) != kind.members.end() ||
                               (kind.labelled && key == "label") || s_.builder.members_.count(key) != 0;
            if (!known) throw LayoutError(where + ": a " + kindName + " has no value '" + key + "'");
        }
    }

    // Creates one object and everything below it. The kind and members are checked before the
    // object exists; then come placement, tag and group, the kind's own build, the label, the
    // queued members and the children.
    void make(json def, const std::vector<std::pair<json, std::string>>& children, const std::string& file,
              Object* parent, const std::string& path, const std::string& name, const std::string& kindName) {
        const std::string where = whereOf(file, path);
        const Kind* kind = s_.builder.kind(kindName);
        if (!kind) throw LayoutError(where + ": there is no widget kind '" + kindName + "'");
        checkMembers(def, *kind, kindName, where);

        Object* object = nullptr;
        // A canvas is allowed only at the root, and without a parent nothing but a canvas is. A
        // layout built under an existing object therefore needs another kind as its root.
        if (kindName == "canvas") {
            if (parent) throw LayoutError(where + ": a canvas is a screen's root and cannot sit inside another widget");
            Canvas* canvas = Canvas::create(Engine::current(), name);
            object = &canvas->object();
        } else {
            if (!parent) throw LayoutError(where + ": only a canvas is built without a parent");
            object = &RectLayout::create(*parent, name)->object();
        }
        // The first object made is the root, and build() destroys it if anything fails later.
        if (!s_.built.root) s_.built.root = object;
        // Recorded before the children, so the list runs in tree order with parents first.
        s_.built.widgets.push_back({name, path, file, object});

        LayoutValues w(s_, std::move(def), *object, file, path);
        try {
            if (kindName != "canvas") place(w, *RectLayout::of(*object));
            if (w.has("tag")) object->tag = w.string("tag");
            if (w.has("canvasGroup")) addCanvasGroup(w);
            kind->build(w);
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            // Errors of other types, such as a wrong JSON type, get the widget's place added; a
            // LayoutError passes through as it is.
            w.fail(e.what());
        }
        // Before the children, so the label is the first of them.
        if (kind->labelled && w.has("label")) label(w, file, *object, path);
        for (const auto& [key, value] : w.members().items()) {
            const auto extra = s_.builder.members_.find(key);
            if (extra == s_.builder.members_.end()) continue;
            const MemberApply& apply = extra->second;
            // The queued work runs after this call ends, so it holds its own copy of the value;
            // `apply` refers to the builder's table, which outlives the build.
            const json v = value;
            w.later([&apply, v](LayoutValues& widget) { apply(widget, v); });
        }
        // The children keep their own file, so a child from an include reports errors against that
        // file.
        for (const auto& [child, childFile] : children) widget(child, childFile, object, path);
        if (!w.flag("active", true)) s_.hidden.push_back(object);
    }

    // A button's label: a text widget stretched over it.
    void label(const LayoutValues& w, const std::string& file, Object& button, const std::string& path) {
        const json& v = w.members()["label"];
        // A plain string is short for a text widget: "Play" becomes {"text": "Play", "name":
        // "Label", "kind": "text", "anchor": "stretch"}. An object keeps the members it has, and
        // only the missing ones are filled in.
        json text = v.is_string() ? json{{"text", v}} : v;
        if (!text.is_object()) w.fail("'label' should be a text or a text widget, not " + v.dump());
        if (!text.contains("name")) text["name"] = "Label";
        if (!text.contains("kind")) text["kind"] = "text";
        if (!text.contains("anchor")) text["anchor"] = "stretch";
        // Asked for only when the theme has it, since applyStyle() refuses an unknown style.
        if (!text.contains("style") && s_.builder.styles_.count("label") != 0) text["style"] = "label";
        // Goes through widget(), so a label may use includes, styles and children like any other
        // widget.
        widget(std::move(text), file, &button, path);
    }

    LayoutBuildState& s_;
};

// ---- the builder ----

LayoutBuilder::LayoutBuilder()
    : loadFile_([](std::string_view name) { return LayoutFile::load(name); }),
      loadSprite_([](std::string_view name) {
          return Sprite::whole(TextureCache::shared().get("art/" + std::string(name)));
      }) {
    addEngineKinds();
}

// Adding a kind under a name already taken replaces the earlier one.
void LayoutBuilder::addKind(std::string kind, std::vector<std::string> members, KindBuild build, bool labelled) {
    kinds_[std::move(kind)] = Kind{std::move(members), std::move(build), labelled};
}

void LayoutBuilder::addMember(std::string member, MemberApply apply) { members_[std::move(member)] = std::move(apply); }

// Null when the kind is unknown; make() turns that into an error naming the widget.
const LayoutBuilder::Kind* LayoutBuilder::kind(std::string_view name) const {
    const auto found = kinds_.find(name);
    return found == kinds_.end() ? nullptr : &found->second;
}

void LayoutBuilder::setTheme(const LayoutFile& theme) {
    // The outline is checked before the old theme is cleared, so a file of the wrong shape leaves
    // the previous theme in force.
    if (!theme.root.is_object()) throw LayoutError(theme.path + ": a theme is an object of \"colors\" and \"styles\"");
    for (const auto& [key, value] : theme.root.items()) {
        if (key != "colors" && key != "styles") throw LayoutError(theme.path + ": a theme has no '" + key + "'");
        if (!value.is_object()) throw LayoutError(theme.path + ": '" + key + "' should be an object");
    }
    // A theme replaces the one before it; colours and styles missing from the new one are gone.
    colors_.clear();
    styles_.clear();
    const json colors = theme.root.value("colors", json::object());
    const json styles = theme.root.value("styles", json::object());
    for (const auto& [name, value] : colors.items()) {
        // A value that is not text ends up empty like an unreadable one, so both give the same
        // error.
        const std::optional<Color> c = value.is_string() ? LayoutValues::hexColor(value.get<std::string>()) : std::nullopt;
        if (!c) throw LayoutError(theme.path + ": the colour '" + name + "' should be \"#rrggbb\" or \"#rrggbbaa\"");
        colors_[name] = *c;
    }
    for (const auto& [name, value] : styles.items()) {
        if (!value.is_object()) throw LayoutError(theme.path + ": the style '" + name + "' should be an object");
        styles_[name] = value;
    }
}

std::optional<Color> LayoutBuilder::themeColor(std::string_view name) const {
    const auto found = colors_.find(name);
    if (found == colors_.end()) return std::nullopt;
    return found->second;
}

Sprite LayoutBuilder::sprite(std::string_view name) const { return loadSprite_(name); }

BuiltLayout LayoutBuilder::build(const LayoutFile& file, Object* parent) const {
    // The include chain starts with this file's name, so including it again anywhere below is
    // refused.
    LayoutBuildState state{*this, {}, {}, {}, {file.name}};
    state.built.file = file.path;
    try {
        Run(state).widget(file.root, file.path, parent, "");
        // Later work may add more (a member that builds): walk by index.
        for (size_t i = 0; i < state.later.size(); ++i) {
            auto& [widget, work] = state.later[i];
            try {
                work(widget);
            } catch (const LayoutError&) {
                throw;
            } catch (const std::exception& e) {
                widget.fail(e.what());
            }
        }
        for (Object* hidden : state.hidden) hidden->setActive(false);
    } catch (...) {
        // Destroying the root takes down the half-built tree; it is empty when the failure came
        // before the first object was made.
        if (Object* root = state.built.root.get()) root->engine().destroy(root);
        throw;
    }
    return std::move(state.built);
}

} // namespace eng
