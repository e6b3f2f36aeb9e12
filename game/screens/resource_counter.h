// A counter of one of the player's amounts (gold, keys or endless tickets as "3/5") that
// follows the player state: it shows the amount when it is shown, and on every updateHUD
// notice counts from the number on screen to the new one, easing out.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

namespace game {

enum class CountedResource : uint8_t { gold, keys, tickets };

class ResourceCounter : public eng::Component {
public:
    CountedResource resource = CountedResource::gold;
    eng::Ref<eng::Text> t_count;
    double countSeconds = 1.0; // a count-up's length

    ResourceCounter() = default;
    ResourceCounter(const ResourceCounter& other)
        : Component(other), resource(other.resource), t_count(other.t_count), countSeconds(other.countSeconds) {}

    // The amount the player has now.
    int amount() const;
    // Counts to the amount now (GameBean's updateHUD).
    void refresh();
    // Shows the amount now, without counting.
    void showNow();

    void onCreated() override;
    void onEnabled() override;
    void onDestroyed() override;
    void visitRefs(eng::RefRemap& remap) override;

private:
    void write(int value);
    int shown_ = 0;
};

} // namespace game
