// Test helpers for the native services bridge: an SDK that records every call, answers
// HasVideo as told, fails the methods it is told to fail and can answer each video with
// any number of "watched" messages; and the set-up of a test's engine with it: the
// start-up keeper present (unattached, so none of its start-up runs), the SDK switched
// on, the bridge's receiver objects made and the log's lines collected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/native_bridge.h"
#include "engine/ui/text.h"
#include "game/data/language_mananger.h"
#include "game/platform/google_play_save_control.h"
#include "game/platform/platform_names.h"
#include "game/platform/platform_objects.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"

namespace game::test {

struct SdkCall {
    std::string className;
    std::string method;
    eng::NativeArgs args;
    bool operator==(const SdkCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SdkCall& call) {
    out << call.className << "." << call.method << "(";
    for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << eng::describeNativeArg(call.args[i]);
    return out << ")";
}

inline SdkCall vornCall(std::string method, eng::NativeArgs args = {}) {
    return {std::string(kVornJavaClass), std::move(method), std::move(args)};
}

class RecordingBackend final : public eng::NativeBackend {
public:
    std::vector<SdkCall> calls;
    bool videoReady = true;         // HasVideo's answer
    int finishesPerVideo = 0;       // "watched" messages posted for each ShowVideo
    std::set<std::string> failing;  // methods that throw NativeCallError

    void attach(eng::NativeBridge& bridge) override { bridge_ = &bridge; }
    void callStatic(const std::string& className, const std::string& method, const eng::NativeArgs& args) override {
        record(className, method, args);
        if (method == "ShowVideo") {
            for (int i = 0; i < finishesPerVideo; ++i)
                bridge_->post({std::string(kVornPlatformObjectName), "onFinishWatchVideo", std::string("free")});
        }
    }
    bool callStaticBool(const std::string& className, const std::string& method, const eng::NativeArgs& args) override {
        record(className, method, args);
        return videoReady;
    }
    std::vector<std::string> methods() const {
        std::vector<std::string> names;
        for (const SdkCall& call : calls) names.push_back(call.method);
        return names;
    }

private:
    void record(const std::string& className, const std::string& method, const eng::NativeArgs& args) {
        calls.push_back({className, method, args});
        if (failing.count(method)) throw eng::NativeCallError("the SDK refused " + method);
    }
    eng::NativeBridge* bridge_ = nullptr;
};

// The bridge of one test on the test's engine (its statics start fresh, as every test's do).
class SdkSetup {
public:
    explicit SdkSetup(eng::Engine& engine) : engine_(engine) {
        FrameworkInit::instance = &keeper_;
        engine_.log().setConsole(nullptr);
        listener_ = engine_.log().addListener([this](eng::LogLevel, std::string_view message, std::string_view) {
            logLines.emplace_back(message);
        });
        auto backend = std::make_unique<RecordingBackend>();
        sdk = backend.get();
        bridge().setBackend(std::move(backend));
        createPlatformObjects(engine_);
    }
    ~SdkSetup() { engine_.log().removeListener(listener_); }
    SdkSetup(const SdkSetup&) = delete;
    SdkSetup& operator=(const SdkSetup&) = delete;

    // The SDK's answer, delivered as between two frames.
    void answer(std::string_view object, const std::string& method, std::optional<std::string> text = std::nullopt) {
        bridge().post({std::string(object), method, std::move(text)});
        bridge().deliver();
    }
    void answerVorn(const std::string& method, std::optional<std::string> text = std::nullopt) {
        answer(kVornPlatformObjectName, method, std::move(text));
    }
    eng::NativeBridge& bridge() { return eng::NativeBridge::of(engine_); }
    bool loggedContaining(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    RecordingBackend* sdk = nullptr;
    std::vector<std::string> logLines;

private:
    eng::Engine& engine_;
    FrameworkInit keeper_;
    int listener_ = 0;
};

// The pop-up service with its notice template, and what its notices say.
class NoticeBoard {
public:
    explicit NoticeBoard(eng::Engine& engine) : engine_(engine) {
        eng::Object* canvas = engine.createObject("Tips");
        eng::Object* tips = engine.createObject("i_tips", canvas);
        engine.createObject("text", tips)->addComponent<eng::Text>("", 30.f, eng::kWhite);
        tips->setActive(false);
        canvas->addComponent<TipsControl>()->i_tips = tips;
    }
    ~NoticeBoard() { TipsControl::instance = nullptr; }
    NoticeBoard(const NoticeBoard&) = delete;
    NoticeBoard& operator=(const NoticeBoard&) = delete;

    // The texts of the notices on screen now (the hidden template is not one of them).
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (eng::Object* o : engine_.find("Tips")->children()) {
            if (o->activeSelf()) texts.push_back(o->children().front()->getComponent<eng::Text>()->text);
        }
        return texts;
    }
    static std::string textOf(std::string_view key) { return LanguageMananger::getText(key); }

private:
    eng::Engine& engine_;
};

// A test with its own engine and bridge.
class BridgeTest : public testing::Test {
protected:
    eng::Engine engine_;
    SdkSetup sdk_{engine_};
    RecordingBackend& backend() { return *sdk_.sdk; }
};

} // namespace game::test
