/*
 * Builds the overlay's widgets once, then switches one canvas between an ad, the store sheet and a
 * notice. create() puts the component on the built root, attaches the two panels and binds the
 * notice. showAd() and showStore() each hide the other panel before showing their own. The canvas
 * state follows from modal_ and the notice's active flag, so whatever changes either one must call
 * refreshCanvas() afterwards.
 */
#include "sdk/sdk_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/layout_file.h"

namespace sdk {

SdkOverlay* SdkOverlay::create(eng::Engine& engine) {
    eng::LayoutBuilder builder;
    builder.setTheme(eng::LayoutFile::load("theme"));
    const eng::BuiltLayout built = builder.build(kLayoutFile, nullptr);
    eng::Object& root = *built.root.get();
    engine.keepAcrossLoads(&root);
    SdkOverlay* overlay = root.addComponent<SdkOverlay>();
    overlay->canvas_ = root.getComponent<eng::Canvas>();
    overlay->video_ = VideoPanel::attach(built);
    overlay->store_ = StoreSheet::attach(built);
    const eng::LayoutBinder binder(built);
    binder.bind("i_notice", overlay->notice_);
    binder.bind("t_notice", overlay->noticeText_);
    // The three callbacks are looked up at the click, not here, so they can be set or replaced
    // after create() returns. An empty one makes its button do nothing.
    binder.click("b_close", overlay, [overlay] {
        if (overlay->closePressed) overlay->closePressed();
    });
    binder.click("b_buy", overlay, [overlay] {
        if (overlay->buyPressed) overlay->buyPressed();
    });
    binder.click("b_cancel", overlay, [overlay] {
        if (overlay->cancelPressed) overlay->cancelPressed();
    });
    // modal_ is still false, so this turns the canvas off unless the layout leaves the notice
    // active.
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
    // The earlier timer has to stop first: a 5 s notice replaced after 4 s would otherwise take
    // the new one down 1 s later.
    stopRoutine(noticeTimer_);
    noticeTimer_ = startRoutine(hideNoticeAfter(seconds));
    refreshCanvas();
}

eng::Routine SdkOverlay::hideNoticeAfter(double seconds) {
    co_await eng::realSeconds(seconds);
    if (eng::Object* n = notice_.get()) n->setActive(false);
    // Leaves the canvas on if an ad or the store sheet is still up.
    refreshCanvas();
}

bool SdkOverlay::noticeShown() const {
    const eng::Object* n = notice_.get();
    return n && n->activeSelf();
}

const std::string& SdkOverlay::noticeText() const {
    // Static, so that the returned reference stays valid when there is no text widget to refer to.
    static const std::string none;
    const eng::Text* t = noticeText_.get();
    return t ? t->text : none;
}

void SdkOverlay::refreshCanvas() {
    if (eng::Canvas* c = canvas_.get()) c->setEnabled(modal_ || noticeShown());
}

} // namespace sdk
