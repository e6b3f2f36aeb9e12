/*
 * Turns the events queued since the last frame into this frame's touches, key flags and hover
 * point, then copies the oldest touch into first_ for the single-touch readers.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace eng {

Touch* Input::find(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::beginFrame() {
    // Touches that ended last frame are gone now; the rest lose their one-frame flags.
    std::erase_if(touches_, [](const Touch& t) { return t.ended; });
    for (auto& t : touches_) t.began = false;
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    hovered_ = false;

    for (const Event& e : events_) {
        switch (e.kind) {
        case EventKind::Down:
            // With multi-touch off, a new finger is dropped while another touch is listed; its
            // Move and Up then find no touch and change nothing.
            if (!multiTouchEnabled && !touches_.empty() && !find(e.fingerId)) break;
            if (Touch* t = find(e.fingerId)) {
                t->position = e.position;
                t->held = true;
                t->ended = false;
            } else {
                // A Down and an Up queued for one frame leave began and ended both true and held
                // false, so a quick tap still shows for that frame.
                touches_.push_back({e.fingerId, e.position, true, true, false});
            }
            break;
        case EventKind::Move:
            if (Touch* t = find(e.fingerId)) t->position = e.position;
            break;
        case EventKind::Up:
            if (Touch* t = find(e.fingerId)) {
                t->position = e.position;
                t->held = false;
                t->ended = true;
            }
            break;
        case EventKind::Key:
            keysDown_[static_cast<int>(e.key)] = true;
            break;
        case EventKind::Hover:
            hoverAt_ = e.position;
            hovered_ = true;
            break;
        }
    }
    events_.clear();
    refreshFirst();
}

void Input::refreshFirst() {
    if (touches_.empty()) {
        // Keep the last position: the game may still read where the finger left.
        first_.held = first_.began = first_.ended = false;
        return;
    }
    // New touches go to the back and erasing keeps the order, so the front is the finger listed
    // longest.
    first_ = touches_.front();
}

} // namespace eng
