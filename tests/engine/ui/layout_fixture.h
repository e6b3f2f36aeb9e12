// Test helper: a canvas scene with a layout builder that reads layout files from memory
// (name -> JSON text), so a test writes its files next to what it checks.
#pragma once

#include <map>
#include <string>

#include "engine/ui/built_layout.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/layout_file.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {

struct LayoutScene : UiScene {
    std::map<std::string, std::string> files;
    LayoutBuilder builder;

    LayoutScene() {
        builder.setFileLoader([this](std::string_view name) {
            auto found = files.find(std::string(name));
            if (found == files.end()) throw LayoutError(LayoutFile::pathOf(name) + ": cannot be read: no such file");
            return LayoutFile::parse(found->second, name);
        });
    }

    // Builds `text` as the file "screen" below the canvas.
    BuiltLayout build(const std::string& text) {
        files["screen"] = text;
        return builder.build("screen", &root());
    }
    // The message of the LayoutError building `text` throws, or "" when it builds.
    std::string errorOf(const std::string& text) {
        try {
            build(text);
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "";
    }
    RectLayout& rectOf(const std::string& name) { return *engine.find(name)->getComponent<RectLayout>(); }
};

} // namespace eng::test
