// Base of the interface controls (button, toggle, slider): whether it takes presses (its
// own flag, its enabled state and every canvas group above), and the look of its target
// graphic: a tint while pressed, grey when it cannot be used, and a press scale of the
// whole control that the canvas applies when drawing (the transform is left alone).
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Canvas;
class Graphic;

class Control : public Component,
                public PointerDownHandler,
                public PointerUpHandler,
                public PointerEnterHandler,
                public PointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // empty: the graphic on the control's own object
    Color normalTint = kWhite;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.f};
    Color disabledTint = kWhite;
    bool greyWhenDisabled = true;
    float pressedScale = 0.95f;

    // Enabled, interactable, and allowed by every canvas group above it.
    bool isInteractable() const;
    // Held down with the pointer still over it.
    bool isPressed() const { return pressed_ && inside_; }
    Graphic* target() const;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;

    void onCreated() final;
    void onDisabled() final;
    void visitRefs(RefRemap& remap) override;

protected:
    Control() = default;
    Control(const Control& other);
    // For subclasses, since onCreated and onDisabled keep the control's own state.
    virtual void onControlCreated() {}
    virtual void onControlDisabled() {}

private:
    friend class Canvas;
    // Sets the target's look; `groupsAllow` is what the canvas groups above say.
    void refreshLook(bool groupsAllow);
    float visualScale() const { return usable_ && isPressed() ? pressedScale : 1.f; }

    bool pressed_ = false;
    bool inside_ = false;
    bool usable_ = true;
};

} // namespace eng
