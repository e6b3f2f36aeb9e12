// Makes the object's subtree sort as one unit: every world renderer below it is drawn
// at the group's place (its layer, order, depth and creation order), and by its own
// values inside the group. Groups nest.
#pragma once

#include <cstddef>

#include "engine/core/component.h"

namespace eng {

class SortingGroup : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    SortingGroup() = default;
    SortingGroup(const SortingGroup& other)
        : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder) {}

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class RenderRegistry;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t slot_ = kNotListed;
};

} // namespace eng
