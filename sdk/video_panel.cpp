/*
 * Shows an ad's labels and turns the time left into a number and a bar width. attach() binds the
 * widgets and records the full bar, show() sets the total and the labels, and setRemaining() draws
 * against that total, so show() has to come first. No time is counted here: the caller supplies
 * each value.
 */
#include "sdk/video_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/layout_binder.h"

namespace sdk {

VideoPanel* VideoPanel::attach(const eng::BuiltLayout& layout) {
    eng::Object& root = eng::LayoutBinder(layout).object("p_video");
    VideoPanel* panel = root.addComponent<VideoPanel>();
    eng::LayoutBinder binder(layout, &root);
    binder.bind("t_kind", panel->kind_);
    binder.bind("t_placement", panel->placement_);
    binder.bind("t_countdown", panel->countdown_);
    binder.bind("t_footnote", panel->footnote_);
    binder.bind("i_bar", panel->bar_);
    binder.bind("b_close", panel->close_);
    // Read before setRemaining() first resizes the bar; later, a shortened bar would be taken for
    // the full one.
    panel->barWidth_ = panel->bar_->sizeDelta().x;
    return panel;
}

void VideoPanel::show(bool rewarded, const std::string& placement, double seconds) {
    // Kept above zero because setRemaining() divides by it: 0 seconds gives 0 / 0.001, an empty
    // bar.
    total_ = std::max(seconds, 1e-3);
    // No real count is -1, so the number is rewritten even if the last ad stopped on the same one.
    shownSeconds_ = -1;
    if (eng::Text* t = kind_.get()) t->text = rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
    if (eng::Text* t = placement_.get()) t->text = placement.empty() ? "the single video placement" : "placement: " + placement;
    if (eng::Text* t = footnote_.get()) t->text = rewarded ? "Closing early earns nothing" : "It closes by itself";
    setRemaining(seconds);
    object().setActive(true);
}

void VideoPanel::setRemaining(double seconds) {
    const double left = std::clamp(seconds, 0.0, total_);
    // Rounded up, so 0 appears only when the time is over: with 4.2 of 5 s left the number is 5
    // and the bar 0.84 of its width.
    const int whole = int(std::ceil(left));
    if (whole != shownSeconds_) {
        shownSeconds_ = whole;
        if (eng::Text* t = countdown_.get()) t->text = std::to_string(whole);
    }
    if (eng::RectLayout* bar = bar_.get()) bar->setSizeDelta({barWidth_ * float(left / total_), bar->sizeDelta().y});
}

void VideoPanel::hide() { object().setActive(false); }

const std::string& VideoPanel::countdownText() const {
    static const std::string none;
    const eng::Text* t = countdown_.get();
    return t ? t->text : none;
}

} // namespace sdk
