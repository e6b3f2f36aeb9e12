// Every layout file shipped in assets/ui builds with the game's builder, every window
// binds with its component, and every other file is a shared kit widget or a part that
// a window includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/layout_file.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/game_layouts.h"
#include "game/screens/layout_catalogue.h"
#include "game/shell/framework_init.h"
#include "sdk/sdk_demo_scene.h"
#include "sdk/sdk_overlay.h"

namespace game {
namespace {

// "level_hud", "kit/close_button", ...: every file under assets/ui but the theme.
std::vector<std::string> shippedLayouts() {
    // The folder comes from the global asset root, so the tests read the same files that the
    // builder loads by name.
    const std::filesystem::path folder = eng::AssetRoot::global().folder() / "ui";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // Names are relative to the ui folder, without extension and with forward slashes on each
        // platform: ui/kit/close_button.json gives "kit/close_button", the form in which bindings
        // and includes name a layout.
        std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        if (name != "theme") names.push_back(std::move(name));
    }
    // The directory iterator promises no order, so sorting keeps the order of builds and failures
    // the same from machine to machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Walks the JSON depth first and follows each include into its own file, so a part that is
// included only by another part is found as well.
void collectIncludes(const nlohmann::json& widget, std::set<std::string>& found) {
    if (widget.is_object()) {
        if (widget.contains("include") && widget["include"].is_string()) {
            const std::string name = widget["include"].get<std::string>();
            // insert() reports true only for a new name. Each included file is therefore followed
            // once, and two layouts that include each other cannot recurse forever.
            if (found.insert(name).second) collectIncludes(eng::LayoutFile::load(name).root, found);
        }
        // An object with an include is still walked through its other members, which may hold
        // further widgets.
        for (const auto& [key, value] : widget.items()) collectIncludes(value, found);
    } else if (widget.is_array()) {
        for (const auto& value : widget) collectIncludes(value, found);
    }
}

// The desktop SDK's windows: its code stands apart from the game's, so they are listed here.
void bindSdkOverlay(eng::Engine& engine, const eng::BuiltLayout& built) {
    // A binding is handed a built layout, but create() takes only the engine. The handed tree is
    // destroyed first so that it does not stay in the engine beside what create() makes.
    engine.destroy(built.root.get());
    sdk::SdkOverlay::create(engine);
}
void bindSdkDemo(eng::Engine& engine, const eng::BuiltLayout& built) {
    engine.destroy(built.root.get());
    // The scene is loaded by name, so it has to be registered before loadNow().
    sdk::registerSdkDemoScene(engine.scenes());
    engine.scenes().loadNow(sdk::kSdkDemoScene, eng::LoadMode::Additive);
}
constexpr LayoutBinding kSdkWindows[] = {{"sdk/overlay", bindSdkOverlay}, {"sdk/demo", bindSdkDemo}};

std::vector<LayoutBinding> allWindows() {
    std::vector<LayoutBinding> windows(layoutCatalogue().begin(), layoutCatalogue().end());
    windows.insert(windows.end(), std::begin(kSdkWindows), std::end(kSdkWindows));
    return windows;
}

class ShippedLayoutsTest : public ::testing::Test {
protected:
    ShippedLayoutsTest() {
        eng::RenderRegistry::of(engine).setScreenSize({750.f, 1334.f});
        // Faults arrive in two ways: layout errors are thrown and caught in the loops, while
        // errors the engine merely reports gather here and are checked at the end of a test.
        engine.reportError = [this](const std::string& e) { errors.push_back(e); };
    }

    eng::Engine engine;
    std::vector<std::string> errors;
};

TEST_F(ShippedLayoutsTest, EveryFileBuilds) {
    const std::vector<std::string> names = shippedLayouts();
    // With a wrong asset folder or no files the loop below would pass without having checked
    // anything.
    ASSERT_FALSE(names.empty());
    eng::Canvas* canvas = eng::Canvas::create(engine, "Test Canvas");
    for (const std::string& name : names) {
        try {
            const eng::LayoutFile file = eng::LayoutFile::load(name);
            // A canvas is built as a root of its own; other layouts need the test canvas as
            // parent. is_object() comes first because value() throws on JSON that is not an
            // object.
            const bool isCanvas = file.root.is_object() && file.root.value("kind", "") == "canvas";
            GameLayouts::builder().build(file, isCanvas ? nullptr : &canvas->object());
        } catch (const eng::LayoutError& e) {
            // A non-fatal failure lets the loop go on, so one run names each broken file.
            ADD_FAILURE() << e.what();
        }
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedLayoutsTest, EveryWindowBindsWithItsComponent) {
    for (const LayoutBinding& window : allWindows()) {
        SCOPED_TRACE(std::string(window.layout));
        try {
            window.bind(engine, GameLayouts::build(window.layout, nullptr));
        } catch (const eng::LayoutError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedLayoutsTest, EveryOtherFileIsAKitWidgetOrAPartOfAWindow) {
    std::set<std::string> covered;
    for (const LayoutBinding& window : allWindows()) {
        // The window itself goes in before its includes, since it is covered by being bound.
        covered.insert(std::string(window.layout));
        collectIncludes(eng::LayoutFile::load(window.layout).root, covered);
    }
    for (const std::string& name : shippedLayouts()) {
        if (name.rfind("kit/", 0) == 0) continue;
        EXPECT_TRUE(covered.count(name)) << "ui/" << name << ".json is not bound by any screen: add its window and "
                                         << "binding to game/screens/layout_catalogue.cpp, or include it in one";
    }
}

} // namespace
} // namespace game
