// Test helper: an engine with the desktop SDK installed on a temporary data folder and
// fake receivers named as the game's, which write down every message they take.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/device/clock.h"
#include "engine/device/native_bridge.h"
#include "sdk/desktop_sdk.h"
#include "tests/common/temp_folder.h"

namespace sdk::test {

// A message without text and one with an empty text are different things, and the defaulted
// comparison keeps them apart.
struct Message {
    std::string method;
    std::optional<std::string> text;
    bool operator==(const Message&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print messages in failed comparisons.
inline void PrintTo(const Message& m, std::ostream* os) {
    *os << m.method << "(" << (m.text ? "\"" + *m.text + "\"" : "none") << ")";
}

class Inbox : public eng::Component, public eng::NativeMessageReceiver {
public:
    std::vector<Message> got;
    // Messages are kept in order of arrival. The name is copied because a string_view does not own
    // its characters, and returning true tells the SDK the message was taken, which is what
    // removes a purchase from the pending list.
    bool receiveNativeMessage(std::string_view method, const std::optional<std::string>& text) override {
        got.push_back({std::string(method), text});
        return true;
    }
    int count(std::string_view method) const {
        int n = 0;
        for (const Message& m : got) n += m.method == method ? 1 : 0;
        return n;
    }
};

inline const std::string kClass = "vorn.common.VornPlatform";

// The order of the fields matters: folder and clock come before engine, so they are destroyed
// after it. vorn, cloud and sdk own nothing, and sdk is null until the first install.
class SdkTest : public ::testing::Test {
protected:
    eng::test::TempFolder folder;
    eng::ManualClock clock;
    eng::Engine engine;
    Inbox* vorn = nullptr;
    Inbox* cloud = nullptr;
    DesktopSdk* sdk = nullptr;

    SdkTest() {
        engine.setClock(&clock);
        engine.log().setConsole(nullptr);
        vorn = engine.createObject("VornPlatform")->addComponent<Inbox>();
        cloud = engine.createObject("GooglePlaySaveControl")->addComponent<Inbox>();
    }
    // The engine was given a bare pointer to the clock, so it is taken back before the fields are
    // destroyed.
    ~SdkTest() override { engine.setClock(nullptr); }

    DesktopSdkOptions options(SdkFaults faults = {}) const {
        DesktopSdkOptions o;
        o.dataFolder = folder.path();
        // Tests count frames against this number: nothing after 9, the answer after 10.
        o.answerDelayFrames = 10;
        o.faults = faults;
        return o;
    }
    // A new SDK as the bridge's backend (the one before it goes).
    DesktopSdk& install(DesktopSdkOptions o) {
        // The new SDK is built while the old one is still the backend. The bare pointer is taken
        // before the move, which leaves owned null, and pointers or references into the old SDK
        // are invalid after setBackend.
        auto owned = std::make_unique<DesktopSdk>(engine, std::move(o));
        sdk = owned.get();
        bridge().setBackend(std::move(owned));
        return *sdk;
    }
    DesktopSdk& install(SdkFaults faults = {}) { return install(options(faults)); }

    eng::NativeBridge& bridge() { return eng::NativeBridge::of(engine); }
    void call(const std::string& method, const eng::NativeArgs& args = {}) { bridge().callStatic(kClass, method, args); }
    bool ask(const std::string& method, const eng::NativeArgs& args = {}) {
        return bridge().callStaticBool(kClass, method, args);
    }
    void frames(int n) {
        // Sixty frames make one second, which the overlay tests use to turn seconds into frames.
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60.0);
    }
    // The lines of the journal that are of `direction` and `method`.
    std::vector<nlohmann::ordered_json> journalled(std::string_view direction, std::string_view method) const {
        // Returns copies, so the lines stay usable after another install.
        std::vector<nlohmann::ordered_json> found;
        for (const auto& line : sdk->journal().lines()) {
            if (line["direction"] == direction && line.value("method", "") == method) found.push_back(line);
        }
        return found;
    }
};

} // namespace sdk::test
