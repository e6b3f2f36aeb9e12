/*
 * Works out an element's rectangle from its parent's and keeps it and the object's local position
 * in step, in both directions. rect(), toScreen() and the setters go through ensure(), which
 * climbs to the topmost layout and then runs update() on the way back down, so a parent is settled
 * before its child reads it. Setters call ensure() before writing, so that an outside move of the
 * transform is absorbed first, and again afterwards to apply the new values. A layout driven by a
 * canvas takes its rectangle from drive() instead, and update() leaves it alone.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"

namespace eng {

namespace {

// Every version is new, so a child never mistakes another parent's version for the one it saw.
uint64_t nextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

} // namespace

// The version, parent link, driver and linked components are not copied, so the copy starts dirty
// and works out its own. written_ and placed_ are copied, so a copy moved before its first update
// still has that move recognised.
RectLayout::RectLayout(const RectLayout& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      rect_(other.rect_),
      anchorRef_(other.anchorRef_),
      written_(other.written_),
      placed_(other.placed_) {}

RectLayout* RectLayout::of(const Object& object) {
    // Exact type match: this runs for every element every frame, and the class is final.
    static const ComponentType* const type = &detail::componentTypeOf<RectLayout>();
    for (const auto& c : object.components()) {
        if (&c->type() == type) return static_cast<RectLayout*>(c.get());
    }
    return nullptr;
}

RectLayout* RectLayout::create(Object& parent, std::string name) {
    Object* child = parent.engine().createObject(std::move(name), &parent);
    RectLayout* layout = child->addComponent<RectLayout>();
    layout->ensure();
    return layout;
}

void RectLayout::onCreated() {
    // of() returns the first layout on the object, so a second one ends here without linking
    // anything.
    if (of(object()) != this) {
        engine().error("'" + object().name + "' has a second rect layout; only the first is used");
        return;
    }
    // Whatever was created on the object before the layout links now.
    for (const auto& c : object().components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp); g && !graphic_) graphic_ = g;
        if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && !group_) group_ = g;
        if (auto* k = dynamic_cast<Control*>(comp); k && !control_) control_ = k;
    }
}

RectLayout* RectLayout::resolveParent() {
    const Object* p = object().parent();
    // The lookup repeats while the parent has no layout, so one added to it later is found. That
    // case needs no dirty flag here: the parent's version differs from the stored one and update()
    // sees it.
    if (p != parentObject_ || (p && !parentLayout_)) {
        if (p != parentObject_) dirty_ = true;
        parentObject_ = p;
        parentLayout_ = p ? of(*p) : nullptr;
    }
    return parentLayout_.get();
}

void RectLayout::ensure() {
    if (Canvas* canvas = driver_.get()) {
        canvas->fitRoot();
        return;
    }
    RectLayout* parent = resolveParent();
    if (parent) parent->ensure();
    update(parent);
}

void RectLayout::update(RectLayout* parent) {
    if (driver_) return; // the canvas keeps the root
    const Object* p = object().parent();
    if (p != parentObject_) {
        parentObject_ = p;
        dirty_ = true;
    }
    if (parentLayout_.get() != parent) parentLayout_ = parent;
    // Zero stands for no parent layout. Versions handed out start at 1, so gaining or losing a
    // parent layout also shows as a change.
    const uint64_t parentVersion = parent ? parent->version_ : 0;
    if (parentVersion != parentVersion_) dirty_ = true;

    Vec3& local = object().localPosition;
    // A local position that differs from the last one written was changed by someone else and wins
    // over the stored anchored position. With placed_ false there is nothing to compare with, so
    // the stored value wins unless adopt_ asks otherwise for this one update.
    const bool moved = adopt_ || (placed_ && (local.x != written_.x || local.y != written_.y));
    adopt_ = false;
    if (dirty_) {
        // A plain parent object counts as an empty rectangle at its origin.
        const Rect parentRect = parent ? parent->rect_ : Rect{};
        // With a 750 x 1334 parent pivoted at its centre, both anchors at (0.5, 1) give lo = hi =
        // (0, 667). A size delta of (500, 80) is then the whole size, and a pivot of (0.5, 1)
        // gives the rectangle (-250, -80, 500, 80).
        const Vec2 lo{parentRect.x + anchorMin_.x * parentRect.width, parentRect.y + anchorMin_.y * parentRect.height};
        const Vec2 hi{parentRect.x + anchorMax_.x * parentRect.width, parentRect.y + anchorMax_.y * parentRect.height};
        const Vec2 size = hi - lo + sizeDelta_;
        anchorRef_ = {lerp(lo.x, hi.x, pivot_.x), lerp(lo.y, hi.y, pivot_.y)};
        const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        // The version moves only with the rectangle, so children are not recomputed when this
        // element merely changes place. The zero test gives a first version even to a rectangle
        // equal to the default.
        if (!(r == rect_) || version_ == 0) {
            rect_ = r;
            version_ = nextVersion();
        }
        parentVersion_ = parentVersion;
        dirty_ = false;
    }
    if (moved) {
        // The inverse of the branch below, using the reference point just computed: if the parent
        // was resized as well, the moved position still holds.
        anchoredPosition_ = local.xy() - anchorRef_;
    } else {
        local.x = anchorRef_.x + anchoredPosition_.x;
        local.y = anchorRef_.y + anchoredPosition_.y;
    }
    written_ = local.xy();
    placed_ = true;
}

// From here on ensure() goes to the canvas rather than to the parents. Children notice a new
// canvas size through the version, as with any other parent.
void RectLayout::drive(Canvas& canvas, Vec2 size) {
    driver_ = &canvas;
    pivot_ = {0.5f, 0.5f};
    const Rect r{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    if (!(r == rect_) || version_ == 0) {
        rect_ = r;
        version_ = nextVersion();
    }
    dirty_ = false;
}

void RectLayout::changed() {
    dirty_ = true;
    ensure();
}

Vec2 RectLayout::anchoredPosition() {
    ensure();
    return anchoredPosition_;
}

void RectLayout::setAnchors(Vec2 min, Vec2 max) {
    ensure(); // takes in any move of the transform first
    anchorMin_ = min;
    anchorMax_ = max;
    changed();
}

void RectLayout::setPivot(Vec2 pivot) {
    ensure();
    pivot_ = pivot;
    changed();
}

// The rectangle is relative to the pivot and does not depend on the position, so nothing is marked
// dirty and only the transform is rewritten.
void RectLayout::setAnchoredPosition(Vec2 position) {
    ensure();
    anchoredPosition_ = position;
    placed_ = false; // the next update writes the transform from the new value
    ensure();
}

void RectLayout::setSizeDelta(Vec2 delta) {
    ensure();
    sizeDelta_ = delta;
    changed();
}

void RectLayout::setSize(Vec2 size) {
    ensure();
    RectLayout* parent = parentLayout_.get();
    const Vec2 parentSize = parent ? parent->rect_.size() : Vec2{};
    // Solves update()'s size formula for the delta: under a parent 750 wide with anchors 0 and 1,
    // a width of 500 needs -250. Without a parent layout the delta is the size itself.
    sizeDelta_ = {size.x - parentSize.x * (anchorMax_.x - anchorMin_.x),
                  size.y - parentSize.y * (anchorMax_.y - anchorMin_.y)};
    changed();
}

void RectLayout::place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    ensure();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    placed_ = false;
    changed();
}

// Insets of 40, 40, 40 and 140 (left, bottom, right, top) in a 750 x 1334 parent give a size delta
// of (-80, -180), so 670 x 1154. With a centred pivot the anchored position is (0, -50), halfway
// between the inset edges.
void RectLayout::stretch(float left, float bottom, float right, float top) {
    ensure();
    anchorMin_ = {0.f, 0.f};
    anchorMax_ = {1.f, 1.f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot sits where it would between the inset edges.
    anchoredPosition_ = {lerp(left, -right, pivot_.x), lerp(bottom, -top, pivot_.y)};
    placed_ = false;
    changed();
}

Rect RectLayout::rect() {
    ensure();
    return rect_;
}

Affine2 RectLayout::toScreen() {
    ensure();
    return object().localToWorldMatrix();
}

Rect RectLayout::screenRect() {
    const Affine2 m = toScreen();
    // toScreen() has just run ensure(), so rect_ can be read directly.
    const Rect r = rect_;
    const Vec2 corners[4] = {m.apply(r.min()), m.apply({r.xMax(), r.y}), m.apply(r.max()), m.apply({r.x, r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace eng
