// One item of a carousel layer: its place in the layer's editor order and on its curve,
// and the looks a layer asks of it (drawing depth, being the middle item). The back
// layer's pictures are plain items; chapter cards are ChapterCarouselItem.
#pragma once

#include "engine/core/component.h"

namespace game {

class CarouselItem : public eng::Component {
public:
    int curveOffSetIndex = 0;       // index in the layer's listItems
    int curRealIndex = 0;           // index in the layer's listSortedItems (by x)
    float dCurveCenterOffset = 0.f; // the item's offset on the curve from the carousel value

    eng::Object& mTrs() const { return object(); } // what the layer moves and scales

    void onCreated() override { OnAwake(); }
    void onStarted() override { OnStart(); }

    // A tap on the item: the front layer turns it to the middle (or opens it there).
    virtual void OnClickCarouselItem();
    virtual void OnStart() {}
    virtual void OnAwake() {}
    virtual void SetItemDepth(float depthCurveValue, int depthFactor, int itemCount);
    virtual void SetSelectState(bool isCenter);
};

} // namespace game
