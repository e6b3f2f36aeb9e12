// A row of rewards: one item per resource id (0 to 5 the props, 6 gold), each an icon
// with its amount ("x 10"); show() brings out the items of a reward list, side by side
// and centred, and hides the rest.
//
//   row->show({{6, 10}, {4, 1}});   // 10 gold and one bomb
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Object;
class Text;
} // namespace eng

namespace game {

class RewardRow : public eng::Component {
public:
    static constexpr int kResourceIds = 7;
    std::array<eng::Ref<eng::Object>, kResourceIds> obj_item; // by resource id
    std::array<eng::Ref<eng::Text>, kResourceIds> t_num;
    float spacing = 150.f; // reference units between the centres of shown items

    RewardRow() = default;
    RewardRow(const RewardRow&) = default;

    // Pairs of (resource id, amount); an id listed twice shows the sum, ids outside
    // 0..6 are left out.
    void show(const std::vector<std::pair<int, int>>& rewards);

    void visitRefs(eng::RefRemap& remap) override;
};

} // namespace game
