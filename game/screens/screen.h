// Base of the component of one window: its widget fields and their handlers listed once
// in bind(), refreshed while the window is open. A screen is a layout file plus one of
// these; ScreenWindow opens and closes it.
//
//   class SettingControl : public Screen {
//       eng::Ref<eng::Object> p_mask;
//       void bind(const eng::LayoutBinder& b) override {
//           b.bind("p_mask", p_mask);
//           b.click("b_close", this, &SettingControl::click_close);
//       }
//       void click_close() { close(); }
//   };
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_binder.h"

namespace game {

class ScreenWindow;

class Screen : public eng::Component {
public:
    // Binds the fields and handlers; runs once, right after the window is built (before
    // the screen starts).
    virtual void bind(const eng::LayoutBinder& binder) = 0;
    // When it opens, and while it is open on every updateHUD notice.
    virtual void refresh() {}
    // While it is open, when the interface language changes (updateText).
    virtual void refreshText() {}
    // What the back key does with it open; closing it unless the screen says otherwise.
    virtual void backKey() { close(); }

    ScreenWindow* window() const;
    void close();
};

} // namespace game
