#include "sdk/store_sheet.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/panel.h"
#include "sdk/overlay_widgets.h"

namespace sdk {

StoreSheet* StoreSheet::create(eng::Object& parent) {
    eng::RectLayout* root = eng::RectLayout::create(parent, "Store");
    root->stretch();
    StoreSheet* sheet = root->object().addComponent<StoreSheet>();

    // The dimmed game stays visible but takes no touches while the store decides.
    eng::Panel* dim = root->object().addComponent<eng::Panel>();
    dim->color = eng::Color::rgb(0x000000, 0.6f);
    dim->radius = 0.f;
    dim->rimWidth = 0.f;
    dim->shadowColor = eng::kClear;

    eng::RectLayout* card = eng::RectLayout::create(root->object(), "Sheet");
    card->place({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {690.f, 640.f});
    card->object().addComponent<eng::Panel>(eng::Panel::parchment())->raycastTarget = false;
    eng::Object& c = card->object();
    placeLabel(c, "Store", {0.5f, 1.f}, {0.f, -40.f}, {620.f, 48.f}, "Desktop Store", 32.f, kInk.withAlpha(0.75f), true);
    sheet->title_ = placeLabel(c, "Title", {0.5f, 1.f}, {0.f, -110.f}, {620.f, 70.f}, "", 52.f, kInk, true);
    sheet->id_ = placeLabel(c, "Id", {0.5f, 1.f}, {0.f, -185.f}, {620.f, 40.f}, "", 26.f, kInk.withAlpha(0.7f));
    sheet->price_ = placeLabel(c, "Price", {0.5f, 1.f}, {0.f, -245.f}, {620.f, 100.f}, "", 72.f,
                               eng::Color::rgb(0x2e7d32), true);
    sheet->cancel_ = placeButton(c, "Cancel", {0.5f, 0.f}, {-160.f, 110.f}, {280.f, 100.f},
                                 eng::Panel::secondaryButton(), "Cancel");
    sheet->buy_ = placeButton(c, "Buy", {0.5f, 0.f}, {160.f, 110.f}, {280.f, 100.f}, eng::Panel::primaryButton(), "Buy");
    placeLabel(c, "Note", {0.5f, 0.f}, {0.f, 40.f}, {620.f, 36.f}, "Nothing is charged on the desktop", 22.f,
               kInk.withAlpha(0.6f));

    root->object().setActive(false);
    return sheet;
}

void StoreSheet::show(const StoreProduct& product) {
    if (eng::Text* t = title_.get()) t->text = std::string(product.title);
    if (eng::Text* t = id_.get()) t->text = std::string(product.id);
    if (eng::Text* t = price_.get()) t->text = std::string(product.price);
    object().setActive(true);
}

void StoreSheet::hide() { object().setActive(false); }

} // namespace sdk
