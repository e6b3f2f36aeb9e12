// The carousel algorithm both layers of the chapter carousel run: items along value
// curves (position, scale, depth) around a carousel value, turned by arrows, taps and
// drags, each turn a short linear glide. The front layer (CarouselView) drives the back
// layer (CarouselViewBack) step by step.
//
// The curves hold their end values outside 0..1: the items form a strip, not a ring,
// and an item turned past an end stays at that end until it comes back.
#pragma once

#include <vector>

#include "engine/anim/value_curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/screens/carousel_item.h"

namespace game {

class CarouselLayer : public eng::Component {
public:
    eng::ValueCurve scaleCurve;    // item scale by position value
    eng::ValueCurve positionCurve; // x as a fraction of totalHorizontalWidth by position value
    eng::ValueCurve depthCurve{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
    int startCenterIndex = 0;
    float cellWidth = 10.f;            // reference units per item
    float totalHorizontalWidth = 0.f;  // cellWidth x item count, set at start
    float yFixedPositionValue = 46.f;  // every item's local y
    float lerpDuration = 0.2f;         // seconds of a turn
    float mCurrentDuration = 0.f;
    int mCenterIndex = 0;
    bool enableLerpTween = false;
    eng::Ref<CarouselItem> curCenterItem, preCenterItem;
    bool canChangeItem = true;
    float dFactor = 0.f; // 1 / item count, to 4 decimals
    float originHorizontalValue = 0.f, curHorizontalValue = 0.f;
    int depthFactor = 5;
    bool isDragItem = false;
    std::vector<eng::Ref<CarouselItem>> listItems; // editor order
    std::vector<eng::Ref<CarouselItem>> listSortedItems;
    float factor = 0.001f; // carousel value per reference unit of drag

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void update() override;

    void OnBtnRightClick();
    void OnBtnLeftClick();
    void SetHorizontalTargetItemIndex(CarouselItem& item);
    void OnDragViewMove(eng::Vec2 delta);
    void OnDragViewEnd();

    void LerpTweenToTarget(float origin, float target, bool needTween);
    void UpdateScrollView(float value);
    void SortItems();

protected:
    // The front layer's part of a step: what a tap on the middle item does, and how the
    // back layer follows a turn to `item`, a drag and its end. The back layer does nothing.
    virtual void centreItemTapped(CarouselItem&) {}
    virtual void turnedTo(CarouselItem&) {}
    virtual void draggedBy(eng::Vec2) {}
    virtual void dragEnded() {}
    // After every placing of the items.
    virtual void placed() {}

private:
    void markSelection();
    // The item `by` places after the middle one along the editor order, wrapping.
    CarouselItem* neighbourOfCentre(int by) const;
    float centreX() const;
};

} // namespace game
