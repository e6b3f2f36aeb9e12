/*
 * Turns presses and drags into a value, and the value into anchors for the fill and the handle. A
 * pointer position becomes a fraction along the track, then a value, and ends in set(), which
 * clamps it, stores it, moves the parts and notifies, in that order. Since the parts are placed by
 * anchors, they follow a resized parent without the slider doing anything.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/rect_layout.h"

namespace eng {

Slider::Slider(const Slider& other)
    : Control(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      min_(other.min_),
      max_(other.max_),
      value_(other.value_),
      whole_(other.whole_) {}

float Slider::clampValue(float value) const {
    // Ordering the ends lets a range run backwards (10 to 0); std::clamp requires its low bound
    // not to exceed the high one.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set(float value, bool notify) {
    const float v = clampValue(value);
    // An unchanged value neither moves the parts nor notifies, so a listener that sets the same
    // value again does not loop.
    if (v == value_) return;
    value_ = v;
    showValue();
    if (notify) onValueChanged.raise(v);
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value_, true);
    showValue(); // the same value may sit elsewhere on a new range
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

// An empty range would divide by zero, so it reads as 0. A backwards range works: 2.5 on 10 to 0
// gives 0.75.
float Slider::normalizedValue() const { return max_ == min_ ? 0.f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { set(lerp(min_, max_, clamp01(t)), true); }

void Slider::setFromPointer(Vec2 screenPixel) {
    RectLayout* area = nullptr;
    // The handle comes first; a part that is unset or whose parent has no layout passes the choice
    // on.
    for (const Ref<RectLayout>* part : {&handleRect, &fillRect}) {
        RectLayout* l = part->get();
        if (!area && l && l->object().parent()) area = RectLayout::of(*l->object().parent());
    }
    if (!area) area = RectLayout::of(object());
    if (!area) return;
    const Rect r = area->rect();
    const Vec2 p = area->screenToLocal(screenPixel);
    float t = 0.f;
    switch (direction) {
    // The rectangle is relative to its pivot, hence the subtraction: on a centred track 200 wide,
    // x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left. Positions past the ends
    // are clamped by setNormalizedValue().
    case SliderDirection::LeftToRight: t = r.width > 0.f ? (p.x - r.x) / r.width : 0.f; break;
    case SliderDirection::RightToLeft: t = r.width > 0.f ? (r.xMax() - p.x) / r.width : 0.f; break;
    case SliderDirection::BottomToTop: t = r.height > 0.f ? (p.y - r.y) / r.height : 0.f; break;
    case SliderDirection::TopToBottom: t = r.height > 0.f ? (r.yMax() - p.y) / r.height : 0.f; break;
    }
    setNormalizedValue(t);
}

void Slider::showValue() {
    const float n = clamp01(normalizedValue());
    Vec2 fillMin{0.f, 0.f}, fillMax{1.f, 1.f}, at{n, n};
    switch (direction) {
    case SliderDirection::LeftToRight: fillMax.x = n; break;
    // At n = 0.25 the fill spans 0.75 to 1 and the handle sits at 0.75.
    case SliderDirection::RightToLeft: fillMin.x = 1.f - n; at.x = 1.f - n; break;
    case SliderDirection::BottomToTop: fillMax.y = n; break;
    case SliderDirection::TopToBottom: fillMin.y = 1.f - n; at.y = 1.f - n; break;
    }
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    if (RectLayout* fill = fillRect.get()) fill->setAnchors(fillMin, fillMax);
    if (RectLayout* handle = handleRect.get()) {
        if (horizontal) handle->setAnchors({at.x, 0.f}, {at.x, 1.f});
        else handle->setAnchors({0.f, at.y}, {1.f, at.y});
    }
}

void Slider::onPointerDown(const PointerEvent& event) {
    Control::onPointerDown(event);
    if (isInteractable()) setFromPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
    // Uses the absolute position rather than the delta, so rounding to whole numbers does not
    // build up an error during a drag.
    if (isInteractable()) setFromPointer(event.position);
}

void Slider::visitRefs(RefRemap& remap) {
    Control::visitRefs(remap);
    remap(fillRect);
    remap(handleRect);
}

} // namespace eng
