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
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "sdk/desktop_sdk.h"
#include "sdk/overlay_widgets.h"

namespace sdk {

namespace {

using eng::NativeArgs;
using eng::Vec2;

struct DemoCall {
    const char* caption;
    const char* method;
    NativeArgs args;
    bool query = false;
};

const std::vector<DemoCall>& demoCalls() {
    static const std::vector<DemoCall> calls = {
        {"Video: free", "ShowVideo", {std::string("free"), true}},
        {"Interstitial", "ShowInterstitial", {std::string("GameWin"), false}},
        {"Buy gold", "PurchaseItem", {std::string("iap_golds_1")}},
        {"Rate", "ShowRate", {}},
        {"Contact", "ContactUs", {}},
        {"Has video: gift", "HasVideo", {std::string("gift")}, true},
        {"Check pay", "checkPay", {}},
        {"Cloud save", "cloudSave", {std::string("{\"demo\":true}")}},
        {"Cloud load", "cloudLoad", {}},
        {"Analytics", "FirebaseTrackLevelEvent", {std::string("EnterGamelevel_N"), std::string("3")}},
    };
    return calls;
}

// One journal line as a short text: a call with its arguments, an answer with its text.
std::string describe(const nlohmann::ordered_json& line) {
    auto quoted = [](const nlohmann::ordered_json& value) {
        return value.is_null() ? std::string() : value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const std::string direction = line.value("direction", "");
    std::string text;
    if (direction == "call") {
        std::string args;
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
    if (text.size() > kWidth) text = text.substr(0, kWidth - 3) + "...";
    return text;
}

class SdkDemo final : public eng::Component {
public:
    int pressAtStart = -1; // index into demoCalls(), or none
    eng::Ref<eng::Text> journal;
    eng::Ref<eng::Text> status;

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
        if (count == shownLines_) return;
        shownLines_ = count;
        constexpr size_t kShown = 12;
        std::string text;
        const auto& lines = s->journal().lines();
        for (size_t i = count > kShown ? count - kShown : 0; i < count; ++i) text += describe(lines[i]) + "\n";
        if (eng::Text* t = journal.get()) t->text = text;
    }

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
            if (demo.query) bridge.callStaticBool(s->options().className, demo.method, demo.args);
            else bridge.callStatic(s->options().className, demo.method, demo.args);
        } catch (const eng::NativeCallError&) {
        }
    }

    void visitRefs(eng::RefRemap& remap) override {
        remap(journal);
        remap(status);
    }

private:
    DesktopSdk* sdk() const { return dynamic_cast<DesktopSdk*>(eng::NativeBridge::of(engine()).backend()); }

    size_t shownLines_ = size_t(-1);
};

void build(eng::Scene&, int number) {
    eng::Engine& engine = eng::Engine::current();
    eng::Canvas* canvas = eng::Canvas::create(engine, "Desktop SDK Canvas", 0);
    eng::Object& root = canvas->object();
    eng::Panel* sky = root.addComponent<eng::Panel>();
    sky->color = eng::Color::rgb(0x23385e);
    sky->radius = 0.f;
    sky->rimWidth = 0.f;

    SdkDemo* demo = root.addComponent<SdkDemo>();
    demo->pressAtStart = number - 1;

    eng::Text* title = placeLabel(root, "Title", {0.5f, 1.f}, {0.f, -60.f}, {670.f, 80.f}, "Desktop SDK", 60.f, eng::kWhite, true);
    title->outlineWidth = 3.f;
    title->outlineColor = eng::Color::rgb(0x0b1226);
    demo->status = placeLabel(root, "Status", {0.5f, 1.f}, {0.f, -150.f}, {670.f, 40.f}, "", 26.f, kMist);

    const auto& calls = demoCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const float x = i % 2 == 0 ? -170.f : 170.f;
        const float y = -220.f - 110.f * float(i / 2); // top edges
        eng::Button* button = placeButton(root, calls[i].caption, {0.5f, 1.f}, {x, y}, {320.f, 90.f},
                                          i % 2 == 0 ? eng::Panel::primaryButton() : eng::Panel::secondaryButton(),
                                          calls[i].caption);
        button->onClick.subscribe(demo, [demo, i] { demo->press(i); });
    }

    eng::RectLayout* board = placeBox(root, "Journal", {0.5f, 0.f}, {0.f, 40.f}, {690.f, 500.f});
    board->object().addComponent<eng::Panel>(eng::Panel::glass())->raycastTarget = false;
    eng::RectLayout* lines = eng::RectLayout::create(board->object(), "Lines");
    lines->stretch(24.f, 20.f, 24.f, 20.f);
    eng::Text* text = lines->object().addComponent<eng::Text>("", 22.f, eng::kWhite);
    text->align = eng::TextAlign::Left;
    text->verticalAlign = eng::TextVerticalAlign::Top;
    text->wrap = false;
    text->raycastTarget = false;
    demo->journal = text;
}

} // namespace

void registerSdkDemoScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(kSdkDemoScene, build);
    scenes.registerNumbered(std::string(kSdkDemoScene) + " ", build);
}

} // namespace sdk
