// The desktop store's sheet for one purchase (the "p_store" widget of the overlay's layout
// file): the product, its price, and Buy or Cancel over the dimmed game. Nothing is
// charged; the sheet only decides what the store answers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/built_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/store_products.h"

namespace sdk {

class StoreSheet final : public eng::Component {
public:
    // On the layout's "p_store" widget, its fields bound; LayoutError naming a missing one.
    static StoreSheet* attach(const eng::BuiltLayout& layout);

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
