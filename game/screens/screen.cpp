/*
 * Finds the window by lookup on the screen's own object; without one, close() does nothing.
 */
#include "game/screens/screen.h"

#include "engine/core/object.h"
#include "game/screens/screen_window.h"

namespace game {

ScreenWindow* Screen::window() const { return object().getComponent<ScreenWindow>(); }

void Screen::close() {
    if (ScreenWindow* w = window()) w->close();
}

} // namespace game
