// The desktop store's sheet for one purchase: the product, its price, and Buy or Cancel.
// Nothing is charged; the sheet only decides what the store answers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/store_products.h"

namespace sdk {

class StoreSheet final : public eng::Component {
public:
    // A hidden sheet over `parent`: a dimmed window with the sheet at its bottom.
    static StoreSheet* create(eng::Object& parent);

    StoreSheet() = default;
    StoreSheet(const StoreSheet&) = delete;

    void show(const StoreProduct& product);
    void hide();

    eng::Button* buyButton() const { return buy_.get(); }
    eng::Button* cancelButton() const { return cancel_.get(); }

private:
    eng::Ref<eng::Text> title_;
    eng::Ref<eng::Text> id_;
    eng::Ref<eng::Text> price_;
    eng::Ref<eng::Button> buy_;
    eng::Ref<eng::Button> cancel_;
};

} // namespace sdk
