// Test helper: a component that writes each trigger callback it gets into a shared log,
// and a shortcut for a ball with a circle collider.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/circle_collider.h"

namespace eng::test {

struct TriggerLog {
    std::vector<std::string> events; // "<object> begin|stay|end <other object>"
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

class TriggerRecorder : public Component {
public:
    explicit TriggerRecorder(TriggerLog* log) : log_(log) {}
    void onTriggerBegin(Collider& other) override { add("begin", other); }
    void onTriggerStay(Collider& other) override { add("stay", other); }
    void onTriggerEnd(Collider& other) override { add("end", other); }

private:
    void add(const char* what, Collider& other) {
        log_->events.push_back(object().name + " " + what + " " + other.attachedObject().name);
    }
    TriggerLog* log_;
};

inline Object* makeBall(Engine& engine, const std::string& name, Vec2 at, float radius, TriggerLog* log = nullptr) {
    Object* o = engine.createObject(name);
    o->localPosition = Vec3{at};
    o->addComponent<CircleCollider>()->radius = radius;
    if (log) o->addComponent<TriggerRecorder>(log);
    return o;
}

// A 0.02 s frame runs exactly one physics step.
inline void step(Engine& engine, int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.runFrame(0.02);
}

} // namespace eng::test
