// The player's touches and keys as the game reads them each frame. Backends (the
// window, a test script) queue raw events; the frame loop applies them at frame start,
// so "began" and "ended" hold for exactly one frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key : uint8_t { Escape, Backspace, F11, Space, Enter, F9, P, Count };

struct Touch {
    int fingerId = 0;
    Vec2 position;   // screen pixels, origin bottom-left as the camera expects
    bool held = false;
    bool began = false;
    bool ended = false;
};

class Input {
public:
    // --- read by the game ---
    bool touchHeld() const { return first_.held; }
    bool touchBegan() const { return first_.began; }
    bool touchEnded() const { return first_.ended; }
    Vec2 touchPosition() const { return first_.position; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    // A mouse moving with no button held (touch screens never hover): where it is, and
    // whether it moved this frame.
    bool pointerHovered() const { return hovered_; }
    Vec2 hoverPosition() const { return hoverAt_; }
    // Something above the game (a system overlay) took the key press of this frame.
    void takeKey(Key key) { keysDown_[static_cast<int>(key)] = false; }
    bool multiTouchEnabled = false;

    // --- written by backends ---
    void queueTouchDown(int fingerId, Vec2 position) { events_.push_back({EventKind::Down, fingerId, position, {}}); }
    void queueTouchMove(int fingerId, Vec2 position) { events_.push_back({EventKind::Move, fingerId, position, {}}); }
    void queueTouchUp(int fingerId, Vec2 position) { events_.push_back({EventKind::Up, fingerId, position, {}}); }
    void queueKey(Key key) { events_.push_back({EventKind::Key, 0, {}, key}); }
    void queuePointerHover(Vec2 position) { events_.push_back({EventKind::Hover, 0, position, {}}); }

    // Called by the frame loop first thing in a frame.
    void beginFrame();

private:
    enum class EventKind : uint8_t { Down, Move, Up, Key, Hover };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 position;
        Key key;
    };
    Touch* find(int fingerId);
    void refreshFirst();

    std::vector<Event> events_;
    std::vector<Touch> touches_;
    Touch first_;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    Vec2 hoverAt_;
    bool hovered_ = false;
};

} // namespace eng
