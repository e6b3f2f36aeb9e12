// The key world renderers are drawn by: sorting layer, then sorting order, then
// distance to the camera (farther first), then creation order. A renderer inside a
// sorting group is keyed first by its group (the group sorts as one unit), then by
// its own values inside it.
#pragma once

#include <cstdint>

namespace eng {

struct SortLevel {
    int layer = 0;
    int order = 0;
    float depth = 0.f;     // world z: larger is farther from the camera
    uint64_t sequence = 0; // creation order

    // Packed so that a smaller pair draws first.
    uint64_t high() const;
    uint64_t low() const { return sequence; }
};

struct SortKey {
    static constexpr int kMaxLevels = 3; // two nested groups and the renderer

    uint64_t words[kMaxLevels * 2] = {};
    int levels = 0;

    void push(const SortLevel& level);
    bool operator<(const SortKey& o) const {
        for (int i = 0; i < kMaxLevels * 2; ++i) {
            if (words[i] != o.words[i]) return words[i] < o.words[i];
        }
        return false;
    }
    bool operator==(const SortKey& o) const {
        for (int i = 0; i < kMaxLevels * 2; ++i) {
            if (words[i] != o.words[i]) return false;
        }
        return true;
    }
};

} // namespace eng
