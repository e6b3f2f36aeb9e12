// Small vector and 2D transform types shared by the whole engine.
// World units; angles in degrees where the name says so.
#pragma once

#include <cmath>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison without tolerance: values that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    Vec2 normalized() const {
        float len = length();
        // A vector too short to have a usable direction gives zero instead of a division by almost
        // nothing, so callers can get a result of length 0.
        return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
    }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
inline constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise from a with y up: (1,0) and (0,1) give 1, swapped they
// give -1.
inline constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// t is not clamped: 1.5 goes half the distance beyond b.
inline constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// Counter-clockwise with y up: (1,0) turned by 90 gives about (0,1).
inline Vec2 rotateDegrees(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes as a Vec3 with z 0.
    constexpr Vec3(Vec2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back unchanged.
inline constexpr float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Column-major 2x3 affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    // The defaults are the identity. (a,b) is where the x axis lands and (c,d) where the y axis
    // lands.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    // Scales first, then rotates, then translates. With t (10,0), 90 degrees and s (2,1), the
    // point (1,0) becomes (2,0), then (0,2), then (10,2).
    static Affine2 fromTRS(Vec2 t, float degrees, Vec2 s) {
        if (degrees == 0.f) return {s.x, 0.f, 0.f, s.y, t.x, t.y}; // most objects never turn
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and offsets; scale still changes the length.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The result applies o first and this map second, so a parent's map stands on the left of its
    // child's.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,
                a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 inverse() const {
        float det = a * d - b * c;
        // A map flattened to a line or point, such as one with a zero scale, has no inverse. The
        // factor 0 then makes the result send every point to (0,0) instead of producing
        // infinities.
        float inv = std::fabs(det) > 1e-20f ? 1.f / det : 0.f;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.f, 0.f};
        // The translation is undone after the linear part is inverted: scale 2 with tx 10 gives
        // r.a 0.5 and r.tx -5, so 10 maps back to 0. Both lines need the finished r.a to r.d.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

} // namespace eng
