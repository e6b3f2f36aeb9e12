// Small builders for the desktop SDK's overlay screens: placed boxes, labels that let
// touches through, and buttons in the art direction's looks (reference units, 750 x 1334).
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace sdk {

inline constexpr eng::Color kInk = eng::Color::rgb(0x4a2c12);
inline constexpr eng::Color kGold = eng::Color::rgb(0xf2c14e);
inline constexpr eng::Color kMist = eng::Color::rgb(0xc9d6ee);

// A child placed with its pivot at `anchor` of the parent (0..1 each way), `offset` from there.
eng::RectLayout* placeBox(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                          eng::Vec2 size);
// A centred text that takes no touches.
eng::Text* placeLabel(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                      eng::Vec2 size, const std::string& text, float fontSize, eng::Color color, bool bold = false);
// A panel button with a white caption (none for a close button).
eng::Button* placeButton(eng::Object& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                         eng::Vec2 size, const eng::PanelLook& look, const std::string& caption);

} // namespace sdk
