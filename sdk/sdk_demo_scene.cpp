/*
 * Builds a scene whose buttons make SDK calls through the native bridge and whose text shows what
 * the SDK's journal recorded. build loads the layout, adds one SdkDemo component to its root and
 * binds the widgets to it. A click reaches press, which sends the matching entry of demoCalls
 * through the bridge; the outcome is not handled there but comes back through the journal, which
 * update reads and describe turns into short lines. The position in demoCalls links the parts, as
 * both the click handlers and the numbered scenes use it.
 */
#include "sdk/sdk_demo_scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/device/native_bridge.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/layout_file.h"
#include "engine/ui/text.h"
#include "sdk/desktop_sdk.h"

namespace sdk {

namespace {

using eng::NativeArgs;

struct DemoCall {
    const char* button; // its widget in ui/sdk/demo.json
    const char* method;
    NativeArgs args;
    // Picks the call form: true goes through callStaticBool, false through callStatic. It has to
    // agree with the method's returnsBool, or resolveCall rejects the call.
    bool query = false;
};

// The order matters: scene number N presses entry N - 1, so "Desktop SDK 3" presses b_buy.
// Inserting an entry shifts the numbers of those after it.
const std::vector<DemoCall>& demoCalls() {
    static const std::vector<DemoCall> calls = {
        {"b_video", "ShowVideo", {std::string("free"), true}},
        {"b_interstitial", "ShowInterstitial", {std::string("GameWin"), false}},
        {"b_buy", "PurchaseItem", {std::string("iap_golds_1")}},
        {"b_rate", "ShowRate", {}},
        {"b_contact", "ContactUs", {}},
        {"b_hasVideo", "HasVideo", {std::string("gift")}, true},
        {"b_checkPay", "checkPay", {}},
        {"b_cloudSave", "cloudSave", {std::string("{\"demo\":true}")}},
        {"b_cloudLoad", "cloudLoad", {}},
        {"b_analytics", "FirebaseTrackLevelEvent", {std::string("EnterGamelevel_N"), std::string("3")}},
    };
    return calls;
}

// One journal line as a short text: a call with its arguments, an answer with its text.
std::string describe(const nlohmann::ordered_json& line) {
    // dump keeps the quotes around strings, so the text "3" and the number 3 look different; null
    // becomes an empty text.
    auto quoted = [](const nlohmann::ordered_json& value) {
        return value.is_null() ? std::string() : value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const std::string direction = line.value("direction", "");
    std::string text;
    if (direction == "call") {
        std::string args;
        // The line is const, so [] needs the key to be there: a call line must carry "args", and
        // an answer line "text".
        for (const auto& arg : line["args"]) args += (args.empty() ? "" : ", ") + quoted(arg);
        text = line.value("method", "") + "(" + args + ")";
        if (line.contains("result")) text += " = " + quoted(line["result"]);
        if (line.contains("error")) text += " failed";
    } else if (direction == "answer") {
        text = "-> " + line.value("method", "") + "(" + quoted(line["text"]) + ")";
        if (line.contains("delivered")) text += ", no receiver";
    } else {
        text = "* " + line.value("event", "");
    }
    constexpr size_t kWidth = 52;
    // The limit counts bytes and includes the dots: a line of 60 is cut to its first 49 plus
    // "...", which makes 52.
    if (text.size() > kWidth) text = text.substr(0, kWidth - 3) + "...";
    return text;
}

class SdkDemo final : public eng::Component {
public:
    int pressAtStart = -1; // index into demoCalls(), or none
    eng::Ref<eng::Text> journal;
    eng::Ref<eng::Text> status;

    // The start press is checked against the list, so with ten entries the scene number 11 presses
    // nothing.
    void onStarted() override {
        if (DesktopSdk* s = sdk()) {
            const auto faults = s->options().faults.names();
            std::string modes;
            for (const std::string& m : faults) modes += (modes.empty() ? "" : ", ") + m;
            if (eng::Text* t = status.get()) t->text = "Fault modes: " + (modes.empty() ? std::string("none") : modes);
        }
        if (pressAtStart >= 0 && pressAtStart < int(demoCalls().size())) press(size_t(pressAtStart));
    }

    void update() override {
        const DesktopSdk* s = sdk();
        const size_t count = s ? s->journal().lines().size() : 0;
        // The text is rebuilt only when the number of journal lines has changed, not on each
        // update.
        if (count == shownLines_) return;
        shownLines_ = count;
        constexpr size_t kShown = 12;
        std::string text;
        const auto& lines = s->journal().lines();
        // Shows the last 12 lines: with 20 in the journal, i runs from 8 to 19. The comparison
        // comes first because the sizes are unsigned and 5 - 12 would wrap to a huge start index.
        for (size_t i = count > kShown ? count - kShown : 0; i < count; ++i) text += describe(lines[i]) + "\n";
        if (eng::Text* t = journal.get()) t->text = text;
    }

    // Does not check index itself: onStarted tests the range before calling, and the click
    // handlers get their indices from a loop over the same list.
    void press(size_t index) {
        const DemoCall& demo = demoCalls()[index];
        DesktopSdk* s = sdk();
        if (!s) {
            if (eng::Text* t = status.get()) t->text = "No desktop SDK is installed";
            return;
        }
        eng::NativeBridge& bridge = eng::NativeBridge::of(engine());
        // A failing call (a fault mode) is in the journal; the demo goes on like the game.
        try {
            // The returned bool is dropped; the screen shows a result only if the journal line
            // holds one.
            if (demo.query) bridge.callStaticBool(s->options().className, demo.method, demo.args);
            else bridge.callStatic(s->options().className, demo.method, demo.args);
        } catch (const eng::NativeCallError&) {
        }
    }

    // Passes on each Ref this component holds; a new Ref member belongs here too.
    void visitRefs(eng::RefRemap& remap) override {
        remap(journal);
        remap(status);
    }

private:
    // Asks the bridge anew at each use and gives null when its backend is not a DesktopSdk, so
    // callers test the result.
    DesktopSdk* sdk() const { return dynamic_cast<DesktopSdk*>(eng::NativeBridge::of(engine()).backend()); }

    size_t shownLines_ = size_t(-1);
};

void build(eng::Scene&, int number) {
    eng::LayoutBuilder builder;
    builder.setTheme(eng::LayoutFile::load("theme"));
    const eng::BuiltLayout built = builder.build("sdk/demo", nullptr);
    SdkDemo* demo = built.root->addComponent<SdkDemo>();
    // Scene numbers count from 1 and indices from 0; a number of 0 becomes -1, which presses
    // nothing.
    demo->pressAtStart = number - 1;
    const eng::LayoutBinder binder(built);
    binder.bind("t_status", demo->status);
    binder.bind("t_journal", demo->journal);
    const auto& calls = demoCalls();
    // i is captured by value, so each button keeps its own index after the loop has moved on.
    for (size_t i = 0; i < calls.size(); ++i) binder.click(calls[i].button, demo, [demo, i] { demo->press(i); });
}

} // namespace

void registerSdkDemoScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(kSdkDemoScene, build);
    // The space is part of the prefix, so that the number follows it as in "Desktop SDK 1".
    scenes.registerNumbered(std::string(kSdkDemoScene) + " ", build);
}

} // namespace sdk
