/*
 * Runs a window on the live gold count: buying and adding change GameBean::playerGolds directly,
 * then raise updateHUD so that its listeners hear of the change. Another button steps through
 * fixed reward lists, the first of which is shown on start. The click handlers play their sound
 * before acting, so a refused purchase is heard too.
 */
#include "game/scenes/gallery_window.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/data/game_bean.h"
#include "game/screens/price_button.h"
#include "game/screens/reward_row.h"

namespace game {

namespace {

// Reward lists as screens pass them: (resource id, amount), 6 is gold.
const std::array<std::vector<std::pair<int, int>>, 3> kSamples = {{
    {{6, 10}},
    {{4, 1}, {6, 30}, {0, 2}},
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
}};

} // namespace

void GalleryWindow::bind(const eng::LayoutBinder& b) {
    b.bind("RewardRow", rewardRow);
    b.bind("b_buy", b_buy);
    b.click("b_rewards", this, &GalleryWindow::click_rewards);
    b.click("b_buy", this, &GalleryWindow::click_buy);
    b.click("b_addGold", this, &GalleryWindow::click_addGold);
    b.click("b_close", this, &GalleryWindow::click_close);
}

void GalleryWindow::onStarted() { showSample(); }

void GalleryWindow::showSample() {
    if (RewardRow* row = rewardRow.get()) row->show(kSamples[size_t(sample_)]);
}

void GalleryWindow::click_rewards() {
    playClick();
    // Runs 0, 1, 2, 0, so sample_ stays a valid index into the three lists.
    sample_ = (sample_ + 1) % static_cast<int>(kSamples.size());
    showSample();
}

void GalleryWindow::click_buy() {
    playClick();
    const int price = b_buy ? b_buy->price() : 0;
    // With 50 gold a price of 50 passes and leaves 0; a price of 51 returns with nothing changed.
    if (GameBean::playerGolds < price) return;
    GameBean::playerGolds -= price;
    GameBean::updateHUD.raise();
}

void GalleryWindow::click_addGold() {
    playClick();
    GameBean::playerGolds += 100;
    GameBean::updateHUD.raise();
}

void GalleryWindow::click_close() {
    playClick();
    close();
}

void GalleryWindow::playClick() {
    if (eng::AudioSource* s = click.get()) s->playOneShot(s->clip);
}

void GalleryWindow::visitRefs(eng::RefRemap& remap) {
    remap(rewardRow);
    remap(b_buy);
    remap(click);
}

} // namespace game
