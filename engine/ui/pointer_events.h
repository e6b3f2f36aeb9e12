// Pointer events of the interface and the small interfaces that receive them. A
// component implements the ones it wants; the interface system sends each event to
// every enabled component, on the first object from the touched graphic upwards, that
// implements it. Positions are screen pixels (origin bottom-left).
#pragma once

#include "engine/core/math.h"

namespace eng {

class Object;

struct PointerEvent {
    int pointerId = 0;      // the touch's finger id
    Vec2 position;          // now
    Vec2 pressPosition;     // where the touch began
    Vec2 delta;             // since the pointer's previous event
    Object* pressed = nullptr; // the object that took the press, if any
    Object* hit = nullptr;     // the object of the graphic under the pointer now, if any
};

// The receivers, one per event; kept apart so a component takes only what it needs.
class PointerDownHandler {
public:
    virtual void onPointerDown(const PointerEvent& event) = 0;

protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void onPointerUp(const PointerEvent& event) = 0;

protected:
    ~PointerUpHandler() = default;
};

// Released over the object that took the press (and no drag took the press over).
class PointerClickHandler {
public:
    virtual void onPointerClick(const PointerEvent& event) = 0;

protected:
    ~PointerClickHandler() = default;
};

class PointerEnterHandler {
public:
    virtual void onPointerEnter(const PointerEvent& event) = 0;

protected:
    ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void onPointerExit(const PointerEvent& event) = 0;

protected:
    ~PointerExitHandler() = default;
};

class BeginDragHandler {
public:
    virtual void onBeginDrag(const PointerEvent& event) = 0;

protected:
    ~BeginDragHandler() = default;
};

// What makes an object draggable: it receives every move of a pressed pointer once the
// pointer has gone past the drag threshold (or at once, for sliders).
class DragHandler {
public:
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual bool dragsWithoutThreshold() const { return false; }

protected:
    ~DragHandler() = default;
};

class EndDragHandler {
public:
    virtual void onEndDrag(const PointerEvent& event) = 0;

protected:
    ~EndDragHandler() = default;
};

} // namespace eng
