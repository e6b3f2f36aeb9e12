// Test helper: components that write what happened to them into a shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng::test {

struct EventLog {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    bool contains(const std::string& e) const {
        for (auto& x : events) {
            if (x == e) return true;
        }
        return false;
    }
    int indexOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] == e) return static_cast<int>(i);
        }
        return -1;
    }
};

// Records every lifecycle callback as "<label>.<callback>".
class Probe : public Component {
public:
    Probe(EventLog* log, std::string label) : log_(log), label_(std::move(label)) {}
    void onCreated() override { log_->add(label_ + ".created"); }
    void onEnabled() override { log_->add(label_ + ".enabled"); }
    void onDisabled() override { log_->add(label_ + ".disabled"); }
    void onStarted() override { log_->add(label_ + ".started"); }
    void update() override { log_->add(label_ + ".update"); }
    void lateUpdate() override { log_->add(label_ + ".late"); }
    void physicsStep() override { log_->add(label_ + ".step"); }
    void onDestroyed() override { log_->add(label_ + ".destroyed"); }

private:
    EventLog* log_;
    std::string label_;
};

// Frames of exactly 1/60 s, as the headless runner plays them.
inline void runFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(1.0 / 60.0);
}

} // namespace eng::test
