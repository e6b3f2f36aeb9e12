/*
 * Copies the items at each render, replacing the last frame's, and finds them by source with a
 * linear scan.
 */
#include "engine/render/null/null_backend.h"

namespace eng {

void NullBackend::render(const DrawList& list, const FrameSetup& frame) {
    items_.assign(list.items().begin(), list.items().end());
    frame_ = frame;
    ++frames_;
}

// The pointers refer into items_, so the next render makes them stale.
std::vector<const DrawItem*> NullBackend::itemsFrom(const void* source) const {
    std::vector<const DrawItem*> found;
    for (const DrawItem& item : items_) {
        if (item.source == source) found.push_back(&item);
    }
    return found;
}

int NullBackend::indexOf(const void* source) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].source == source) return int(i);
    }
    return -1;
}

} // namespace eng
