// Easing curves for value animations: each maps progress 0..1 to eased progress,
// starting at 0 and ending at 1 (back and elastic overshoot on the way).
//
//   float eased = applyEase(Ease::QuadOut, t);
#pragma once

#include <array>

namespace eng {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    SineIn, SineOut, SineInOut,
    ExpoOut,
    BackOut,
    ElasticOut,
    BounceOut,
};

// What a value animation uses when none is given.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

inline constexpr std::array kAllEases{
    Ease::Linear,   Ease::QuadIn,   Ease::QuadOut,    Ease::QuadInOut, Ease::CubicIn,  Ease::CubicOut,
    Ease::CubicInOut, Ease::QuartIn, Ease::QuartOut,  Ease::QuartInOut, Ease::SineIn,  Ease::SineOut,
    Ease::SineInOut, Ease::ExpoOut, Ease::BackOut,    Ease::ElasticOut, Ease::BounceOut,
};

// `t` is clamped to 0..1.
float applyEase(Ease ease, float t);

} // namespace eng
