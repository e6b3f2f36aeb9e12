// The engine's widget kinds: what each adds to a widget's object from its values.
#include <memory>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/anim/ui_skeleton_renderer.h"
#include "engine/assets/asset_error.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace eng {

namespace {

using nlohmann::json;
using Members = std::vector<std::string>;

// Pointers let the shared lists be named in braces without copying each one first. A name found in
// several lists is kept each time: joining the image and panel lists gives `color`, `grey` and
// `raycast` twice.
Members joined(std::initializer_list<const Members*> lists) {
    Members all;
    for (const Members* list : lists) all.insert(all.end(), list->begin(), list->end());
    return all;
}

// These lists are what addEngineKinds registers for each kind, and a member no kind knows is an
// error. A new member read by image() therefore has to be listed here as well. Controls use this
// list too, and controlGraphic() walks it to tell image members from panel members.
const Members kImageMembers = {"sprite", "color", "grey", "native", "preserveAspect", "raycast", "border",
                               "fillCentre", "fill", "fillOrigin", "fillAmount", "clockwise"};
const Members kPanelMembers = {"look", "color", "rim", "rimWidth", "radius", "shadow", "shadowOffset",
                               "shadowSoftness", "cross", "crossColor", "grey", "raycast"};
const Members kTextMembers = {"text", "fontSize", "color", "bold", "align", "valign", "outline",
                              "outlineColor", "wrap", "bestFit", "lineSpacing", "raycast"};
// Read by control(), and joined into the button, toggle and slider kinds next to their look.
const Members kControlMembers = {"interactable"};
const Members kToggleMembers = {"checkmark", "on", "group"};
const Members kSliderMembers = {"fillRect", "handleRect", "min", "max", "value", "whole", "direction"};
const Members kGroupMembers = {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"};
const Members kParticleMembers = {"sprite", "burst", "rate", "duration", "loop", "max", "radius", "lifetime",
                                  "speed", "direction", "spread", "gravity", "startSize", "startRotation",
                                  "spin", "color", "fade", "sizeOverLife", "colorOverLife", "additive",
                                  "space", "unscaledTime", "play"};
const Members kSkeletonMembers = {"skeleton", "skin", "animation", "loop", "units", "raycast"};

// Adds the Image and fills it from the widget's members. Used by the image kind and by
// controlGraphic(), which needs the returned reference to change the colour afterwards. The order
// matters: `border` sets the mode that `fill` checks, and `native` needs the sprite already
// assigned.
Image& image(LayoutValues& w) {
    Image* img = w.object().addComponent<Image>();
    if (w.has("sprite")) img->sprite = w.sprite("sprite");
    img->color = w.color("color", kWhite);
    img->grey = w.flag("grey", false);
    img->raycastTarget = w.flag("raycast", true);
    img->preserveAspect = w.flag("preserveAspect", false);
    // Naming a border is what makes the image sliced; `fillCentre` is only read along with it. The
    // number 12 becomes {12, 12, 12, 12}, while an array must hold exactly four numbers.
    if (w.has("border")) {
        const json& b = w.members()["border"];
        img->mode = ImageMode::Sliced;
        if (b.is_number()) {
            const float e = b.get<float>();
            img->border = {e, e, e, e};
        } else if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() && b[2].is_number() &&
                   b[3].is_number()) {
            img->border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        } else {
            w.fail("'border' should be one number or [left, bottom, right, top], not " + b.dump());
        }
        img->fillCentre = w.flag("fillCentre", true);
    }
    if (w.has("fill")) {
        // Both members want to set the one mode field, so a widget carrying both is refused
        // instead of letting the later one win.
        if (img->mode == ImageMode::Sliced) w.fail("an image is either sliced ('border') or filled ('fill')");
        img->mode = ImageMode::Filled;
        img->fillMethod = w.choice<FillMethod>(
            "fill", {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}},
            FillMethod::Horizontal);
        // The default origin follows the method: a horizontal fill starts at the left, a vertical
        // one at the bottom, and a radial one at the top, chosen in the call below. An explicit
        // `fillOrigin` replaces it.
        const FillOrigin start = img->fillMethod == FillMethod::Vertical ? FillOrigin::Bottom : FillOrigin::Left;
        img->fillOrigin = w.choice<FillOrigin>(
            "fillOrigin",
            {{"left", FillOrigin::Left}, {"right", FillOrigin::Right}, {"bottom", FillOrigin::Bottom}, {"top", FillOrigin::Top}},
            img->fillMethod == FillMethod::Radial360 ? FillOrigin::Top : start);
        img->fillAmount = w.number("fillAmount", 1.f);
        img->fillClockwise = w.flag("clockwise", true);
    }
    if (w.flag("native", false)) {
        if (!img->sprite.valid()) w.fail("'native' takes the size of the sprite, and it has none");
        img->setNativeSize();
    }
    return *img;
}

// The look is picked first because its values are the defaults for every styling member after it.
// {"look": "primary", "radius": 20} keeps the primary fill, rim and shadow and changes the corner
// radius alone. Without `look` the defaults come from a plain PanelLook.
Panel& panel(LayoutValues& w) {
    const PanelLook look = w.choice<PanelLook>("look",
                                               {{"parchment", Panel::parchment()},
                                                {"glass", Panel::glass()},
                                                {"primary", Panel::primaryButton()},
                                                {"secondary", Panel::secondaryButton()},
                                                {"close", Panel::closeButton()},
                                                {"plain", PanelLook{}}},
                                               PanelLook{});
    Panel* p = w.object().addComponent<Panel>(look);
    p->color = w.color("color", look.fill);
    p->rimColor = w.color("rim", look.rim);
    p->rimWidth = w.number("rimWidth", look.rimWidth);
    p->radius = w.number("radius", look.radius);
    // `shadow` takes two shapes, so the boolean is sorted out before color() sees it. false gives
    // a clear shadow, true is an error because it names no colour, and anything else is read as a
    // colour, with the look's shadow when the member is absent.
    if (w.has("shadow") && w.members()["shadow"].is_boolean()) {
        if (w.flag("shadow", true)) w.fail("'shadow' is a colour, or false for none");
        p->shadowColor = kClear;
    } else {
        p->shadowColor = w.color("shadow", look.shadow);
    }
    p->shadowOffset = w.vec2("shadowOffset", look.shadowOffset);
    p->shadowSoftness = w.number("shadowSoftness", look.shadowSoftness);
    p->cross = w.flag("cross", look.cross);
    p->crossColor = w.color("crossColor", look.crossColor);
    p->grey = w.flag("grey", false);
    p->raycastTarget = w.flag("raycast", true);
    return *p;
}

// Adds a Text with the defaults of the format: size 32, white, centred both ways, wrapped. Both
// spellings "centre" and "center" are accepted for `align`.
void text(LayoutValues& w) {
    Text* t = w.object().addComponent<Text>(w.string("text"), w.number("fontSize", 32.f), w.color("color", kWhite));
    t->bold = w.flag("bold", false);
    t->align = w.choice<TextAlign>("align", {{"left", TextAlign::Left}, {"centre", TextAlign::Centre},
                                             {"center", TextAlign::Centre}, {"right", TextAlign::Right}},
                                   TextAlign::Centre);
    t->verticalAlign = w.choice<TextVerticalAlign>(
        "valign", {{"top", TextVerticalAlign::Top}, {"middle", TextVerticalAlign::Middle}, {"bottom", TextVerticalAlign::Bottom}},
        TextVerticalAlign::Middle);
    t->outlineWidth = w.number("outline", 0.f);
    t->outlineColor = w.color("outlineColor", kBlack);
    t->wrap = w.flag("wrap", true);
    t->lineSpacing = w.number("lineSpacing", 1.f);
    // A number both switches best fit on and gives the smallest size: 18 means bestFit with
    // minFontSize 18. With true or false the component's own minFontSize stays.
    if (w.has("bestFit") && w.members()["bestFit"].is_number()) {
        t->bestFit = true;
        t->minFontSize = w.number("bestFit", t->minFontSize);
    } else {
        t->bestFit = w.flag("bestFit", false);
    }
    // Texts let touches through to what they sit on unless told.
    t->raycastTarget = w.flag("raycast", false);
}

// What a control draws: a panel look, an image, or nothing but a place to be touched.
Graphic& controlGraphic(LayoutValues& w) {
    if (w.has("look") && w.has("sprite")) w.fail("a control has either a panel 'look' or a 'sprite'");
    // Control kinds register the image and the panel members together, so the check for unknown
    // members cannot catch a mix of the two. This loop walks the list of the look not chosen and
    // fails on what belongs to it alone: {"look": "primary", "border": 12} stops at `border`, and
    // `radius` without a `look` stops as well. The three names both lists have are let through.
    for (const std::string& key : w.has("look") ? kImageMembers : kPanelMembers) {
        const bool shared = key == "color" || key == "grey" || key == "raycast";
        if (!shared && w.has(key)) w.fail("'" + key + "' belongs to " + (w.has("look") ? "an image" : "a panel 'look'"));
    }
    if (w.has("look")) return panel(w);
    Image& img = image(w);
    // image() defaults to white, so the colour is cleared only when the file gave neither sprite
    // nor colour. raycastTarget keeps its value, true by default, and that is what leaves the
    // unseen image touchable.
    if (!w.has("sprite") && !w.has("color")) img.color = kClear; // a hit area
    return img;
}

// The part buttons, toggles and sliders have in common, called once each has added its own
// component.
void control(LayoutValues& w, Control& c) { c.interactable = w.flag("interactable", true); }

// Builds the look and the Toggle at once, but leaves everything that refers to another widget by
// name to the later() step, since that widget may come further on in the tree.
void toggle(LayoutValues& w) {
    controlGraphic(w);
    Toggle* t = w.object().addComponent<Toggle>();
    control(w, *t);
    // Captures only the component pointer; the values are read again through `v`, the argument of
    // the postponed call, not through a reference to `w`.
    w.later([t](LayoutValues& v) {
        if (v.has("checkmark")) {
            // The mark must lie below the toggle, whereas the group further down may be anywhere
            // in the file; the second argument of widget() makes that difference.
            Graphic* mark = v.widget(v.string("checkmark"), true).getComponent<Graphic>();
            if (!mark) v.fail("its checkmark '" + v.string("checkmark") + "' draws nothing");
            t->setCheckmark(mark);
        }
        if (v.has("group")) {
            ToggleGroup* group = v.widget(v.string("group"), false).getComponent<ToggleGroup>();
            if (!group) v.fail("'" + v.string("group") + "' is not a toggle_group");
            t->setGroup(group);
        }
        // Set last, when the mark and the group are attached, and without notifying, as building a
        // screen is not a change made by the player.
        t->setIsOnWithoutNotify(v.flag("on", false));
    });
}

// Like toggle(), splits the work: look, component and direction now, the parts found by name and
// the numbers in the later() step. `label` is not offered here, as the kind is registered without
// the labelled flag.
void slider(LayoutValues& w) {
    controlGraphic(w);
    Slider* s = w.object().addComponent<Slider>();
    control(w, *s);
    s->direction = w.choice<SliderDirection>("direction",
                                             {{"leftToRight", SliderDirection::LeftToRight},
                                              {"rightToLeft", SliderDirection::RightToLeft},
                                              {"bottomToTop", SliderDirection::BottomToTop},
                                              {"topToBottom", SliderDirection::TopToBottom}},
                                             SliderDirection::LeftToRight);
    w.later([s](LayoutValues& v) {
        if (v.has("fillRect")) s->fillRect = RectLayout::of(v.widget(v.string("fillRect"), true));
        if (v.has("handleRect")) s->handleRect = RectLayout::of(v.widget(v.string("handleRect"), true));
        // The range goes first because the default of `value` is read back from minValue(). With
        // min 10, max 50 and no value the slider starts at 10. Whole numbers are switched on
        // before the value is set, too.
        s->setRange(v.number("min", 0.f), v.number("max", 1.f));
        s->setWholeNumbers(v.flag("whole", false));
        s->setValueWithoutNotify(v.number("value", s->minValue()));
    });
}

// [min, max] or one number for both.
void range(const LayoutValues& w, const char* key, float& min, float& max) {
    const Vec2 r = w.vec2(key, {min, max});
    min = r.x;
    max = r.y;
}

// Writes straight into the emitter's settings and passes each current value as the default, so
// what a file leaves out keeps the default of ParticleSettings. The start size, `unscaledTime` and
// `play` are the exceptions, with defaults given here.
void particles(LayoutValues& w) {
    auto* e = w.object().addComponent<UiParticleEmitter>();
    ParticleSettings& s = e->settings;
    if (w.has("sprite")) e->sprite = w.sprite("sprite");
    s.burstCount = w.integer("burst", s.burstCount);
    s.rate = w.number("rate", s.rate);
    s.duration = w.number("duration", s.duration);
    s.looping = w.flag("loop", s.looping);
    s.maxParticles = w.integer("max", s.maxParticles);
    s.radius = w.number("radius", s.radius);
    range(w, "lifetime", s.lifetimeMin, s.lifetimeMax);
    range(w, "speed", s.speedMin, s.speedMax);
    s.direction = w.number("direction", s.direction);
    s.spread = w.number("spread", s.spread);
    s.gravity = w.vec2("gravity", s.gravity);
    // Interface effects are sized in reference pixels, not world units.
    s.sizeMin = s.sizeMax = 12.f;
    // Must follow the assignment above, which is the fallback: without `startSize` every particle
    // starts at 12, with [8, 20] between those two.
    range(w, "startSize", s.sizeMin, s.sizeMax);
    range(w, "startRotation", s.rotationMin, s.rotationMax);
    range(w, "spin", s.spinMin, s.spinMax);
    s.color = w.color("color", s.color);
    // A shorthand for a two-key colour curve, from white at 0 to clear at 1. It comes before
    // `colorOverLife`, which empties the list first, so a full curve replaces the fade when both
    // are given.
    if (w.flag("fade", false)) s.colorOverLife = {{0.f, kWhite}, {1.f, kClear}};
    // Keys from the file replace the default curve instead of adding to it. A bare number also
    // ends in the error, because iterating over a JSON number yields the number itself, which is
    // not a pair.
    if (w.has("sizeOverLife")) {
        s.sizeOverLife.clear();
        for (const json& key : w.members()["sizeOverLife"]) {
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
                w.fail("'sizeOverLife' should be [[t, size], ...]");
            }
            s.sizeOverLife.push_back({key[0].get<float>(), key[1].get<float>()});
        }
    }
    if (w.has("colorOverLife")) {
        s.colorOverLife.clear();
        for (const json& key : w.members()["colorOverLife"]) {
            // Only the shape of the pair and the time are checked here; the colour is left to
            // colorOf(), which is given the member's name.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number()) w.fail("'colorOverLife' should be [[t, colour], ...]");
            s.colorOverLife.push_back({key[0].get<float>(), w.colorOf(key[1], "colorOverLife")});
        }
    }
    s.additive = w.flag("additive", s.additive);
    s.space = w.choice<SimulationSpace>("space", {{"world", SimulationSpace::World}, {"local", SimulationSpace::Local}},
                                        s.space);
    e->unscaledTime = w.flag("unscaledTime", false);
    e->playOnEnable = w.flag("play", false);
}

// Loads the data and checks the skin and animation names before adding any component, so a
// misspelt name stops the build with a message about this widget. Skin and animation are optional,
// and an empty name skips its check.
void skeleton(LayoutValues& w) {
    const std::string name = w.string("skeleton");
    if (name.empty()) w.fail("a skeleton slot needs 'skeleton', the name of a file under assets/anim");
    std::shared_ptr<const SkeletonData> data;
    try {
        data = SkeletonData::load("anim/" + name);
    } catch (const AssetError& e) {
        // Turns the asset error into a layout error. The lines below use `data` without a null
        // check, so they rely on fail() not returning.
        w.fail("the skeleton '" + name + "' cannot be loaded: " + e.what());
    }
    const std::string skin = w.string("skin");
    if (!skin.empty() && !data->findSkin(skin)) w.fail("the skeleton '" + name + "' has no skin '" + skin + "'");
    const std::string animation = w.string("animation");
    if (!animation.empty() && !data->findAnimation(animation)) {
        w.fail("the skeleton '" + name + "' has no animation '" + animation + "'");
    }
    auto* player = w.object().addComponent<SkeletonPlayer>(data, skin);
    auto* look = w.object().addComponent<UiSkeletonRenderer>();
    look->unitsPerSkeletonUnit = w.number("units", 1.f);
    look->raycastTarget = w.flag("raycast", false);
    // `loop` matters only together with `animation`; without one the player is left with no track
    // set.
    if (!animation.empty()) player->tracks().setAnimation(0, animation, w.flag("loop", true));
}

} // namespace

// Pairs each kind name with the members it accepts and the function that reads them. The two must
// be kept in step: a member read but not listed would be refused in files. The closing true on
// button and toggle lets them take a `label`.
void LayoutBuilder::addEngineKinds() {
    addKind("node", {}, [](LayoutValues&) {});
    addKind("canvas", {"order"}, [](LayoutValues& w) {
        w.component<Canvas>("a canvas").sortOrder = w.integer("order", 0);
    });
    addKind("image", kImageMembers, [](LayoutValues& w) { image(w); });
    addKind("panel", kPanelMembers, [](LayoutValues& w) { panel(w); });
    addKind("text", kTextMembers, text);
    // Accepts the members of both looks, and leaves it to controlGraphic() to refuse a mixture.
    addKind(
        "button", joined({&kImageMembers, &kPanelMembers, &kControlMembers}),
        [](LayoutValues& w) {
            controlGraphic(w);
            control(w, *w.object().addComponent<Button>());
        },
        true);
    addKind("toggle", joined({&kImageMembers, &kPanelMembers, &kControlMembers, &kToggleMembers}), toggle, true);
    addKind("toggle_group", {"allowSwitchOff"}, [](LayoutValues& w) {
        w.object().addComponent<ToggleGroup>()->allowSwitchOff = w.flag("allowSwitchOff", false);
    });
    addKind("slider", joined({&kImageMembers, &kPanelMembers, &kControlMembers, &kSliderMembers}), slider);
    addKind("canvas_group", kGroupMembers, [](LayoutValues& w) {
        auto* g = w.object().addComponent<CanvasGroup>();
        g->alpha = w.number("alpha", 1.f);
        g->interactable = w.flag("interactable", true);
        g->blocksRaycasts = w.flag("blocksRaycasts", true);
        g->ignoreParentGroups = w.flag("ignoreParentGroups", false);
    });
    addKind("particles", kParticleMembers, particles);
    addKind("skeleton", kSkeletonMembers, skeleton);
}

} // namespace eng
