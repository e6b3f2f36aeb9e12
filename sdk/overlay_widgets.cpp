/*
 * Each widget starts as a child object with a RectLayout made by placeBox, and placeLabel and
 * placeButton then add their own components to that same object. The pointer returned is the
 * component the caller goes on to use, and its object() leads back to the rest.
 */
#include "sdk/overlay_widgets.h"

#include "engine/core/object.h"

namespace sdk {

eng::RectLayout* placeBox(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                          eng::Vec2 size) {
    eng::RectLayout* box = eng::RectLayout::create(parent, name);
    box->placeAt(anchor, offset, size);
    return box;
}

eng::Text* placeLabel(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                      eng::Vec2 size, const std::string& text, float fontSize, eng::Color color, bool bold) {
    eng::Text* label = placeBox(parent, name, anchor, offset, size)->object().addComponent<eng::Text>(text, fontSize, color);
    label->bold = bold;
    // placeButton lays its caption over the whole button at the same size, so the text has to let
    // touches through for the button beneath to get them.
    label->raycastTarget = false;
    return label;
}

eng::Button* placeButton(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                         eng::Vec2 size, const eng::PanelLook& look, const std::string& caption) {
    eng::RectLayout* box = placeBox(parent, name, anchor, offset, size);
    box->object().addComponent<eng::Panel>(look);
    eng::Button* button = box->object().addComponent<eng::Button>();
    if (!caption.empty()) {
        eng::Text* text = placeLabel(box->object(), "Caption", {0.5f, 0.5f}, {0.f, 0.f}, size, caption, 36.f,
                                     eng::kWhite, true);
        text->outlineWidth = 2.f;
        text->outlineColor = eng::Color::rgb(0x1d2a16, 0.6f);
    }
    return button;
}

} // namespace sdk
