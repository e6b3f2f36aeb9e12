// The desktop SDK's own screen, above everything the game draws: one canvas (the layout
// file ui/sdk/overlay.json) on an object kept across scene loads that shows an ad (video
// or interstitial) or the store sheet, either of which takes every touch while it is up,
// and short notices that take none. It only shows; the SDK decides, and hears the
// player's buttons through the callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "sdk/store_sheet.h"
#include "sdk/video_panel.h"

namespace sdk {

class SdkOverlay final : public eng::Component {
public:
    static constexpr const char* kLayoutFile = "sdk/overlay"; // its canvas order is above every game canvas

    // A new hidden overlay, kept across scene loads. eng::LayoutError when its layout
    // file cannot be built.
    static SdkOverlay* create(eng::Engine& engine);

    SdkOverlay() = default;
    SdkOverlay(const SdkOverlay&) = delete;

    std::function<void()> closePressed; // the ad's close button
    std::function<void()> buyPressed;
    std::function<void()> cancelPressed;

    void showAd(bool rewarded, const std::string& placement, double seconds);
    void setAdRemaining(double seconds);
    void showStore(const StoreProduct& product);
    // Takes down the ad or the store sheet; a notice stays for its time.
    void hideModal();
    // A line at the top of the screen for `seconds` of real time; a newer one replaces it.
    void showNotice(const std::string& text, double seconds);

    bool modalShown() const { return modal_; }
    bool noticeShown() const;
    VideoPanel* video() const { return video_.get(); }
    StoreSheet* store() const { return store_.get(); }
    const std::string& noticeText() const;

private:
    eng::Routine hideNoticeAfter(double seconds);
    // The canvas draws only while something is shown.
    void refreshCanvas();

    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<VideoPanel> video_;
    eng::Ref<StoreSheet> store_;
    eng::Ref<eng::Object> notice_;
    eng::Ref<eng::Text> noticeText_;
    eng::RoutineHandle noticeTimer_;
    bool modal_ = false;
};

} // namespace sdk
