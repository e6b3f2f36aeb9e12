// How a text looks: size, colours, outline, alignment, line breaks and wrapping.
// Shared by world texts and the interface.
#pragma once

#include "engine/core/color.h"

namespace eng {

enum class TextAlign : uint8_t { Left, Centre, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.f;            // the font's pixel size (em); lines are about 1.2 of it apart
    Color color = kWhite;         // its alpha fades the whole text, outline included
    Color outlineColor = kBlack;
    float outlineWidth = 0.f;     // pixels around each glyph; 0 draws none
    bool bold = false;
    TextAlign align = TextAlign::Centre;                 // of the lines, and of the block in a box
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle; // of the block in a box
    float wrapWidth = 0.f;        // pixels; 0: lines break only at '\n'
    float lineSpacing = 1.f;      // multiple of the font's line height
    // Drawn pixels per layout pixel. Lines break where they break at size / layoutScale
    // (the interface's reference size), and the block is that layout scaled as a whole,
    // so a text keeps its lines and its share of its box on every screen.
    float layoutScale = 1.f;
};

} // namespace eng
