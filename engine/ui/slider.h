// A slider: a value from minValue to maxValue (optionally whole numbers), set by a press
// or a drag along it and shown by a fill rectangle and a handle whose anchors follow it.
// The drag runs along the handle's parent (else the fill's parent, else the slider).
//
//   auto* volume = sliderObject->addComponent<Slider>();
//   volume->fillRect = fill; volume->handleRect = handle;
//   volume->setRange(0.f, 1.f);
//   volume->setValueWithoutNotify(savedVolume);
//   volume->onValueChanged.subscribe(this, &Setting::changeVolume);
#pragma once

#include <cstdint>

#include "engine/core/notice.h"
#include "engine/core/ref.h"
#include "engine/ui/control.h"

namespace eng {

class RectLayout;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Control, public DragHandler {
public:
    Notice<float> onValueChanged;
    Ref<RectLayout> fillRect;   // stretched from the start to the value
    Ref<RectLayout> handleRect; // anchored at the value
    SliderDirection direction = SliderDirection::LeftToRight;

    Slider() = default;
    // A copy has no subscribers: they belong to the original's owners.
    Slider(const Slider& other);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // These clamp the value again, telling onValueChanged when it changes.
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); tells onValueChanged when it changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    bool dragsWithoutThreshold() const override { return true; }
    void visitRefs(RefRemap& remap) override;

private:
    void set(float value, bool notify);
    float clampValue(float value) const;
    void setFromPointer(Vec2 screenPixel);
    void showValue();
    void onControlCreated() override { showValue(); }

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
    bool whole_ = false;
};

} // namespace eng
