#include "game/scenes/level_hud.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/my_text.h"
#include "game/level_ui/game_hud_control.h"

namespace game {

namespace {

using namespace eng;

constexpr Color kInk = Color::rgb(0x4a2c12);
constexpr Color kGold = Color::rgb(0xf6c445);
constexpr Color kDimStar = Color::rgb(0x6b5a45, 0.55f);
constexpr Color kBackdrop = Color::rgb(0x10141c, 0.6f);
constexpr int kHudCanvasOrder = 10;
const std::string kStar = "\u2605";

RectLayout* box(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    RectLayout* r = RectLayout::create(parent, name);
    r->placeAt(anchor, position, size);
    return r;
}

Text* text(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& value,
           float fontSize, Color color) {
    Text* t = box(parent, name, anchor, position, size)->object().addComponent<Text>(value, fontSize, color);
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

// A text from the language table, shown in the player's language.
Text* localText(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& key,
                float fontSize, Color color) {
    Text* t = text(parent, name, anchor, position, size, "", fontSize, color);
    t->object().addComponent<MyText>()->key_language = key;
    return t;
}

Button* button(Object& parent, const std::string& name, Vec2 position, PanelLook look, const std::string& key) {
    RectLayout* r = box(parent, name, {0.5f, 0.f}, position, {300.f, 96.f});
    r->object().addComponent<Panel>(look);
    Button* b = r->object().addComponent<Button>();
    Text* label = localText(r->object(), "Label", {0.5f, 0.5f}, {0.f, 0.f}, {280.f, 80.f}, key, 34.f, kWhite);
    label->outlineColor = kInk;
    label->outlineWidth = 2.f;
    return b;
}

// A full-screen dimmed backdrop holding a parchment card; hidden until the HUD opens it.
Object& panel(Object& canvas, const std::string& name, Vec2 cardSize) {
    RectLayout* root = RectLayout::create(canvas, name);
    root->stretch();
    Panel* dim = root->object().addComponent<Panel>();
    dim->color = kBackdrop;
    dim->radius = 0.f;
    RectLayout* card = box(root->object(), "Card", {0.5f, 0.5f}, {0.f, 0.f}, cardSize);
    card->object().addComponent<Panel>(Panel::parchment());
    return card->object();
}

Text& title(Object& card, const std::string& key) {
    Text* t = localText(card, "Title", {0.5f, 1.f}, {0.f, -70.f}, {560.f, 80.f}, key, 52.f, kWhite);
    t->outlineColor = kInk;
    t->outlineWidth = 4.f;
    return *t;
}

// Three star marks; `lit` get a gold star over the dim one, hidden until reached.
void starRow(Object& parent, Vec2 at, float spacing, float size, std::vector<Ref<Object>>* lit) {
    for (int i = 0; i < 3; ++i) {
        const Vec2 p{at.x + spacing * static_cast<float>(i - 1), at.y};
        Object& holder = box(parent, "Star Holder " + std::to_string(i), {0.5f, 1.f}, p, {size, size})->object();
        text(holder, "Dim", {0.5f, 0.5f}, {}, {size, size}, kStar, size, kDimStar);
        Text* gold = text(holder, "Star", {0.5f, 0.5f}, {}, {size, size}, kStar, size, kGold);
        gold->outlineColor = kInk;
        gold->outlineWidth = 2.f;
        if (lit) lit->push_back(&gold->object());
    }
}

void buildScoreBar(Object& canvas, GameHUDControl& hud) {
    RectLayout* bar = box(canvas, "Score Bar", {0.5f, 1.f}, {0.f, -60.f}, {440.f, 84.f});
    Panel* look = bar->object().addComponent<Panel>(Panel::glass());
    look->raycastTarget = false;
    Text* label = localText(bar->object(), "Score Label", {0.f, 0.5f}, {24.f, 0.f}, {120.f, 40.f}, "key_score", 26.f,
                            kWhite);
    label->outlineColor = kInk;
    label->outlineWidth = 2.f;
    Text* score = text(bar->object(), "Score", {0.f, 0.5f}, {150.f, 0.f}, {130.f, 60.f}, "0", 44.f, kWhite);
    score->outlineColor = kInk;
    score->outlineWidth = 3.f;
    hud.t_scores = score;
    starRow(bar->object(), {152.f, -42.f}, 44.f, 40.f, &hud.i_stars);
}

void buildRevive(Object& canvas, GameHUDControl& hud) {
    Object& card = panel(canvas, "Revive Panel", {600.f, 520.f});
    title(card, "key_revive_title");
    Text* info = localText(card, "Infor", {0.5f, 1.f}, {0.f, -190.f}, {520.f, 120.f}, "key_revive_infor", 30.f, kInk);
    info->wrap = true;
    button(card, "Revive", {0.f, 150.f}, Panel::primaryButton(), "key_free")
        ->onClick.subscribe(&hud, [&hud] { hud.click_revive(true); });
    Button* decline = button(card, "Close", {0.f, 40.f}, Panel::secondaryButton(), "key_close");
    decline->onClick.subscribe(&hud, &GameHUDControl::click_cancelMoveBack);
    hud.b_closeRevive = &decline->object();
    hud.p_moveBack = card.parent();
}

void buildWin(Object& canvas, GameHUDControl& hud) {
    Object& card = panel(canvas, "Win Panel", {620.f, 640.f});
    title(card, "key_win_title");
    starRow(card, {0.f, -200.f}, 120.f, 100.f, &hud.winStars);
    Object& infor = box(card, "Infor", {0.5f, 1.f}, {0.f, -330.f}, {560.f, 90.f})->object();
    localText(infor, "Reward", {0.5f, 0.5f}, {-110.f, 0.f}, {200.f, 60.f}, "key_win_reward", 32.f, kInk);
    Text* gold = text(infor, "Gold", {0.5f, 0.5f}, {70.f, 0.f}, {160.f, 60.f}, "x0", 40.f, kGold);
    gold->outlineColor = kInk;
    gold->outlineWidth = 3.f;
    hud.t_goldNum = gold;
    Object& key = box(infor, "Key", {0.5f, 0.5f}, {210.f, 0.f}, {110.f, 60.f})->object();
    localText(key, "Key Text", {0.5f, 0.5f}, {}, {110.f, 60.f}, "key_win_key", 22.f, kInk);
    hud.i_key = &key;
    hud.view_win_infor = &infor;
    Button* next = button(card, "Next", {0.f, 60.f}, Panel::primaryButton(), "key_next");
    next->onClick.subscribe(&hud, &GameHUDControl::click_nextLevel);
    hud.b_next = &next->object();
    hud.p_win = card.parent();
}

void buildLose(Object& canvas, GameHUDControl& hud) {
    Object& card = panel(canvas, "Lose Panel", {600.f, 520.f});
    title(card, "key_lose_title");
    Text* info = localText(card, "Infor", {0.5f, 1.f}, {0.f, -190.f}, {520.f, 100.f}, "key_lose_infor", 30.f, kInk);
    info->wrap = true;
    hud.view_lose_infor = &info->object();
    button(card, "Replay", {0.f, 60.f}, Panel::primaryButton(), "key_tryAgain")
        ->onClick.subscribe(&hud, &GameHUDControl::click_replay);
    hud.p_lose = card.parent();
}

void buildEndlessResult(Object& canvas, GameHUDControl& hud) {
    Object& card = panel(canvas, "Endless Panel", {600.f, 520.f});
    title(card, "key_endlessResult_title");
    Text* gold = text(card, "Gold", {0.5f, 1.f}, {0.f, -210.f}, {300.f, 70.f}, "x0", 44.f, kGold);
    gold->outlineColor = kInk;
    gold->outlineWidth = 3.f;
    hud.t_goldEndlessNum = gold;
    Object& key = box(card, "Key", {0.5f, 1.f}, {0.f, -290.f}, {300.f, 50.f})->object();
    localText(key, "Key Text", {0.5f, 0.5f}, {}, {300.f, 50.f}, "key_win_key", 26.f, kInk);
    hud.i_keyEndless = &key;
    button(card, "Replay", {0.f, 60.f}, Panel::primaryButton(), "key_tryAgain")
        ->onClick.subscribe(&hud, &GameHUDControl::click_replay);
    hud.p_winEndless = card.parent();
}

} // namespace

void buildLevelHud(GameHUDControl& hud) {
    Canvas* canvas = Canvas::create(Engine::current(), "HUD Canvas", kHudCanvasOrder);
    hud.graphicRaycaster = canvas->object().addComponent<CanvasGroup>();
    buildScoreBar(canvas->object(), hud);
    buildRevive(canvas->object(), hud);
    buildWin(canvas->object(), hud);
    buildLose(canvas->object(), hud);
    buildEndlessResult(canvas->object(), hud);
}

} // namespace game
