/*
 * Records which copy stands for each template object or component, keyed by the original's life
 * index, and marks the entries unsorted so that the next lookup sorts them first.
 */
#include "engine/core/ref.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

void RefRemap::addObject(const Object* from, Object* to) {
    entries_.push_back({from->lifeId().index, to, nullptr});
    sorted_ = false;
}

void RefRemap::addComponent(const Component* from, Component* to) {
    entries_.push_back({from->lifeId().index, nullptr, to});
    sorted_ = false;
}

} // namespace eng
