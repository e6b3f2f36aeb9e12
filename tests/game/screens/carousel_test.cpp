// The chapter carousel as the lobby shows it: cards on their curves turned by arrows,
// taps and drags, the back layer of chapter pictures following, and only the middle
// card opening its chapter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/render_registry.h"
#include "engine/render/screen_layout.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/carousel_chapters.h"
#include "game/screens/carousel_drag_area.h"
#include "game/screens/carousel_view.h"
#include "game/screens/carousel_view_back.h"
#include "game/screens/chapter_carousel_item.h"
#include "game/screens/chapter_control.h"
#include "game/screens/game_layouts.h"
#include "game/screens/level_control.h"
#include "game/screens/tips_control.h"
#include "game/data/game_bean.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

constexpr int kChapters = 7;

// A test calls build() before anything else here, since the pointers below are null until then.
// The constructor leaves the lobby unbuilt so that a test can change the screen size first.
class CarouselTest : public test::PlayerStateFixture {
protected:
    CarouselTest() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        start();
        // The level selection as a scene that notes which chapter it was opened for.
        engine_.scenes().registerBuilder("LevelSelect", [this](eng::Scene&, int) {
            // Chapter IDs count from 0, while the tests speak of chapters from 1.
            opened.push_back(GameBean::currentChapterID + 1);
        });
    }

    // The lobby with its carousel turned to `centre` (0-based) before it starts.
    void build(int centre = 3) {
        LevelControl::create(engine_);
        TipsControl::create(engine_);
        front = CarouselView::GetInstance();
        ASSERT_NE(front, nullptr);
        back = front->evb.get();
        // Both layers get the same index, or the picture behind would belong to another card. They
        // read it when they start, in the first frame at the end of this method.
        front->startCenterIndex = back->startCenterIndex = centre;
        // Climbs to the topmost parent, because the paths of the arrow buttons begin there.
        eng::Object* root = front->object().parent();
        while (root->parent()) root = root->parent();
        lobby = root;
        left = root->findChild("view_chapters/Chapter Carousel/b_chapterLeft")->getComponent<eng::Button>();
        right = root->findChild("view_chapters/Chapter Carousel/b_chapterRight")->getComponent<eng::Button>();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // 20 frames are 0.33 s, which leaves some room after the turn has ended.
    void settle() { frames(20); } // a turn takes 0.2 s
    // Chapters count from 1 and the list from 0. The cast holds for the front layer, whose items
    // are chapter cards; the list itself is typed by their base class.
    ChapterCarouselItem& card(int chapter) { return static_cast<ChapterCarouselItem&>(*front->listItems[size_t(chapter - 1)]); }
    // The index counts from 0, so an index of 3 is chapter 4.
    int centreChapter() const { return front->curCenterItem->curveOffSetIndex + 1; }
    int backCentre() const { return back->curCenterItem->curveOffSetIndex + 1; }
    // Measured from the middle of the row: 0 is the middle card's place and negative values lie to
    // its left.
    float x(int chapter) { return card(chapter).object().localPosition.x; }
    void tap(int chapter) {
        card(chapter).uButton->click();
        frames(1); // a level selection loads at the frame's end
    }
    // Of the back pictures, the one that fills the screen now.
    int pictureOnScreen() const {
        // A picture at rest in the middle has an x of about 0. In mid-turn there may be none
        // within one unit, and the answer is then 0, which is no chapter.
        for (size_t i = 0; i < back->listItems.size(); ++i) {
            if (std::abs(back->listItems[i]->object().localPosition.x) < 1.f) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    eng::Object* lobby = nullptr;
    CarouselView* front = nullptr;
    CarouselViewBack* back = nullptr;
    eng::Button* left = nullptr;
    eng::Button* right = nullptr;
    // One entry for each time the level selection loads, in order, so a double opening shows as
    // well as a wrong one.
    std::vector<int> opened;
};

// The step is 1 divided by the number of items, rounded to four decimals, so 7 items give 0.1429.
// The middle slot is (items - 1) / 2 rounded down, so 4 items give 1.
TEST(CarouselLayer, StepAndMiddleSlotFollowTheItemCount) {
    struct Case {
        int items;
        float dFactor;
        int middle;
    };
    const Case cases[] = {{7, 0.1429f, 3}, {4, 0.25f, 1}, {1, 1.f, 0}, {3, 0.3333f, 1}};
    for (const Case& c : cases) {
        eng::Engine engine;
        eng::Object* row = engine.createObject("row");
        auto* layer = row->addComponent<CarouselViewBack>();
        for (int k = 0; k < c.items; ++k) layer->listItems.emplace_back(engine.createObject("item", row)->addComponent<CarouselItem>());
        layer->startCenterIndex = c.middle;
        engine.runFrame(1.0 / 60.0);
        EXPECT_FLOAT_EQ(layer->dFactor, c.dFactor) << c.items << " items";
        EXPECT_EQ(layer->mCenterIndex, c.middle) << c.items << " items";
        for (int k = 0; k < c.items; ++k) {
            // Offsets rise by one step from item to item and are 0 at item (items - 1) - middle.
            // Four items with middle 1 get -0.5, -0.25, 0 and 0.25.
            EXPECT_NEAR(layer->listItems[size_t(k)]->dCurveCenterOffset, c.dFactor * float(k - (c.items - 1) + c.middle), 1e-6f);
        }
        EXPECT_TRUE(layer->canChangeItem);
    }
}

TEST(CarouselLayer, ABadStartIndexStartsOnTheMiddleItemAndSaysSo) {
    eng::Engine engine;
    std::vector<std::string> errors;
    // The error is expected here, so the console is switched off and the listener alone collects
    // it.
    engine.log().setConsole(nullptr);
    engine.log().addListener([&](eng::LogLevel level, std::string_view message, std::string_view) {
        // Copied into a string, as the view need not stay valid after the callback.
        if (level == eng::LogLevel::Error) errors.emplace_back(message);
    });
    eng::Object* row = engine.createObject("row");
    auto* layer = row->addComponent<CarouselViewBack>();
    for (int k = 0; k < 5; ++k) layer->listItems.emplace_back(engine.createObject("item", row)->addComponent<CarouselItem>());
    // Five items allow 0 to 4. The layer must fall back to (5 - 1) / 2 = 2 and report the bad
    // index once.
    layer->startCenterIndex = 9;
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(layer->curCenterItem->curveOffSetIndex, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("start index 9"), std::string::npos) << errors[0];
}

TEST_F(CarouselTest, OpensWithTheMiddleCardLargestAndOnTop) {
    build(3);
    EXPECT_EQ(centreChapter(), 4);
    EXPECT_NEAR(x(4), 0.f, 1e-3f);
    EXPECT_LT(x(3), 0.f);
    EXPECT_GT(x(5), 0.f);
    EXPECT_FLOAT_EQ(card(4).object().localScale.x, 1.f);
    EXPECT_LT(card(5).object().localScale.x, 1.f);
    EXPECT_LT(card(6).object().localScale.x, card(5).object().localScale.x);
    // Siblings draw in order, so the last child lies on top; the cards must be reordered to put
    // the middle one there.
    eng::Object* cards = card(4).object().parent();
    EXPECT_EQ(cards->children().back(), &card(4).object()) << "the middle card draws over the others";
    EXPECT_TRUE(card(4).i_select->activeSelf());
    EXPECT_FALSE(card(5).i_select->activeSelf());
    EXPECT_EQ(pictureOnScreen(), 4);
}

// On the widest screen a window gives (a little wider than 9:16) the chapter's picture
// still reaches both edges: the lobby's backdrop does not show as a strip at the sides.
TEST_F(CarouselTest, TheChapterPictureReachesBothEdgesOfTheWidestScreen) {
    // Rounded down to whole pixels, so the screen is never wider than the widest aspect allows.
    const eng::Vec2 screen{std::floor(800.f * eng::ScreenLayout::kWidestAspect), 800.f};
    eng::RenderRegistry::of(engine_).setScreenSize(screen);
    build(2);
    settle();
    ASSERT_EQ(pictureOnScreen(), 3);
    auto* picture = eng::RectLayout::of(back->listItems[2]->object());
    ASSERT_NE(picture, nullptr);
    const eng::Rect shown = picture->screenRect();
    // Inequalities, because the picture may hang over the edges but must not fall short of them.
    EXPECT_LE(shown.x, 0.f);
    EXPECT_GE(shown.xMax(), screen.x);
}

TEST_F(CarouselTest, TheRightArrowOnTheLastChapterTurnsToTheFirst) {
    // Index 6, the last of the seven chapters, so one step to the right has to wrap round.
    build(kChapters - 1);
    ASSERT_EQ(centreChapter(), 7);
    right->click();
    settle();
    EXPECT_EQ(centreChapter(), 1);
    EXPECT_NEAR(x(1), 0.f, 1e-3f);
    EXPECT_EQ(backCentre(), 1);
    EXPECT_EQ(pictureOnScreen(), 1) << "the picture behind is the first chapter's";
    left->click();
    settle();
    EXPECT_EQ(centreChapter(), 7) << "and the left arrow on the first turns to the last";
    EXPECT_EQ(pictureOnScreen(), 7);
}

TEST_F(CarouselTest, TappingACardTwoPlacesRightTurnsBothLayersToItsChapter) {
    build(3);
    // Noted before the tap, since the checks below measure the change and not the absolute values.
    const float frontBefore = front->curHorizontalValue;
    const float backBefore = back->curHorizontalValue;
    tap(6);
    EXPECT_FALSE(front->canChangeItem);
    // The value has its full change one frame after the tap, 2 * 0.1429 = 0.2858 lower, while the
    // cards are still on their way. canChangeItem stays false until they arrive.
    EXPECT_NEAR(front->curHorizontalValue, frontBefore - 2 * front->dFactor, 1e-5f) << "two steps";
    EXPECT_NEAR(back->curHorizontalValue, backBefore - 2 * back->dFactor, 1e-5f) << "the back keeps to the card";
    settle();
    EXPECT_EQ(centreChapter(), 6);
    EXPECT_NEAR(x(6), 0.f, 1e-3f);
    EXPECT_EQ(pictureOnScreen(), 6);
    EXPECT_TRUE(front->canChangeItem);
    EXPECT_TRUE(opened.empty()) << "turning a card to the middle opens nothing";
    EXPECT_TRUE(card(6).i_select->activeSelf());
    EXPECT_FALSE(card(4).i_select->activeSelf());
}

TEST_F(CarouselTest, TappingTheMiddleCardOpensItsChapterOnce) {
    build(0);
    tap(1);
    EXPECT_EQ(opened, std::vector<int>{1});
    // This index counts from 0, unlike the chapter numbers in opened.
    EXPECT_EQ(GameHUDControl::chapterIndex, 0);
    tap(1);
    EXPECT_EQ(opened, (std::vector<int>{1, 1})) << "a second tap, a second opening";
}

TEST_F(CarouselTest, TappingDuringATurnDoesNothing) {
    build(3);
    right->click();
    // 3 frames are 0.05 s of the 0.2 s turn. Each tap below runs one more, so the left arrow is
    // pressed after about 0.08 s, still within the turn.
    frames(3); // mid-turn
    tap(5);    // where the turn is going
    tap(2);
    left->click();
    settle();
    // The turn from 4 must end on 5. Had any later press been kept for afterwards, another chapter
    // would be in the middle or one would have opened.
    EXPECT_EQ(centreChapter(), 5);
    EXPECT_EQ(pictureOnScreen(), 5);
    EXPECT_TRUE(opened.empty());
}

TEST_F(CarouselTest, ALockedChapterTurnsToTheMiddleButDoesNotOpen) {
    build(0);
    // The first tap on a card at the side only turns it to the middle. The second, below, would
    // open it if it were not locked.
    tap(2);
    settle();
    ASSERT_EQ(centreChapter(), 2);
    ASSERT_TRUE(card(2).object().getComponent<ChapterControl>()->isLock);
    tap(2);
    EXPECT_TRUE(opened.empty());
    GameBean::levelBeanList[39].levelStar = 1; // level 40 won: chapter 2 opens
    // Raised after the star is stored, so that the card works out its lock from the new value.
    GameBean::updateHUD.raise();
    tap(2);
    EXPECT_EQ(opened, std::vector<int>{2});
}

// A negative drag goes to the left and brings later chapters, a positive one brings earlier
// chapters.
struct DragCase {
    float dragX;   // reference units, in moves of 10
    int settlesOn; // chapter in the middle after the drag
};

// CarouselTest is already a test class, so the parameter comes in through the interface and the
// fixture's helpers stay usable.
class CarouselDragTest : public CarouselTest, public ::testing::WithParamInterface<DragCase> {};

// From chapter 4: a card is 1 / 7 of the carousel value, 143 units of drag at 0.001 a unit.
// Past either end the drag comes to rest on the end card, in the middle.
INSTANTIATE_TEST_SUITE_P(Drags, CarouselDragTest,
                         ::testing::Values(DragCase{-60.f, 4}, DragCase{-100.f, 5}, DragCase{-300.f, 6}, DragCase{300.f, 2},
                                           DragCase{2000.f, 1}, DragCase{-5000.f, 7}));

// A drag of -60 moves the value by 0.06, or 0.42 of a card, and falls back to chapter 4. At -100
// it is 0.7 of a card, so chapter 5 is nearer, and at -300 it is 2.1 cards, which settles on 6.
TEST_P(CarouselDragTest, BothLayersFollowAndSettleOnTheNearestCard) {
    const DragCase& c = GetParam();
    build(3);
    const float step = c.dragX > 0 ? 10.f : -10.f;
    // Counts in whole moves of 10, so a dragX that is not a multiple of 10 would be overshot.
    for (float moved = 0.f; std::abs(moved) < std::abs(c.dragX); moved += step) front->OnDragViewMove({step, 0.f});
    EXPECT_TRUE(front->isDragItem);
    EXPECT_TRUE(back->isDragItem);
    // Tapped before the drag ends, and with a frame run in between, so the card has its chance to
    // react in mid-drag.
    tap(1);
    front->OnDragViewEnd();
    settle();
    EXPECT_EQ(centreChapter(), c.settlesOn);
    EXPECT_NEAR(x(c.settlesOn), 0.f, 1e-3f) << "the chosen card rests in the middle";
    EXPECT_EQ(pictureOnScreen(), c.settlesOn);
    EXPECT_TRUE(opened.empty()) << "a tap while dragging does nothing";
}

TEST_F(CarouselTest, ADragStartedOnACardTurnsTheCarouselAndOpensNothing) {
    build(3);
    // Half of the 750x1334 screen, moved by 86 in y.
    const eng::Vec2 middle{375.f, 667.f + 86.f}; // the middle card's centre on screen
    engine_.input().queueTouchDown(0, middle);
    frames(1);
    // Unlike the drags above, this one goes through touch input, so it also shows that a press
    // begun on a card's button becomes a drag. Ten moves of 20 make 200 units, or 0.2 of the
    // value. That is 1.4 cards, and the nearest is one to the right.
    for (int i = 1; i <= 10; ++i) {
        engine_.input().queueTouchMove(0, {middle.x - 20.f * float(i), middle.y});
        frames(1);
    }
    // Lifted where the last move ended, so letting go adds no distance.
    engine_.input().queueTouchUp(0, {middle.x - 200.f, middle.y});
    frames(1);
    settle();
    EXPECT_EQ(centreChapter(), 5) << "200 units to the left bring the cards from the right";
    EXPECT_EQ(pictureOnScreen(), 5);
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace game
