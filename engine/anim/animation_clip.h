// A named clip of keyed properties for ClipPlayer: curves on the animated object or
// its children (by path), each a run of keys that blend to the next or hold until it,
// and named events at times. Clips are plain data, built in code and shared by every
// player that shows them.
//
//   auto clip = std::make_shared<AnimationClip>("CoinViewAnimation", ClipWrap::Loop);
//   clip->key("", ClipProperty::ScaleX, 0.f, 1.f).key("", ClipProperty::ScaleX, 0.3f, 1.2f)
//       .key("glow", ClipProperty::Alpha, 0.f, 0.f).key("glow", ClipProperty::Alpha, 0.3f, 1.f)
//       .event(0.3f, "ding");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class ClipProperty : uint8_t {
    PositionX, PositionY, PositionZ, // local position
    ScaleX, ScaleY, ScaleZ,          // local scale
    Rotation,                        // local degrees
    Alpha,                           // of the object's canvas group, else its interface graphic, else its sprite
    Active,                          // the object's own active flag: on at 0.5 and above
};

// How a key reaches the next one.
enum class KeyBlend : uint8_t { Linear, Stepped };

struct ClipKey {
    float time = 0.f; // seconds from the clip's start
    float value = 0.f;
    KeyBlend toNext = KeyBlend::Linear;
};

struct ClipCurve {
    std::string path; // "" the animated object, else a child path "a/b"
    ClipProperty property = ClipProperty::PositionX;
    std::vector<ClipKey> keys; // by time

    // The value at `time`: the first key's before it, the last key's after it.
    float sample(float time) const;
};

struct ClipEvent {
    float time = 0.f;
    std::string name;
};

enum class ClipWrap : uint8_t { Once, Loop };

struct AnimationClip {
    std::string name;
    ClipWrap wrap = ClipWrap::Once;
    float length = 0.f; // seconds; 0 takes the last key or event
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events; // by time

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, ClipWrap clipWrap = ClipWrap::Once)
        : name(std::move(clipName)), wrap(clipWrap) {}

    // Adds a key in time order (to the curve of that path and property, made if new).
    AnimationClip& key(std::string_view path, ClipProperty property, float time, float value,
                       KeyBlend toNext = KeyBlend::Linear);
    AnimationClip& event(float time, std::string eventName);
    float duration() const;
};

} // namespace eng
