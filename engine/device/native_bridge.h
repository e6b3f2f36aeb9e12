// The native services bridge: static calls into the phone's SDK by class and method
// name with boxed arguments, and the SDK's answers as messages (method name and at most
// one text) to the components of a named scene object, delivered between frames.
//
//   auto& bridge = NativeBridge::of(engine);
//   bridge.callStatic("vorn.common.VornPlatform", "ShowVideo", {NativeArg("free"), NativeArg(true)});
//   bool ready = bridge.callStaticBool("vorn.common.VornPlatform", "HasVideo", {NativeArg("free")});
//   // later, from the SDK: bridge.post({"VornPlatform", "onFinishWatchVideo", ""});
//
// A backend is one implementation of the SDK (the desktop stand-in in sdk/, a JNI one on
// Android). Messages may be posted from any thread; they are delivered on the main thread
// at the start of the next frame, in the order posted, to every enabled component of the
// active object of that name that implements NativeMessageReceiver.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

// A boxed argument: Java String, Boolean, Integer or Float on Android.
using NativeArg = std::variant<std::string, bool, int, float>;
using NativeArgs = std::vector<NativeArg>;

// A call the SDK could not carry out (no backend, no such method, the SDK threw).
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NativeMessage {
    std::string objectName; // the receiving scene object
    std::string method;     // e.g. "onFinishWatchVideo"
    std::optional<std::string> text; // the one text argument, when there is one
};

// A component that takes the SDK's messages. Return false for a method it does not know.
class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    virtual bool receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) = 0;
};

class NativeBridge;

// One implementation of the native SDK. Calls come on the main thread; a backend
// answers by posting messages to the bridge (at once or later). Throw NativeCallError
// (or anything) for a call that fails.
class NativeBackend {
public:
    virtual ~NativeBackend() = default;
    virtual void attach(NativeBridge& /*bridge*/) {}
    virtual void callStatic(const std::string& className, const std::string& method, const NativeArgs& args) = 0;
    virtual bool callStaticBool(const std::string& className, const std::string& method, const NativeArgs& args) = 0;
    // Once a frame, before the messages are delivered (timers of a simulated SDK).
    virtual void frameBegin(double /*unscaledDeltaSeconds*/) {}
};

class NativeBridge final : public EngineService {
public:
    explicit NativeBridge(Engine& engine);
    ~NativeBridge() override;
    static NativeBridge& of(Engine& engine) { return engine.service<NativeBridge>(); }

    // Null removes it: every call then fails with NativeCallError.
    void setBackend(std::unique_ptr<NativeBackend> backend);
    NativeBackend* backend() const { return backend_.get(); }

    void callStatic(const std::string& className, const std::string& method, const NativeArgs& args = {});
    bool callStaticBool(const std::string& className, const std::string& method, const NativeArgs& args = {});

    // Thread-safe; delivered at the start of the next frame.
    void post(NativeMessage message);
    // Delivers what is queued now (the frame does this itself; tests may call it).
    void deliver();
    // Messages that found no receiver are logged and dropped; this counts them.
    int undelivered() const { return undelivered_; }

private:
    Engine& engine_;
    std::unique_ptr<NativeBackend> backend_;
    std::mutex mutex_;
    std::vector<NativeMessage> queue_;
    std::vector<NativeMessage> delivering_;
    int hook_ = 0;
    int undelivered_ = 0;
};

// The text of a boxed argument, for journals and logs: "free", true, 3, 1.5.
std::string describeNativeArg(const NativeArg& arg);

} // namespace eng
