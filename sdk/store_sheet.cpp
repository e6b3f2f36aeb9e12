/*
 * Fills the store sheet's labels from a product and switches its widget on and off. attach() adds
 * the component to the "p_store" widget and binds the labels and buttons, so it must run before
 * show() has anything to fill.
 */
#include "sdk/store_sheet.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/layout_binder.h"

namespace sdk {

StoreSheet* StoreSheet::attach(const eng::BuiltLayout& layout) {
    eng::Object& root = eng::LayoutBinder(layout).object("p_store");
    StoreSheet* sheet = root.addComponent<StoreSheet>();
    eng::LayoutBinder binder(layout, &root);
    binder.bind("t_title", sheet->title_);
    binder.bind("t_id", sheet->id_);
    binder.bind("t_price", sheet->price_);
    binder.bind("b_buy", sheet->buy_);
    binder.bind("b_cancel", sheet->cancel_);
    return sheet;
}

void StoreSheet::show(const StoreProduct& product) {
    // The product's views are copied into strings, and the widget is switched on last, with its
    // labels already filled.
    if (eng::Text* t = title_.get()) t->text = std::string(product.title);
    if (eng::Text* t = id_.get()) t->text = std::string(product.id);
    if (eng::Text* t = price_.get()) t->text = std::string(product.price);
    object().setActive(true);
}

void StoreSheet::hide() { object().setActive(false); }

} // namespace sdk
