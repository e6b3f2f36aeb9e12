// The desktop's stand-in for an ad: a full-window "video" (the "p_video" widget of the
// overlay's layout file) that names its placement and counts down, with a close button.
// A rewarded video says that closing early earns nothing; an interstitial just runs out.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/built_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace sdk {

class VideoPanel final : public eng::Component {
public:
    // On the layout's "p_video" widget, its fields bound; LayoutError naming a missing one.
    static VideoPanel* attach(const eng::BuiltLayout& layout);

    VideoPanel() = default;
    VideoPanel(const VideoPanel&) = delete;

    void show(bool rewarded, const std::string& placement, double seconds);
    // Seconds still to run: the number changes each whole second, the bar every call.
    void setRemaining(double seconds);
    void hide();

    eng::Button* closeButton() const { return close_.get(); }
    // The number shown, for tests.
    const std::string& countdownText() const;

private:
    eng::Ref<eng::Text> kind_;
    eng::Ref<eng::Text> placement_;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::Text> footnote_;
    eng::Ref<eng::RectLayout> bar_;
    eng::Ref<eng::Button> close_;
    float barWidth_ = 0.f; // as the file lays it out, for a full bar
    double total_ = 1.0;
    int shownSeconds_ = -1;
};

} // namespace sdk
