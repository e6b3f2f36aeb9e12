// Value animations (tweens) of one engine: moves, scales, rotations, fades, fills,
// colour changes, counted numbers and any value behind a getter and setter. They
// advance after the per-frame updates, on scaled time unless told otherwise; one
// made during a frame starts counting on the next. An animation whose object (or
// component) is destroyed ends silently. Records are pooled: running animations
// allocate nothing per frame.
//
//   TweenSystem& tweens = TweenSystem::of(engine());
//   tweens.move(ball, {0.f, 3.f, 0.f}, 0.5).ease(Ease::BackOut).delay(0.1);
//   tweens.fade(*sprite, 0.f, 0.3).onComplete([this] { engine().destroy(&object()); });
//   tweens.countInt(label, 0, score, 1.0, [text](int v) { text->text = std::to_string(v); });
//   tweens.killAll(ball);        // stop every value animation on this object
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/anim/tween.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Engine;
class Object;

enum class Axis : uint8_t { X, Y, Z };

// Components with a tint (sprite renderers, interface images and texts).
template <class T>
concept TintedComponent = std::derived_from<T, Component> && requires(T& t) {
    { t.color } -> std::same_as<Color&>;
};
// Components with a group opacity.
template <class T>
concept AlphaComponent = std::derived_from<T, Component> && requires(T& t) {
    { t.alpha } -> std::same_as<float&>;
};
// Components with a fill amount (filled interface images).
template <class T>
concept FilledComponent = std::derived_from<T, Component> && requires(T& t) {
    { t.fillAmount } -> std::same_as<float&>;
};

class TweenSystem final : public EngineService {
public:
    // The engine's system, made on first use.
    static TweenSystem& of(Engine& engine) { return engine.service<TweenSystem>(); }

    explicit TweenSystem(Engine& engine);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem() override;
    // Tween handles hold the system by Ref, so they read as gone with the engine.
    LifeId lifeId() const { return life_; }

    // --- transform (rotations run through every degree between, no shortest path) ---
    Tween move(Object& object, Vec3 worldTo, double duration);
    Tween localMove(Object& object, Vec3 to, double duration);
    Tween moveAxis(Object& object, Axis axis, float worldTo, double duration);
    Tween localMoveAxis(Object& object, Axis axis, float to, double duration);
    Tween scale(Object& object, Vec3 to, double duration); // local scale
    Tween scale(Object& object, float to, double duration); // all three axes
    Tween rotate(Object& object, float worldDegrees, double duration);
    Tween localRotate(Object& object, float degrees, double duration);

    // --- fields of a component: they stop with it ---
    Tween field(Component& owner, float& value, float to, double duration);
    Tween field(Component& owner, Color& value, Color to, double duration);

    template <TintedComponent T>
    Tween fade(T& graphic, float alpha, double duration) { return field(graphic, graphic.color.a, alpha, duration); }
    template <AlphaComponent T>
    Tween fade(T& group, float alpha, double duration) { return field(group, group.alpha, alpha, duration); }
    template <TintedComponent T>
    Tween tint(T& graphic, Color to, double duration) { return field(graphic, graphic.color, to, duration); }
    template <FilledComponent T>
    Tween fill(T& image, float amount, double duration) { return field(image, image.fillAmount, amount, duration); }

    // --- anything else: `owner` is the object whose killAll stops it ---
    Tween value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, double duration);
    Tween value(Object& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, double duration);
    Tween value(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                double duration);

    // A number counted from `from` to `to`: `onValue` hears `from` at once, then the
    // value of every frame it runs.
    Tween count(Object& owner, double from, double to, double duration, std::function<void(double)> onValue);
    // Whole numbers (score count-ups): `onValue` hears `from` at once, then each new value once.
    Tween countInt(Object& owner, int64_t from, int64_t to, double duration, std::function<void(int64_t)> onValue);

    // Stops every value animation on `object` (not its children). `complete`: each
    // jumps to its end and calls its onComplete.
    void killAll(Object& object, bool complete = false);
    // Animations running or paused now.
    size_t activeCount() const { return activeCount_; }

private:
    friend class Tween;

    enum class Kind : uint8_t {
        Position, LocalPosition, PositionAxis, LocalPositionAxis, Scale, Rotation, LocalRotation,
        FloatField, ColorField, Custom, Count, CountInt,
    };
    struct Value {
        float v[4] = {};
    };
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        bool started = false;
        bool hasStart = false;
        bool paused = false;
        bool unscaled = false;
        bool hasGuard = false;
        bool marked = false; // picked by killAll
        Kind kind = Kind::Position;
        Axis axis = Axis::X;
        uint8_t dims = 1;
        LoopMode loopMode = LoopMode::Restart;
        Ease ease = kDefaultEase;
        int passes = 1;
        uint64_t bornFrame = 0;
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        Value start, end;
        double countFrom = 0.0, countTo = 0.0;
        int64_t lastInt = 0;
        bool hasLastInt = false;
        Ref<Object> owner;
        Ref<Component> guard;
        float* floatField = nullptr;
        Color* colorField = nullptr;
        std::function<Value()> get;
        std::function<void(const Value&)> set;
        std::function<void(double)> onCount;
        std::function<void(int64_t)> onCountInt;
        std::function<void()> onComplete;
    };
    struct Running {
        uint32_t index;
        uint32_t generation;
    };

    Tween make(Kind kind, Object& owner, Component* guard, uint8_t dims, const Value& end, double duration);
    Slot* live(uint32_t index, uint32_t generation);
    static Slot* find(const Tween& tween);
    bool targetAlive(const Slot& slot) const;
    Value read(const Slot& slot) const;
    void write(Slot& slot, const Value& value);
    void applyProgress(Slot& slot, float eased);
    void step(uint32_t index, double dt);
    void finish(uint32_t index);
    void release(uint32_t index);
    void advance();

    Engine* engine_ = nullptr;
    LifeId life_ = LifeTable::acquire();
    int hook_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Running> running_;
    size_t activeCount_ = 0;
};

} // namespace eng
