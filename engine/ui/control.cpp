/*
 * Keeps a control's press and hover state from pointer events and shows it on a target graphic.
 * onCreated() registers the control with its object's layout, through which Canvas::visit() finds
 * it and, while it is enabled, calls refreshLook() with the combined state of the groups above.
 */
#include "engine/ui/control.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"

namespace eng {

Control::Control(const Control& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalTint(other.normalTint),
      pressedTint(other.pressedTint),
      disabledTint(other.disabledTint),
      greyWhenDisabled(other.greyWhenDisabled),
      pressedScale(other.pressedScale) {}

bool Control::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Walks the live tree rather than using the last rebuild's result. A group that ignores its
    // parents still has its own flag checked before the walk stops, as in Canvas::visit().
    for (const Object* o = &object(); o; o = o->parent()) {
        RectLayout* layout = RectLayout::of(*o);
        CanvasGroup* group = layout ? layout->group() : nullptr;
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

Graphic* Control::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    RectLayout* layout = RectLayout::of(object());
    return layout ? layout->graphic() : nullptr;
}

void Control::onPointerDown(const PointerEvent&) {
    if (isInteractable()) pressed_ = true;
}

// Clears without asking isInteractable(), so a control disabled during a press does not stay
// pressed.
void Control::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Control::onPointerEnter(const PointerEvent&) { inside_ = true; }

void Control::onPointerExit(const PointerEvent&) { inside_ = false; }

void Control::onCreated() {
    RectLayout* layout = RectLayout::of(object());
    if (!layout) {
        layout = object().addComponent<RectLayout>();
        layout->adopt_ = true;
    }
    layout->control_ = this;
    onControlCreated();
}

void Control::onDisabled() {
    pressed_ = inside_ = false;
    onControlDisabled();
}

void Control::visitRefs(RefRemap& remap) { remap(targetGraphic); }

void Control::refreshLook(bool groupsAllow) {
    usable_ = interactable && groupsAllow;
    Graphic* t = target();
    if (!t) return;
    // Disabled is tested first and so wins over a press still held.
    if (!usable_) t->setStateLook(disabledTint, greyWhenDisabled);
    else if (isPressed()) t->setStateLook(pressedTint, false);
    else t->setStateLook(normalTint, false);
}

} // namespace eng
