// A price button: a coin and the price in gold on a button; setPrice() writes the price.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

namespace game {

class PriceButton : public eng::Component {
public:
    eng::Ref<eng::Text> t_price;

    PriceButton() = default;
    PriceButton(const PriceButton&) = default;

    int price() const { return price_; }
    void setPrice(int gold);

    void visitRefs(eng::RefRemap& remap) override;

private:
    int price_ = 0;
};

} // namespace game
