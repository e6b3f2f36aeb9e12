/*
 * Plays one clip at a time. Starting a clip ties its curves to their target objects, and each
 * update then moves the playhead, writes the sampled pose and fires the events it passed, so a
 * listener finds the frame's pose already in place. A listener may start or stop a clip from
 * inside an event; both change the serial number, which tells the interrupted update to leave the
 * new state alone. Bindings point into the playing clip's curves, so that clip has to be held for
 * as long as they exist.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {

namespace {

// Frame times summed in double fall a hair short of key times written as floats
// (12 frames of 1/60 s against 0.2f); much less than a frame.
constexpr double kTimeEpsilon = 1e-5;

// The alpha an Alpha curve drives: a group's opacity before a single graphic's tint.
float* findAlpha(Object& object, Ref<Component>& owner) {
    if (auto* group = object.getComponent<CanvasGroup>()) {
        owner = Ref<Component>(group);
        return &group->alpha;
    }
    if (auto* graphic = object.getComponent<Graphic>()) {
        owner = Ref<Component>(graphic);
        return &graphic->color.a;
    }
    if (auto* sprite = object.getComponent<SpriteRenderer>()) {
        owner = Ref<Component>(sprite);
        return &sprite->color.a;
    }
    return nullptr;
}

} // namespace

// A copy shares the clips but starts idle. The bindings stay behind because they refer to the
// source's own objects.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other), playOnEnable(other.playOnEnable), unscaledTime(other.unscaledTime), clips_(other.clips_) {}

void ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip) {
    auto same = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == clip->name; });
    // A clip replaced while it plays runs on in its old form until the next play(), since playing_
    // holds its own share.
    if (same != clips_.end()) *same = std::move(clip);
    else clips_.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::clip(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    auto found = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == name; });
    if (found == clips_.end()) {
        engine().error("object \"" + object().name + "\" has no animation clip \"" + std::string(name) + "\"");
        return false;
    }
    playing_ = *found;
    time_ = 0.0;
    // Events at time 0 are not fired here; this flag leaves them to the next update.
    fresh_ = true;
    ++serial_;
    bind();
    apply(0.f);
    return true;
}

void ClipPlayer::stop() {
    playing_.reset();
    bindings_.clear();
    ++serial_;
}

void ClipPlayer::onEnabled() {
    if (!playOnEnable.empty()) play(playOnEnable);
}

void ClipPlayer::bind() {
    bindings_.clear();
    for (const ClipCurve& curve : playing_->curves) {
        Object* target = curve.path.empty() ? &object() : object().findChild(curve.path);
        if (!target) {
            engine().error("animation clip \"" + playing_->name + "\" on \"" + object().name + "\": no child \"" +
                           curve.path + "\"");
            // Only this curve is dropped; the rest of the clip still plays.
            continue;
        }
        Binding b;
        b.curve = &curve;
        b.target = Ref<Object>(target);
        if (curve.property == ClipProperty::Alpha) {
            b.alpha = findAlpha(*target, b.alphaOwner);
            if (!b.alpha) {
                engine().error("animation clip \"" + playing_->name + "\" fades \"" + target->name +
                               "\", which has nothing with an alpha");
                continue;
            }
        }
        bindings_.push_back(b);
    }
}

void ClipPlayer::apply(float time) {
    for (const Binding& b : bindings_) {
        Object* o = b.target.get();
        if (!o) continue;
        float v = b.curve->sample(time);
        switch (b.curve->property) {
        case ClipProperty::PositionX: o->localPosition.x = v; break;
        case ClipProperty::PositionY: o->localPosition.y = v; break;
        case ClipProperty::PositionZ: o->localPosition.z = v; break;
        case ClipProperty::ScaleX: o->localScale.x = v; break;
        case ClipProperty::ScaleY: o->localScale.y = v; break;
        case ClipProperty::ScaleZ: o->localScale.z = v; break;
        case ClipProperty::Rotation: o->localRotation = v; break;
        case ClipProperty::Alpha:
            // The raw pointer lasts no longer than the component it points into, so the owner is
            // checked before every write.
            if (b.alphaOwner) *b.alpha = v;
            break;
        case ClipProperty::Active: {
            bool on = v >= 0.5f;
            if (o->activeSelf() != on) o->setActive(on);
            break;
        }
        }
    }
}

bool ClipPlayer::fire(double from, double to, bool fromIncluded) {
    const uint32_t serial = serial_;
    // The clip stays alive here even if a listener replaces it.
    std::shared_ptr<const AnimationClip> clip = playing_;
    for (const ClipEvent& e : clip->events) {
        if (e.time > to + kTimeEpsilon) break;
        // The tolerance is the same at both ends of the range, so an event fires once. With one at
        // 0.2, a frame ending at 0.199999 fires it, and the next frame, starting there, skips it.
        if (fromIncluded ? e.time < from - kTimeEpsilon : e.time <= from + kTimeEpsilon) continue;
        if (onEvent) onEvent(e);
        // The listener called play() or stop(), so the remaining events of the old clip are
        // dropped.
        if (serial_ != serial) return false;
    }
    return true;
}

void ClipPlayer::update() {
    if (!playing_) return;
    const Time& t = engine().time();
    const double length = playing_->duration();
    double from = time_;
    time_ += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    // A looping clip of zero length would never leave the loop below; it takes the play-once path
    // instead and stops after one pose.
    if (playing_->wrap == ClipWrap::Loop && length > 0.0) {
        // A long frame may finish several passes, each firing its events: with a length of 0.5, a
        // step of 1.2 from the start ends two passes and leaves 0.2.
        while (time_ + kTimeEpsilon >= length) {
            apply(float(length));
            // The playhead may now belong to another clip, so nothing more is written.
            if (!fire(from, length, fresh_)) return;
            // The tolerance can end a pass slightly early, which would leave a time just below
            // zero.
            time_ = std::max(0.0, time_ - length);
            from = 0.0;
            fresh_ = true; // the next pass starts before its first event
        }
        apply(float(time_));
        bool wasFresh = fresh_;
        // Cleared before firing: a listener that calls play() sets the flag again, and clearing it
        // afterwards would lose the new clip's events at 0.
        fresh_ = false;
        fire(from, time_, wasFresh);
        return;
    }
    if (time_ + kTimeEpsilon >= length) {
        time_ = length;
        apply(float(length));
        // Stops only if no listener did so or started another clip, which this would otherwise cut
        // off.
        if (fire(from, length, fresh_)) stop();
        return;
    }
    apply(float(time_));
    bool wasFresh = fresh_;
    fresh_ = false;
    fire(from, time_, wasFresh);
}

} // namespace eng
