// Builds interface layout files (assets/ui/*.json) into scene objects: one widget tree
// per file, rects in the 750 x 1334 reference, shared widgets written once and included.
// The game adds what the engine cannot know (language texts, its own components) as
// extra widget kinds and members.
//
//   LayoutBuilder builder;                        // the engine's kinds
//   builder.setTheme(LayoutFile::load("theme"));  // named colours and styles
//   BuiltLayout hud = builder.build("level_hud", nullptr);   // a canvas file: a new root
//   LayoutBinder(hud).bind("t_scores", t_scores);
//
// ---- The format ----
// A file is one widget, a JSON object. Every member but `name` is optional.
//   name      the widget's object name; screens bind fields by it (`b_close`, `t_gold`).
//             Widgets may share a name: a list field binds all of them in tree order.
//   kind      what it is (below); default "node".
//   active    false: built hidden.                          tag: the object's tag
//   children  [widgets], drawn in order, later ones on top.
//   include   "kit/close_button": that file's widget here. The including widget's other
//             members replace the included root's (null removes one); its children come
//             after the file's. "set": {"t_label": {"key": "key_next"}} changes values of
//             widgets inside the included file, by name.
//   style     a style of the theme: its members are defaults for this widget.
//   repeat    N copies of this widget, with the same name, each `step` [dx, dy] further.
//   canvasGroup  {alpha, interactable, blocksRaycasts, ignoreParentGroups} on any widget.
// The rect, in reference units (y up):
//   anchor    a point of the parent: "centre", "top", "bottom", "left", "right",
//             "top-left", "top-right", "bottom-left", "bottom-right"; or stretched over
//             it: "stretch" (both ways), "stretch-top", "stretch-middle", "stretch-bottom"
//             (across), "stretch-left", "stretch-centre", "stretch-right" (up and down);
//             or [x, y], or [[minX, minY], [maxX, maxY]]. Default "centre".
//   pivot     [x, y] in the widget; default the anchor point (0.5 on stretched axes).
//   pos       [x, y] from the anchor to the pivot.
//   size      [w, h]; default 100 x 100. On a stretched axis the value is added to the
//             parent's size (default 0).
//   inset     [left, bottom, right, top] or one number: margins on the stretched axes.
//   scale     a number or [x, y];  rotation  degrees.
// Colours are "#rrggbb", "#rrggbbaa" or a name of the theme's "colors".
// Kinds and their members:
//   node         a plain rect.
//   canvas       a screen root (only a file's root, built without a parent): order.
//   image        sprite ("ui/coin" is assets/art/ui/coin.svg or .png), color, grey,
//                native (take the sprite's size), preserveAspect, raycast;
//                border (n or [l, b, r, t] texture pixels: nine-sliced), fillCentre;
//                fill ("horizontal", "vertical", "radial"), fillOrigin ("left", "right",
//                "bottom", "top"), fillAmount, clockwise.
//   panel        look ("parchment", "glass", "primary", "secondary", "close", "plain"),
//                color, rim, rimWidth, radius, shadow (a colour or false), shadowOffset,
//                shadowSoftness, cross, crossColor, grey, raycast.
//   text         text, fontSize, color, bold, align ("left", "centre", "right"), valign
//                ("top", "middle", "bottom"), outline (width), outlineColor, wrap,
//                bestFit (true, or the smallest font size), lineSpacing, raycast.
//   button       its look: the panel members (with `look`) or the image members (with
//                `sprite` or `color`; neither: an invisible hit area); interactable;
//                label: "text", or a text widget {"key": ..., "fontSize": ...} stretched
//                over the button (style "label" of the theme by default).
//   toggle       as a button, plus checkmark (a widget below it shown while on), on,
//                group (the name of a toggle_group widget of the file).
//   toggle_group allowSwitchOff.
//   slider       as a button (its track), plus fillRect and handleRect (widgets below it), min,
//                max, value, whole, direction ("leftToRight", "rightToLeft",
//                "bottomToTop", "topToBottom").
//   canvas_group alpha, interactable, blocksRaycasts, ignoreParentGroups.
//   particles    an interface effect slot, still until played unless play is true:
//                sprite, burst, rate, duration, loop, max, radius, lifetime [min, max],
//                speed [min, max], direction, spread, gravity [x, y], startSize [min, max],
//                startRotation [min, max], spin [min, max], color, fade (to clear over
//                life), sizeOverLife [[t, v]...], colorOverLife [[t, colour]...],
//                additive, space ("world", "local"), unscaledTime, play.
//   skeleton     an interface skeleton slot: skeleton ("cannon" is assets/anim/cannon.json),
//                skin, animation (played on track 0), loop (default true), units
//                (reference units per skeleton unit), raycast.
// A member no kind or extension knows is an error, as is a missing image, skeleton, skin
// or animation, or a value of the wrong shape.
//
// The theme file: {"colors": {"ink": "#4a2c12", ...}, "styles": {"title": {...}, ...}}.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/built_layout.h"
#include "engine/ui/layout_file.h"
#include "engine/ui/layout_values.h"

namespace eng {

class Object;

class LayoutBuilder {
public:
    // Adds the components of one kind to the widget's object (its rect is placed).
    using KindBuild = std::function<void(LayoutValues& widget)>;
    // Applied once the whole file is built, to every widget that carries the member.
    using MemberApply = std::function<void(LayoutValues& widget, const nlohmann::json& value)>;
    using FileLoader = std::function<LayoutFile(std::string_view name)>;
    using SpriteLoader = std::function<Sprite(std::string_view assetName)>;

    // The engine's kinds; files from the asset root, images from the shared texture cache.
    LayoutBuilder();

    // A kind of the game's: `members` are the values it reads besides the common ones.
    // `labelled` kinds take a `label` as buttons do.
    void addKind(std::string kind, std::vector<std::string> members, KindBuild build, bool labelled = false);
    // A member any widget may carry (a language key on a text, a game component).
    void addMember(std::string member, MemberApply apply);
    void setTheme(const LayoutFile& theme);
    void setFileLoader(FileLoader loader) { loadFile_ = std::move(loader); }
    void setSpriteLoader(SpriteLoader loader) { loadSprite_ = std::move(loader); }

    // Builds `file` below `parent`; a canvas file is built as a new root (parent null) in
    // the scene being built, else the current one. Throws LayoutError and leaves nothing
    // behind when the file is at fault.
    BuiltLayout build(const LayoutFile& file, Object* parent) const;
    BuiltLayout build(std::string_view name, Object* parent) const { return build(loadFile_(name), parent); }

    // For widgets while they are built.
    std::optional<Color> themeColor(std::string_view name) const;
    Sprite sprite(std::string_view name) const;

private:
    class Run; // one build, in layout_builder.cpp
    struct Kind {
        std::vector<std::string> members;
        KindBuild build;
        bool labelled = false;
    };
    void addEngineKinds();
    const Kind* kind(std::string_view name) const;

    std::map<std::string, Kind, std::less<>> kinds_;
    std::map<std::string, MemberApply, std::less<>> members_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, nlohmann::json, std::less<>> styles_;
    FileLoader loadFile_;
    SpriteLoader loadSprite_;
};

} // namespace eng
