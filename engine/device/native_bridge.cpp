/*
 * Passes calls out to a native backend and brings its messages back to components. post() only
 * queues a message; the FrameBegin hook later finds the named object and offers the message to its
 * receivers. The mutex is held just for access to the queue, not while receivers run.
 */
#include "engine/device/native_bridge.h"

#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

NativeBridge::NativeBridge(Engine& engine) : engine_(engine) {
    hook_ = engine_.addHook(Phase::FrameBegin, [this] {
        // The backend goes first, so messages it posts here are delivered in the same frame.
        if (backend_) backend_->frameBegin(engine_.time().unscaledDeltaTime);
        deliver();
    });
}

NativeBridge::~NativeBridge() { engine_.removeHook(hook_); }

void NativeBridge::setBackend(std::unique_ptr<NativeBackend> backend) {
    // The previous backend is destroyed before the new one is attached. Null leaves none, and
    // calls then throw NativeCallError.
    backend_ = std::move(backend);
    if (backend_) backend_->attach(*this);
}

void NativeBridge::callStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
    if (!backend_) throw NativeCallError("no native SDK for " + className + "." + method);
    backend_->callStatic(className, method, args);
}

bool NativeBridge::callStaticBool(const std::string& className, const std::string& method, const NativeArgs& args) {
    if (!backend_) throw NativeCallError("no native SDK for " + className + "." + method);
    return backend_->callStaticBool(className, method, args);
}

void NativeBridge::post(NativeMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

void NativeBridge::deliver() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        // The swap empties queue_ in one step, so the lock is released before any receiver runs
        // and calls post(), which takes the same mutex.
        delivering_.swap(queue_);
    }
    // A receiver may post again (or the backend from inside a handler): that waits for the next frame.
    for (const NativeMessage& message : delivering_) {
        // Stays false when the object is missing, has no active receiver, or all of them decline;
        // each case ends in the warning.
        bool taken = false;
        if (Object* target = engine_.find(message.objectName)) {
            std::vector<Component*> components;
            target->getComponents<Component>(components);
            for (Component* component : components) {
                auto* receiver = dynamic_cast<NativeMessageReceiver*>(component);
                if (!receiver || !component->isActiveAndEnabled()) continue;
                // There is no early exit: further receivers on the object get the message even
                // after one has taken it.
                if (receiver->receiveNativeMessage(message.method, message.text)) taken = true;
            }
        }
        if (!taken) {
            ++undelivered_;
            engine_.log().warning("native message " + message.method + " for \"" + message.objectName +
                                  "\" found no receiver");
        }
    }
    delivering_.clear();
}

std::string describeNativeArg(const NativeArg& arg) {
    struct Describe {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char text[32];
            // %g keeps six significant digits: 0.5 gives "0.5", 1234567 gives "1.23457e+06".
            std::snprintf(text, sizeof text, "%g", double(f));
            return text;
        }
    };
    return std::visit(Describe{}, arg);
}

} // namespace eng
