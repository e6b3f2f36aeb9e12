#include "sdk/sdk_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/panel.h"
#include "sdk/overlay_widgets.h"

namespace sdk {

SdkOverlay* SdkOverlay::create(eng::Engine& engine) {
    eng::Canvas* canvas = eng::Canvas::create(engine, "Desktop SDK Overlay", kSortOrder);
    engine.keepAcrossLoads(&canvas->object());
    SdkOverlay* overlay = canvas->object().addComponent<SdkOverlay>();
    overlay->canvas_ = canvas;
    overlay->video_ = VideoPanel::create(canvas->object());
    overlay->store_ = StoreSheet::create(canvas->object());

    eng::RectLayout* pill = placeBox(canvas->object(), "Notice", {0.5f, 1.f}, {0.f, -40.f}, {640.f, 120.f});
    eng::Panel* pillLook = pill->object().addComponent<eng::Panel>(eng::Panel::glass());
    pillLook->color = pillLook->color.withAlpha(0.96f); // read over anything behind it
    pillLook->raycastTarget = false;
    eng::RectLayout* line = eng::RectLayout::create(pill->object(), "Text");
    line->stretch(24.f, 10.f, 24.f, 10.f);
    eng::Text* text = line->object().addComponent<eng::Text>("", 30.f, eng::kWhite);
    text->raycastTarget = false;
    overlay->notice_ = &pill->object();
    overlay->noticeText_ = text;
    pill->object().setActive(false);

    overlay->video_->closeButton()->onClick.subscribe(overlay, [overlay] {
        if (overlay->closePressed) overlay->closePressed();
    });
    overlay->store_->buyButton()->onClick.subscribe(overlay, [overlay] {
        if (overlay->buyPressed) overlay->buyPressed();
    });
    overlay->store_->cancelButton()->onClick.subscribe(overlay, [overlay] {
        if (overlay->cancelPressed) overlay->cancelPressed();
    });
    overlay->refreshCanvas();
    return overlay;
}

void SdkOverlay::showAd(bool rewarded, const std::string& placement, double seconds) {
    if (StoreSheet* s = store_.get()) s->hide();
    if (VideoPanel* v = video_.get()) v->show(rewarded, placement, seconds);
    modal_ = true;
    refreshCanvas();
}

void SdkOverlay::setAdRemaining(double seconds) {
    if (VideoPanel* v = video_.get()) v->setRemaining(seconds);
}

void SdkOverlay::showStore(const StoreProduct& product) {
    if (VideoPanel* v = video_.get()) v->hide();
    if (StoreSheet* s = store_.get()) s->show(product);
    modal_ = true;
    refreshCanvas();
}

void SdkOverlay::hideModal() {
    if (VideoPanel* v = video_.get()) v->hide();
    if (StoreSheet* s = store_.get()) s->hide();
    modal_ = false;
    refreshCanvas();
}

void SdkOverlay::showNotice(const std::string& text, double seconds) {
    if (eng::Text* t = noticeText_.get()) t->text = text;
    if (eng::Object* n = notice_.get()) n->setActive(true);
    stopRoutine(noticeTimer_);
    noticeTimer_ = startRoutine(hideNoticeAfter(seconds));
    refreshCanvas();
}

eng::Routine SdkOverlay::hideNoticeAfter(double seconds) {
    co_await eng::realSeconds(seconds);
    if (eng::Object* n = notice_.get()) n->setActive(false);
    refreshCanvas();
}

bool SdkOverlay::noticeShown() const {
    const eng::Object* n = notice_.get();
    return n && n->activeSelf();
}

const std::string& SdkOverlay::noticeText() const {
    static const std::string none;
    const eng::Text* t = noticeText_.get();
    return t ? t->text : none;
}

void SdkOverlay::refreshCanvas() {
    if (eng::Canvas* c = canvas_.get()) c->setEnabled(modal_ || noticeShown());
}

} // namespace sdk
