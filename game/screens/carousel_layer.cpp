/*
 * Keeps one number, the carousel value, and places the items from it: the value plus an item's
 * offset is looked up on the curves, and a sum of 0.5 means the middle. Taps and arrows set a new
 * target that update() glides to, while a drag moves the value at once and its end glides to the
 * nearest item. canChangeItem holds back further taps and arrows until a glide has finished.
 * Virtual hooks let a subclass act on each step.
 */
#include "game/screens/carousel_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void CarouselLayer::visitRefs(eng::RefRemap& remap) {
    remap(curCenterItem);
    remap(preCenterItem);
    remap(listItems);
    remap(listSortedItems);
}

void CarouselLayer::onStarted() {
    const int n = static_cast<int>(listItems.size());
    canChangeItem = true;
    if (n == 0) return;
    // Offsets and turn steps share this rounded value, so a turn of several steps still matches
    // the target's offset. Seven items give 0.1429.
    dFactor = std::round(10000.f / float(n)) / 10000.f;
    mCenterIndex = n % 2 == 1 ? n / 2 : n / 2 - 1;
    for (int k = n - 1; k >= 0; --k) {
        CarouselItem& item = *listItems[size_t(k)];
        item.curveOffSetIndex = k;
        // With 7 items mCenterIndex is 3, so offsets run from -0.4287 for item 0 through 0 for
        // item 3 to 0.4287 for item 6.
        item.dCurveCenterOffset = dFactor * float(k - (n - 1) + mCenterIndex);
        item.SetSelectState(false);
    }
    if (startCenterIndex < 0 || startCenterIndex >= n) {
        engine().log().error("carousel " + object().name + ": start index " + std::to_string(startCenterIndex) +
                             " is not one of its " + std::to_string(n) + " items; starting on the middle one");
        startCenterIndex = mCenterIndex;
    }
    listSortedItems = listItems;
    totalHorizontalWidth = cellWidth * float(n);
    curCenterItem = listItems[size_t(startCenterIndex)];
    // Solves value + offset = 0.5 for the start item: item 0 of 7 gives 0.9287. The total width
    // must be set before the call below, because placing scales x by it.
    curHorizontalValue = 0.5f - curCenterItem->dCurveCenterOffset;
    LerpTweenToTarget(0.f, curHorizontalValue, false);
}

void CarouselLayer::update() {
    if (!enableLerpTween) return;
    // Capping the time makes the last frame land exactly on the target even after a long frame; a
    // zero duration finishes in one update.
    mCurrentDuration = std::min(lerpDuration, mCurrentDuration + float(engine().time().deltaTime));
    const float t = lerpDuration > 0.f ? mCurrentDuration / lerpDuration : 1.f;
    UpdateScrollView(originHorizontalValue + (curHorizontalValue - originHorizontalValue) * t);
    if (mCurrentDuration >= lerpDuration) {
        canChangeItem = true;
        enableLerpTween = false;
        markSelection();
    }
}

// With needTween this only records the glide for update() to run. Without it the items are placed
// at once and any glide under way is cancelled, but canChangeItem stays as it was.
void CarouselLayer::LerpTweenToTarget(float origin, float target, bool needTween) {
    if (needTween) {
        originHorizontalValue = origin;
        curHorizontalValue = target;
        mCurrentDuration = 0.f;
    } else {
        SortItems();
        originHorizontalValue = target;
        UpdateScrollView(target);
        markSelection();
    }
    enableLerpTween = needTween;
}

void CarouselLayer::UpdateScrollView(float value) {
    const float w = totalHorizontalWidth;
    const int n = static_cast<int>(listItems.size());
    for (const eng::Ref<CarouselItem>& ref : listItems) {
        CarouselItem* item = ref.get();
        if (!item) continue;
        const float p = value + item->dCurveCenterOffset;
        // Shifts the curve's 0..1 fraction so that 0.5 becomes x 0, the centre of the strip.
        const float x = positionCurve.evaluate(p) * w - w / 2.f;
        const float scale = scaleCurve.evaluate(p);
        eng::Object& moved = item->mTrs();
        moved.localPosition = {x, yFixedPositionValue, 1.f};
        moved.localScale = {scale, scale, 1.f};
        item->SetItemDepth(depthCurve.evaluate(p), depthFactor, n);
    }
    placed();
}

void CarouselLayer::SortItems() {
    // Items held at an end of the strip share their x: the editor order settles those.
    std::sort(listSortedItems.begin(), listSortedItems.end(),
              [](const eng::Ref<CarouselItem>& a, const eng::Ref<CarouselItem>& b) {
                  const float ax = a->mTrs().localPosition.x, bx = b->mTrs().localPosition.x;
                  return ax != bx ? ax < bx : a->curveOffSetIndex < b->curveOffSetIndex;
              });
    for (size_t i = 0; i < listSortedItems.size(); ++i) listSortedItems[i]->curRealIndex = static_cast<int>(i);
}

float CarouselLayer::centreX() const {
    const float w = totalHorizontalWidth;
    return positionCurve.evaluate(0.5f) * w - w / 2.f;
}

void CarouselLayer::SetHorizontalTargetItemIndex(CarouselItem& item) {
    if (isDragItem || !canChangeItem) return;
    if (&item == curCenterItem.get()) {
        centreItemTapped(item);
        return;
    }
    canChangeItem = false;
    preCenterItem = curCenterItem;
    curCenterItem = &item;
    SortItems();
    // The distance in places along x, taken from the indices SortItems() has just refreshed.
    const int steps = std::abs(std::abs(item.curRealIndex) - std::abs(preCenterItem ? preCenterItem->curRealIndex : 0));
    const bool fromLeft = item.mTrs().localPosition.x <= centreX();
    originHorizontalValue = curHorizontalValue;
    // An item on the left needs a larger value to move right, one on the right a smaller one. With
    // 7 items at value 0.5, tapping item 5 is two steps: 0.5 - 0.2858 = 0.2142, where its offset
    // of 0.2858 sums to 0.5.
    curHorizontalValue += (fromLeft ? dFactor : -dFactor) * float(steps);
    mCurrentDuration = 0.f;
    enableLerpTween = true;
    turnedTo(item);
}

CarouselItem* CarouselLayer::neighbourOfCentre(int by) const {
    const int n = static_cast<int>(listItems.size());
    if (n == 0 || !curCenterItem) return nullptr;
    // The second modulo keeps a negative step in range: item 0 and -1 of 7 give -1, then 6.
    const int index = ((curCenterItem->curveOffSetIndex + by) % n + n) % n;
    return listItems[size_t(index)].get();
}

void CarouselLayer::OnBtnRightClick() {
    if (!canChangeItem) return;
    if (CarouselItem* target = neighbourOfCentre(1)) SetHorizontalTargetItemIndex(*target);
}

void CarouselLayer::OnBtnLeftClick() {
    if (!canChangeItem) return;
    if (CarouselItem* target = neighbourOfCentre(-1)) SetHorizontalTargetItemIndex(*target);
}

void CarouselLayer::OnDragViewMove(eng::Vec2 delta) {
    isDragItem = true;
    if (delta.x != 0.f) {
        // At the default factor, 100 units of drag add 0.1 to the value.
        curHorizontalValue += delta.x * factor;
        LerpTweenToTarget(0.f, curHorizontalValue, false);
    }
    draggedBy(delta);
}

void CarouselLayer::OnDragViewEnd() {
    const float v = curHorizontalValue;
    // The item whose middle value lies nearest: a drag past either end of the strip
    // comes to rest on the end item, in the middle.
    CarouselItem* chosen = nullptr;
    float best = 0.f;
    for (const eng::Ref<CarouselItem>& ref : listItems) {
        CarouselItem* item = ref.get();
        if (!item) continue;
        // Compares with the value that would centre this item. With 7 items, 0.58 lies 0.08 from
        // item 3 (0.5) and 0.0629 from item 2 (0.6429), so item 2 wins; on a tie the earlier item
        // stays.
        const float distance = std::abs(v - (0.5f - item->dCurveCenterOffset));
        if (!chosen || distance < best) {
            chosen = item;
            best = distance;
        }
    }
    isDragItem = false;
    if (!chosen) return;
    originHorizontalValue = v;
    preCenterItem = curCenterItem;
    curCenterItem = chosen;
    curHorizontalValue = 0.5f - chosen->dCurveCenterOffset;
    mCurrentDuration = 0.f;
    enableLerpTween = true;
    // Locks out taps until update() ends this glide, which also unlocks a turn the drag had
    // interrupted.
    canChangeItem = false;
    dragEnded();
}

void CarouselLayer::markSelection() {
    // Clearing comes first because a drag may settle on the same item it left; the reverse order
    // would leave that item unmarked.
    if (CarouselItem* before = preCenterItem.get()) before->SetSelectState(false);
    if (CarouselItem* now = curCenterItem.get()) now->SetSelectState(true);
}

} // namespace game
