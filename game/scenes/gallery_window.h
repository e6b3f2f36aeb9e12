// The gallery's window of the widget kit: a reward row that shows one sample list after
// another, a price button that spends gold and a button that adds some (the counters
// behind count along), the video button and the round close button.
#pragma once

#include "engine/core/ref.h"
#include "game/screens/screen.h"

namespace eng {
class AudioSource;
}

namespace game {

class PriceButton;
class RewardRow;

class GalleryWindow : public Screen {
public:
    eng::Ref<RewardRow> rewardRow;
    eng::Ref<PriceButton> b_buy;
    eng::Ref<eng::AudioSource> click; // the gallery's click

    void bind(const eng::LayoutBinder& binder) override;
    void onStarted() override; // the first sample list

    void click_rewards();
    void click_buy();
    void click_addGold();
    void click_close();

    void visitRefs(eng::RefRemap& remap) override;

private:
    void playClick();
    void showSample();
    int sample_ = 0;
};

} // namespace game
