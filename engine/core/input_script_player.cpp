/*
 * Plays a parsed script through a cursor, next_, that moves forward one step at a time. queueDue
 * applies steps until it meets one that is not due yet, so a later step waits behind it even if
 * its own moment has passed. Relative steps count from the frame and time at which the step before
 * them was applied. A step that cannot be carried out throws an InputScriptError naming the
 * script's source and line.
 */
#include "engine/core/input_script_player.h"

#include <exception>
#include <utility>

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-9; // 1/60 s frames must reach "at 0.5" on frame 30
}

InputScriptPlayer::InputScriptPlayer(InputScript script, WorldToScreen worldToScreen)
    : script_(std::move(script)), worldToScreen_(std::move(worldToScreen)) {}

bool InputScriptPlayer::due(const InputScriptStep& step, uint64_t frame, double time) const {
    switch (step.when) {
    case InputScriptStep::When::AtSeconds:
        return time + kTimeEpsilon >= step.amount;
    case InputScriptStep::When::AtFrame:
        return double(frame) >= step.amount;
    case InputScriptStep::When::AfterSeconds:
        return time + kTimeEpsilon >= lastTime_ + step.amount;
    case InputScriptStep::When::AfterFrames:
        // A step of 2 frames after one applied on frame 10 is due from frame 12; a step of 0
        // frames is due in the same call.
        return double(frame) >= double(lastFrame_) + step.amount;
    }
    return false;
}

void InputScriptPlayer::fail(const InputScriptStep& step, const std::string& message) const {
    throw InputScriptError(script_.source + ":" + std::to_string(step.line) + ": " + message);
}

void InputScriptPlayer::queueDue(Input& input, uint64_t frame, double time) {
    while (!finished() && due(script_.steps[next_], frame, time)) {
        const InputScriptStep& step = script_.steps[next_];
        // The point is remembered, so a step without one, such as an Up after a Move, acts where
        // the finger last was.
        if (step.hasPoint) fingerAt_ = step.space == PointSpace::World ? worldToScreen_(step.point) : step.point;
        switch (step.kind) {
        case InputScriptStep::Kind::Down:
            input.queueTouchDown(0, fingerAt_);
            break;
        case InputScriptStep::Kind::Move:
            input.queueTouchMove(0, fingerAt_);
            break;
        case InputScriptStep::Kind::Hover:
            input.queuePointerHover(fingerAt_);
            break;
        case InputScriptStep::Kind::Up:
            input.queueTouchUp(0, fingerAt_);
            break;
        case InputScriptStep::Kind::Key:
            input.queueKey(step.key);
            break;
        case InputScriptStep::Kind::Click: {
            // With no locator set, a click fails just as it does when no element is found.
            std::optional<Vec2> at = locateElement_ ? locateElement_(step.target) : std::nullopt;
            if (!at) fail(step, "click " + shownScriptText(step.target) + ": no active, interactable interface element of that name can be touched now");
            fingerAt_ = *at;
            input.queueTouchDown(0, fingerAt_);
            break;
        }
        case InputScriptStep::Kind::Native:
            if (!injectNative_) fail(step, "sdk " + shownScriptText(step.target) + ": this run has no native SDK to answer");
            try {
                injectNative_(step.target, step.hasText ? std::optional<std::string>(step.text) : std::nullopt);
            } catch (const InputScriptError&) {
                // A script error goes on as it is, without a second source and line prefix.
                throw;
            } catch (const std::exception& e) {
                fail(step, "sdk " + shownScriptText(step.target) + ": " + e.what());
            }
            break;
        case InputScriptStep::Kind::Wait:
            break;
        }
        // Reached after the step has succeeded: when one throws, the cursor and the base for
        // relative steps stay where they were.
        lastFrame_ = frame;
        lastTime_ = time;
        ++next_;
    }
}

} // namespace eng
