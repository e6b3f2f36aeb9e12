#include "sdk/video_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/panel.h"
#include "sdk/overlay_widgets.h"

namespace sdk {

using eng::Vec2;

VideoPanel* VideoPanel::create(eng::Object& parent) {
    eng::RectLayout* root = eng::RectLayout::create(parent, "Video");
    root->stretch();
    VideoPanel* panel = root->object().addComponent<VideoPanel>();

    // The "video" fills the window: nothing of the game shows through, nothing reaches it.
    eng::Panel* screen = root->object().addComponent<eng::Panel>();
    screen->color = eng::Color::rgb(0x070b16, 0.96f);
    screen->radius = 0.f;
    screen->rimWidth = 0.f;
    screen->shadowColor = eng::kClear;

    eng::RectLayout* frame = placeBox(root->object(), "Frame", {0.5f, 0.5f}, {0.f, 40.f}, {650.f, 820.f});
    frame->object().addComponent<eng::Panel>(eng::Panel::glass())->raycastTarget = false;
    eng::Object& f = frame->object();
    panel->kind_ = placeLabel(f, "Kind", {0.5f, 1.f}, {0.f, -120.f}, {600.f, 60.f}, "", 42.f, kGold, true);
    panel->placement_ = placeLabel(f, "Placement", {0.5f, 1.f}, {0.f, -190.f}, {600.f, 50.f}, "", 30.f, eng::kWhite);
    eng::Text* number = placeLabel(f, "Countdown", {0.5f, 0.5f}, {0.f, 30.f}, {400.f, 220.f}, "", 180.f, eng::kWhite, true);
    number->outlineWidth = 4.f;
    number->outlineColor = eng::Color::rgb(0x0b1226);
    panel->countdown_ = number;

    eng::RectLayout* track = placeBox(f, "Track", {0.5f, 0.5f}, {0.f, -150.f}, {kBarWidth, 24.f});
    eng::Panel* trackLook = track->object().addComponent<eng::Panel>();
    trackLook->color = eng::Color::rgb(0x0e1730);
    trackLook->radius = 12.f;
    trackLook->rimColor = eng::Color::rgb(0x5a6e96);
    trackLook->rimWidth = 2.f;
    trackLook->raycastTarget = false;
    eng::RectLayout* bar = eng::RectLayout::create(track->object(), "Bar");
    bar->place({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {kBarWidth, 24.f});
    eng::Panel* barLook = bar->object().addComponent<eng::Panel>();
    barLook->color = kGold;
    barLook->radius = 12.f;
    barLook->rimWidth = 0.f;
    barLook->shadowColor = eng::kClear;
    barLook->raycastTarget = false;
    panel->bar_ = bar;

    panel->footnote_ = placeLabel(f, "Footnote", {0.5f, 0.f}, {0.f, 150.f}, {600.f, 50.f}, "", 28.f, kMist);
    placeLabel(f, "Tag", {0.5f, 0.f}, {0.f, 60.f}, {600.f, 40.f}, "Desktop SDK stand-in", 22.f,
               kMist.withAlpha(0.7f));
    panel->close_ = placeButton(f, "Close", {1.f, 1.f}, {-24.f, -24.f}, {76.f, 76.f}, eng::Panel::closeButton(), "");

    root->object().setActive(false);
    return panel;
}

void VideoPanel::show(bool rewarded, const std::string& placement, double seconds) {
    total_ = std::max(seconds, 1e-3);
    shownSeconds_ = -1;
    if (eng::Text* t = kind_.get()) t->text = rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
    if (eng::Text* t = placement_.get()) t->text = placement.empty() ? "the single video placement" : "placement: " + placement;
    if (eng::Text* t = footnote_.get()) t->text = rewarded ? "Closing early earns nothing" : "It closes by itself";
    setRemaining(seconds);
    object().setActive(true);
}

void VideoPanel::setRemaining(double seconds) {
    const double left = std::clamp(seconds, 0.0, total_);
    const int whole = int(std::ceil(left));
    if (whole != shownSeconds_) {
        shownSeconds_ = whole;
        if (eng::Text* t = countdown_.get()) t->text = std::to_string(whole);
    }
    if (eng::RectLayout* bar = bar_.get()) bar->setSizeDelta({kBarWidth * float(left / total_), 24.f});
}

void VideoPanel::hide() { object().setActive(false); }

const std::string& VideoPanel::countdownText() const {
    static const std::string none;
    const eng::Text* t = countdown_.get();
    return t ? t->text : none;
}

} // namespace sdk
