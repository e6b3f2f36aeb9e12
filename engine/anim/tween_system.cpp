/*
 * Animates transforms, component fields, custom values and counted numbers from one pool of slots.
 * The making methods fill a slot through make and return a handle of index and generation; the
 * AfterUpdate hook then runs advance, which steps the animations that are due. A step turns
 * elapsed time into eased progress, and applyProgress writes the blend to the target or reports
 * the count. Endings go through release, which raises the generation so that older handles and
 * running entries stop matching. User callbacks run in the middle of this and may add slots, so a
 * slot reference must not be relied on after one.
 */
#include "engine/anim/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

TweenSystem::TweenSystem(Engine& engine) : engine_(&engine) {
    hook_ = engine.addHook(Phase::AfterUpdate, [this] { advance(); });
}

TweenSystem::~TweenSystem() {
    // The hook's lambda captures this, so it has to go before the members it uses do.
    engine_->removeHook(hook_);
    LifeTable::release(life_);
}

// --- making ---

Tween TweenSystem::make(Kind kind, Object& owner, Component* guard, uint8_t dims, const Value& end,
                        double duration) {
    uint32_t index;
    if (!free_.empty()) {
        // The slot released last is reused first; the pool grows only when no slot is free.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // Growing may move every slot, which is why handles and running entries hold an index
        // instead of a pointer.
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.kind = kind;
    s.dims = dims;
    s.end = end;
    s.duration = duration;
    s.owner = Ref<Object>(&owner);
    s.hasGuard = guard != nullptr;
    s.guard = Ref<Component>(guard);
    // advance skips the slot until the frame count has passed this: made in frame 10, first
    // stepped in frame 11. The makers can therefore set the axis, field pointer or functions after
    // make returns.
    s.bornFrame = engine_->time().frameCount;
    running_.push_back({index, s.generation});
    ++activeCount_;
    return Tween(this, index, s.generation);
}

Tween TweenSystem::move(Object& object, Vec3 worldTo, double duration) {
    return make(Kind::Position, object, nullptr, 3, {{worldTo.x, worldTo.y, worldTo.z}}, duration);
}

Tween TweenSystem::localMove(Object& object, Vec3 to, double duration) {
    return make(Kind::LocalPosition, object, nullptr, 3, {{to.x, to.y, to.z}}, duration);
}

Tween TweenSystem::moveAxis(Object& object, Axis axis, float worldTo, double duration) {
    Tween t = make(Kind::PositionAxis, object, nullptr, 1, {{worldTo}}, duration);
    slots_[t.index_].axis = axis;
    return t;
}

Tween TweenSystem::localMoveAxis(Object& object, Axis axis, float to, double duration) {
    Tween t = make(Kind::LocalPositionAxis, object, nullptr, 1, {{to}}, duration);
    slots_[t.index_].axis = axis;
    return t;
}

Tween TweenSystem::scale(Object& object, Vec3 to, double duration) {
    return make(Kind::Scale, object, nullptr, 3, {{to.x, to.y, to.z}}, duration);
}

Tween TweenSystem::scale(Object& object, float to, double duration) { return scale(object, {to, to, to}, duration); }

Tween TweenSystem::rotate(Object& object, float worldDegrees, double duration) {
    return make(Kind::Rotation, object, nullptr, 1, {{worldDegrees}}, duration);
}

Tween TweenSystem::localRotate(Object& object, float degrees, double duration) {
    return make(Kind::LocalRotation, object, nullptr, 1, {{degrees}}, duration);
}

Tween TweenSystem::field(Component& owner, float& value, float to, double duration) {
    // The component is passed as guard because the slot keeps a raw pointer into it. Once the
    // component is gone, targetAlive fails and the pointer is no longer followed, even if the
    // object lives on.
    Tween t = make(Kind::FloatField, owner.object(), &owner, 1, {{to}}, duration);
    slots_[t.index_].floatField = &value;
    return t;
}

Tween TweenSystem::field(Component& owner, Color& value, Color to, double duration) {
    Tween t = make(Kind::ColorField, owner.object(), &owner, 4, {{to.r, to.g, to.b, to.a}}, duration);
    slots_[t.index_].colorField = &value;
    return t;
}

Tween TweenSystem::value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                         double duration) {
    Tween t = make(Kind::Custom, owner, nullptr, 1, {{to}}, duration);
    Slot& s = slots_[t.index_];
    // Wraps the typed getter and setter so that all custom animations share the four-float Value;
    // a single float travels in v[0].
    s.get = [get = std::move(get)] { return Value{{get()}}; };
    s.set = [set = std::move(set)](const Value& v) { set(v.v[0]); };
    return t;
}

Tween TweenSystem::value(Object& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                         double duration) {
    Tween t = make(Kind::Custom, owner, nullptr, 3, {{to.x, to.y, to.z}}, duration);
    Slot& s = slots_[t.index_];
    s.get = [get = std::move(get)] {
        Vec3 v = get();
        return Value{{v.x, v.y, v.z}};
    };
    s.set = [set = std::move(set)](const Value& v) { set({v.v[0], v.v[1], v.v[2]}); };
    return t;
}

Tween TweenSystem::value(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                         double duration) {
    Tween t = make(Kind::Custom, owner, nullptr, 4, {{to.r, to.g, to.b, to.a}}, duration);
    Slot& s = slots_[t.index_];
    s.get = [get = std::move(get)] {
        Color c = get();
        return Value{{c.r, c.g, c.b, c.a}};
    };
    s.set = [set = std::move(set)](const Value& v) { set({v.v[0], v.v[1], v.v[2], v.v[3]}); };
    return t;
}

Tween TweenSystem::count(Object& owner, double from, double to, double duration,
                         std::function<void(double)> onValue) {
    Tween t = make(Kind::Count, owner, nullptr, 1, {}, duration);
    Slot& s = slots_[t.index_];
    s.countFrom = from;
    s.countTo = to;
    // Both ends are given, so step and finish must not replace the start by reading a target.
    s.hasStart = true;
    s.onCount = std::move(onValue);
    applyProgress(s, 0.f);
    return t;
}

Tween TweenSystem::countInt(Object& owner, int64_t from, int64_t to, double duration,
                            std::function<void(int64_t)> onValue) {
    Tween t = make(Kind::CountInt, owner, nullptr, 1, {}, duration);
    Slot& s = slots_[t.index_];
    // The count runs in double, which holds whole numbers exactly up to 2^53 in magnitude.
    s.countFrom = double(from);
    s.countTo = double(to);
    s.hasStart = true;
    s.onCountInt = std::move(onValue);
    applyProgress(s, 0.f);
    return t;
}

// --- reading and writing targets ---

TweenSystem::Slot* TweenSystem::live(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    // A slot index is reused, so the generation tells its tenants apart: a handle for slot 3,
    // generation 1 finds nothing once that slot has moved on to generation 2.
    return s.used && s.generation == generation ? &s : nullptr;
}

TweenSystem::Slot* TweenSystem::find(const Tween& tween) {
    TweenSystem* system = tween.system_.get();
    return system ? system->live(tween.index_, tween.generation_) : nullptr;
}

bool TweenSystem::targetAlive(const Slot& s) const {
    // Without a guard only the owner counts; hasGuard is needed to tell "no component given" from
    // "component destroyed", as both leave the Ref empty.
    return s.owner.get() != nullptr && (!s.hasGuard || s.guard.get() != nullptr);
}

TweenSystem::Value TweenSystem::read(const Slot& s) const {
    // Dereferences the owner unchecked: call this only after targetAlive has passed, as advance
    // and finish do.
    Object& o = *s.owner.get();
    auto axisOf = [&s](Vec3 v) { return s.axis == Axis::X ? v.x : (s.axis == Axis::Y ? v.y : v.z); };
    switch (s.kind) {
    case Kind::Position: {
        Vec3 p = o.position();
        return {{p.x, p.y, p.z}};
    }
    case Kind::LocalPosition: return {{o.localPosition.x, o.localPosition.y, o.localPosition.z}};
    case Kind::PositionAxis: return {{axisOf(o.position())}};
    case Kind::LocalPositionAxis: return {{axisOf(o.localPosition)}};
    case Kind::Scale: return {{o.localScale.x, o.localScale.y, o.localScale.z}};
    case Kind::Rotation: return {{o.rotation()}};
    case Kind::LocalRotation: return {{o.localRotation}};
    case Kind::FloatField: return {{*s.floatField}};
    case Kind::ColorField: return {{s.colorField->r, s.colorField->g, s.colorField->b, s.colorField->a}};
    case Kind::Custom: return s.get();
    case Kind::Count:
    // Counts have no target to read; their start comes from countFrom.
    case Kind::CountInt: return {};
    }
    return {};
}

void TweenSystem::write(Slot& s, const Value& v) {
    Object& o = *s.owner.get();
    auto setAxis = [&s](Vec3& p, float x) { (s.axis == Axis::X ? p.x : (s.axis == Axis::Y ? p.y : p.z)) = x; };
    switch (s.kind) {
    case Kind::Position: o.setPosition({v.v[0], v.v[1], v.v[2]}); break;
    case Kind::LocalPosition: o.localPosition = {v.v[0], v.v[1], v.v[2]}; break;
    case Kind::PositionAxis: {
        // The position is read afresh and only one axis replaced, so animations of X and Y on the
        // same object can run side by side.
        Vec3 p = o.position();
        setAxis(p, v.v[0]);
        o.setPosition(p);
        break;
    }
    case Kind::LocalPositionAxis: setAxis(o.localPosition, v.v[0]); break;
    case Kind::Scale: o.localScale = {v.v[0], v.v[1], v.v[2]}; break;
    case Kind::Rotation: o.setRotation(v.v[0]); break;
    case Kind::LocalRotation: o.localRotation = v.v[0]; break;
    case Kind::FloatField: *s.floatField = v.v[0]; break;
    case Kind::ColorField: *s.colorField = {v.v[0], v.v[1], v.v[2], v.v[3]}; break;
    case Kind::Custom: s.set(v); break;
    case Kind::Count:
    case Kind::CountInt: break;
    }
}

void TweenSystem::applyProgress(Slot& s, float eased) {
    if (s.kind == Kind::Count || s.kind == Kind::CountInt) {
        // Progress of 1 or more gives countTo exactly, so an ease that overshoots does not count
        // past the end.
        double value = eased >= 1.f ? s.countTo : s.countFrom + (s.countTo - s.countFrom) * double(eased);
        if (s.kind == Kind::Count) {
            s.onCount(value);
            return;
        }
        auto whole = static_cast<int64_t>(std::llround(value));
        // A whole number is reported only when it changes. Counting 0 to 10, progress 0.26 gives
        // 2.6 and reports 3; 0.31 gives 3.1, rounds to 3 again and stays quiet. hasLastInt lets a
        // first value of 0 through, although lastInt also starts at 0.
        if (s.hasLastInt && whole == s.lastInt) return;
        s.hasLastInt = true;
        // Stored before the call, because the callback may make animations and so move the slots.
        s.lastInt = whole;
        s.onCountInt(whole);
        return;
    }
    // The ends are exact, whatever the float rounding of the blend in between.
    if (eased == 0.f || eased == 1.f) {
        write(s, eased == 0.f ? s.start : s.end);
        return;
    }
    Value v;
    // Only the first dims numbers are blended. From 2 to 10 at 0.25 gives 4; progress outside 0 to
    // 1 is not clamped, so an ease may carry the value past either end.
    for (int i = 0; i < s.dims; ++i) v.v[i] = s.start.v[i] + (s.end.v[i] - s.start.v[i]) * eased;
    write(s, v);
}

// --- running ---

void TweenSystem::step(uint32_t index, double dt) {
    // Sums of 1/60 s frames fall a hair short of round durations; they must not cost a frame.
    constexpr double kEpsilon = 1e-9;
    Slot* s = &slots_[index];
    if (s->delay > 0.0) {
        s->delay -= dt;
        if (s->delay > kEpsilon) return;
        // Time left over from the delay goes to the animation: with 0.01 s to wait and a frame of
        // 0.016 s, it starts 0.006 s in. The max covers a remainder within kEpsilon, which would
        // otherwise make dt negative.
        dt = std::max(0.0, -s->delay);
        s->delay = 0.0;
    }
    if (!s->started) {
        s->started = true;
        // The start is read when the delay is over, not when the animation is made, so changes to
        // the target in the meantime are respected.
        if (!s->hasStart) s->start = read(*s);
    }
    s->elapsed += dt;
    // A duration of zero or less ends here, even when looping forever, which also keeps the
    // divisions below from dividing by zero. Negative passes mean endless; two passes of 0.5 s end
    // at 1.0 s.
    if (s->duration <= 0.0 || (s->passes >= 0 && s->elapsed + kEpsilon >= s->duration * s->passes)) {
        finish(index);
        return;
    }
    if (s->passes < 0 && s->elapsed >= 2.0 * s->duration) {
        // Wrapping by two passes keeps elapsed small without changing whether the pass is odd or
        // even. With a duration of 0.5, 1.3 becomes 0.3: pass 2 turns into pass 0, and progress
        // stays 0.6.
        s->elapsed = std::fmod(s->elapsed, 2.0 * s->duration); // keeps the yoyo's direction
    }
    double passes = std::floor(s->elapsed / s->duration);
    auto progress = static_cast<float>((s->elapsed - passes * s->duration) / s->duration);
    // Odd passes of a yoyo run backwards: 0.2 into pass 1 gives progress 0.8.
    if (s->loopMode == LoopMode::Yoyo && std::fmod(passes, 2.0) == 1.0) progress = 1.f - progress;
    applyProgress(*s, applyEase(s->ease, progress));
}

void TweenSystem::finish(uint32_t index) {
    Slot& s = slots_[index];
    // A dead target ends the animation without a last write and without onComplete.
    if (!targetAlive(s)) {
        release(index);
        return;
    }
    if (!s.started) {
        s.started = true;
        // killAll can finish an animation that has never stepped. Its start is still needed, since
        // a yoyo with an even number of passes writes it back.
        if (!s.hasStart) s.start = read(s);
    }
    // A yoyo that runs an even number of passes ends back where it began.
    bool backAtStart = s.loopMode == LoopMode::Yoyo && s.passes > 0 && s.passes % 2 == 0;
    applyProgress(s, backAtStart ? 0.f : 1.f);
    // Looked up by index again because applyProgress may have run a callback that moved the slots.
    // The function is taken out first, as release resets the slot, and runs last, when the
    // animation no longer counts as active and its slot can be reused.
    std::function<void()> done = std::move(slots_[index].onComplete);
    release(index);
    if (done) done();
}

void TweenSystem::release(uint32_t index) {
    Slot& s = slots_[index];
    // The generation must survive the reset; starting again from 1 would let old handles match a
    // new tenant. The reset itself drops the stored functions and what they captured.
    uint32_t generation = s.generation + 1;
    s = Slot{};
    s.generation = generation;
    // The entry in running_ stays behind; it no longer matches and is swept out at the end of
    // advance.
    free_.push_back(index);
    --activeCount_;
}

void TweenSystem::advance() {
    const Time& time = engine_->time();
    const uint64_t frame = time.frameCount;
    // Animations made by callbacks below are appended and wait for the next frame.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a callback during step may append to running_ and move its storage.
        Running r = running_[i];
        // Looked up for each entry, since an earlier callback in this same pass may have ended
        // this animation.
        Slot* s = live(r.index, r.generation);
        if (!s || s->paused || s->bornFrame >= frame) continue;
        if (!targetAlive(*s)) {
            release(r.index);
            continue;
        }
        step(r.index, s->unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    // Entries are removed only here, after the loop, so the indexes used above stay valid while
    // callbacks run.
    std::erase_if(running_, [this](const Running& r) { return live(r.index, r.generation) == nullptr; });
}

void TweenSystem::killAll(Object& object, bool complete) {
    // Mark first: callbacks of the ones completed may start new animations on the
    // same object, and those must live.
    for (Slot& s : slots_) s.marked = s.used && s.owner.get() == &object;
    // Indexes and a fresh size check are used because finish may grow slots_. Slots added or
    // reused by callbacks start with marked false and are passed over.
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used || !slots_[i].marked) continue;
        if (complete) finish(i);
        else release(i);
    }
}

} // namespace eng
