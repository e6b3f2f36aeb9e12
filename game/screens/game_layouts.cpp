/*
 * Extends the engine's layout builder with members that attach game components to widgets. Each
 * member is a callback that reads its value from the layout, adds a component and links the child
 * widgets it needs, reporting a badly formed layout through fail(). One shared builder, created on
 * demand, serves GameLayouts::build(), while addGameMembers() can equip other builders the same
 * way.
 */
#include "game/screens/game_layouts.h"

#include <string>

#include "engine/ui/layout_file.h"
#include "engine/ui/text.h"
#include "game/data/my_text.h"
#include "game/platform/ad_platform.h"
#include "game/screens/price_button.h"
#include "game/screens/resource_counter.h"
#include "game/screens/reward_row.h"
#include "game/screens/video_button.h"
#include "game/screens/window_animation.h"

namespace game {

namespace {

using eng::LayoutValues;
using nlohmann::json;

// Finds a named widget that must carry a text. The dereference at the end relies on fail() not
// returning.
eng::Text& textBelow(const LayoutValues& w, std::string_view name) {
    eng::Object& o = w.widget(name, true);
    eng::Text* text = o.getComponent<eng::Text>();
    if (!text) w.fail("its '" + std::string(name) + "' should be a text");
    return *text;
}

} // namespace

eng::LayoutBuilder& GameLayouts::builder() {
    // The static is initialised once, so the theme is loaded a single time and later calls reuse
    // it.
    static eng::LayoutBuilder shared = [] {
        eng::LayoutBuilder b;
        addGameMembers(b);
        b.setTheme(eng::LayoutFile::load("theme"));
        return b;
    }();
    return shared;
}

void GameLayouts::addGameMembers(eng::LayoutBuilder& builder) {
    builder.addMember("key", [](LayoutValues& w, const json&) {
        // MyText is only added to a widget that already has its text component.
        if (!w.object().getComponent<eng::Text>()) w.fail("a language 'key' belongs on a text");
        w.object().addComponent<MyText>()->key_language = w.string("key");
    });
    builder.addMember("counter", [](LayoutValues& w, const json&) {
        auto* counter = w.object().addComponent<ResourceCounter>();
        counter->resource = w.choice<CountedResource>(
            "counter", {{"gold", CountedResource::gold}, {"keys", CountedResource::keys}, {"tickets", CountedResource::tickets}},
            CountedResource::gold);
        // The number's text is linked before showNow() is called to display the amount.
        counter->t_count = &textBelow(w, "t_count");
        counter->showNow();
    });
    builder.addMember("rewardRow", [](LayoutValues& w, const json&) {
        // An explicit false behaves as if the member were absent.
        if (!w.flag("rewardRow", false)) return;
        auto* row = w.object().addComponent<RewardRow>();
        // Position in this list is the resource id: the item at index 2 fills slot 2 of both
        // obj_item and t_num.
        const std::vector<eng::Object*> items = w.widgets("obj_item", RewardRow::kResourceIds);
        for (size_t id = 0; id < items.size(); ++id) {
            row->obj_item[id] = items[id];
            // Only one text is fetched per item and its name must be t_num, so a different text
            // found in its place is reported as an error.
            eng::Text* num = items[id]->getComponentInChildren<eng::Text>(true);
            if (!num || num->object().name != "t_num") w.fail("each obj_item should hold a text t_num");
            row->t_num[id] = num;
        }
    });
    builder.addMember("price", [](LayoutValues& w, const json&) {
        auto* button = w.object().addComponent<PriceButton>();
        button->t_price = &textBelow(w, "t_price");
        button->setPrice(w.integer("price", 0));
    });
    builder.addMember("video", [](LayoutValues& w, const json&) {
        // The layout may use just these names; each is mapped to the platform's own placement
        // value.
        const std::string_view placement = w.choice<std::string_view>(
            "video",
            {{"PAGE_FREE", ADPlatform::PAGE_FREE}, {"PAGE_FAIL", ADPlatform::PAGE_FAIL}, {"PAGE_GIFT", ADPlatform::PAGE_GIFT},
             {"PAGE_SIGNIN", ADPlatform::PAGE_SIGNIN}, {"PAGE_SUCCESS", ADPlatform::PAGE_SUCCESS}},
            ADPlatform::PAGE_FREE);
        w.object().addComponent<VideoButton>()->placement = std::string(placement);
    });
    builder.addMember("popIn", [](LayoutValues& w, const json&) {
        // Here too, false adds nothing.
        if (w.flag("popIn", false)) w.object().addComponent<WindowAnimation>();
    });
}

} // namespace game
