/*
 * Builds clips one key or event at a time and reads curve values back between keys. Each insertion
 * keeps its list in time order, and everything else leans on that order: sampling searches by
 * halves and treats the first and last keys as the curve's ends, and the duration looks only at
 * the last entry of each list.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace eng {

float ClipCurve::sample(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    // Beyond this check the time lies between two keys, so the search below finds a key that has
    // another before it.
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it leads.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& a = *(next - 1);
    const ClipKey& b = *next;
    // An Active curve holds whatever its keys' blend says, so a flag changes at a key and not
    // halfway to it.
    if (a.toNext == KeyBlend::Stepped || property == ClipProperty::Active) return a.value;
    float span = b.time - a.time;
    // Keys of 1 at 0 s and 1.2 at 0.3 s give 1 + 0.2 * 0.5 = 1.1 at 0.15 s.
    return span > 0.f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

AnimationClip& AnimationClip::key(std::string_view path, ClipProperty property, float time, float value,
                                  KeyBlend toNext) {
    auto curve = std::find_if(curves.begin(), curves.end(),
                              [&](const ClipCurve& c) { return c.path == path && c.property == property; });
    if (curve == curves.end()) {
        curves.push_back({std::string(path), property, {}});
        curve = curves.end() - 1;
    }
    // A key at a time already taken goes after the earlier one, so the pair makes a jump.
    auto at = std::upper_bound(curve->keys.begin(), curve->keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
    curve->keys.insert(at, {time, value, toNext});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string eventName) {
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(at, {time, std::move(eventName)});
    return *this;
}

float AnimationClip::duration() const {
    // A set length wins even when keys or events lie beyond it.
    if (length > 0.f) return length;
    float end = 0.f;
    for (const ClipCurve& c : curves) {
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    }
    if (!events.empty()) end = std::max(end, events.back().time);
    return end;
}

} // namespace eng
