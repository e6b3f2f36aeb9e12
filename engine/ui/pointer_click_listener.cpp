/*
 * Passes a pointer click on to the subscribers of onClick, without the event's details.
 */
#include "engine/ui/pointer_click_listener.h"

namespace eng {

void PointerClickListener::onPointerClick(const PointerEvent&) { onClick.raise(); }

} // namespace eng
