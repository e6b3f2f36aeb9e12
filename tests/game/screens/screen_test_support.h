// Test helpers for screens: the game's layout builder reading some files from memory
// (the rest, the kit among them, from the shipped assets), a probe screen that counts
// its refreshes, and an engine with a 750 x 1334 screen and fresh statics.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/ui/layout_file.h"
#include "game/data/game_bean.h"
#include "game/screens/game_layouts.h"
#include "game/screens/screen.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"

namespace game::test {

class MemoryLayouts {
public:
    std::map<std::string, std::string> files;

    MemoryLayouts() {
        GameLayouts::builder().setFileLoader([this](std::string_view name) {
            auto found = files.find(std::string(name));
            return found == files.end() ? eng::LayoutFile::load(name) : eng::LayoutFile::parse(found->second, name);
        });
    }
    ~MemoryLayouts() {
        GameLayouts::builder().setFileLoader([](std::string_view name) { return eng::LayoutFile::load(name); });
    }
    MemoryLayouts(const MemoryLayouts&) = delete;
    MemoryLayouts& operator=(const MemoryLayouts&) = delete;
};

struct ProbeScreen : Screen {
    eng::Ref<eng::Object> p_probe;
    int refreshes = 0, textRefreshes = 0, backKeys = 0;

    void bind(const eng::LayoutBinder& b) override {
        b.bind("p_probe", p_probe);
        b.click("b_close", this, &ProbeScreen::click_close);
    }
    void refresh() override { ++refreshes; }
    void refreshText() override { ++textRefreshes; }
    void backKey() override {
        ++backKeys;
        close();
    }
    void click_close() { close(); }
};

// A window of its own canvas: a dimmed backdrop, a card that pops in, a close button.
inline constexpr const char* kProbeWindow = R"({"name": "Probe", "kind": "canvas", "order": 20, "children": [
    {"name": "p_probe", "kind": "image", "color": "dim", "anchor": "stretch", "children": [
        {"name": "Card", "kind": "panel", "look": "parchment", "size": [500, 400], "popIn": true,
         "children": [{"include": "kit/close_button"}]}]}]})";

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        eng::RenderRegistry::of(engine).setScreenSize({750.f, 1334.f});
        engine.reportError = [this](const std::string& e) { errors.push_back(e); };
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60.0);
    }

    eng::Engine engine;
    MemoryLayouts layouts;
    std::vector<std::string> errors;
};

} // namespace game::test
