/*
 * Looks up a layout's widgets by name for the binder and words the errors when a lookup fails.
 * Failures throw a LayoutError that starts with the layout's file, so a lookup that returns has
 * found what was asked for.
 */
#include "engine/ui/layout_binder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

namespace {

// "eng::Text" rather than "N3eng4TextE".
std::string readable(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free releases it. When it fails,
    // the mangled name is shown as it is.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

} // namespace

void LayoutBinder::fail(const std::string& message) const { throw LayoutError(layout_.file + ": " + message); }

const LayoutWidget& LayoutBinder::one(std::string_view name) const {
    const std::vector<const LayoutWidget*> found = layout_.find(name, scope_);
    if (found.empty()) fail("no widget is called " + quoted(name));
    if (found.size() > 1) {
        std::string paths;
        // The full paths show which parent would tell the widgets apart.
        for (const LayoutWidget* w : found) paths += (paths.empty() ? "" : ", ") + quoted(w->path);
        fail(std::to_string(found.size()) + " widgets are called " + quoted(name) + " (" + paths +
             "); name one by a widget above it, as 'parent/" + std::string(name) + "'");
    }
    // fail() does not return, so exactly one widget is left here.
    return *found.front();
}

std::vector<const LayoutWidget*> LayoutBinder::all(std::string_view name, size_t count) const {
    std::vector<const LayoutWidget*> found = layout_.find(name, scope_);
    if (found.empty()) fail("no widget is called " + quoted(name));
    // A count of 0 accepts any number of widgets but still not none.
    if (count != 0 && found.size() != count) {
        fail(std::to_string(count) + " widgets called " + quoted(name) + " are needed, and there are " +
             std::to_string(found.size()));
    }
    return found;
}

Object& LayoutBinder::object(std::string_view name) const { return *one(name).object.get(); }

void LayoutBinder::lacks(const LayoutWidget& widget, const char* mangledType) const {
    std::string has;
    // A widget whose object is gone is reported as having nothing.
    if (const Object* o = widget.object.get()) {
        for (const auto& c : o->components()) has += (has.empty() ? "" : ", ") + readable(c->type().name);
    }
    // Names the widget's own file when an include brought it in.
    const std::string from = widget.file == layout_.file ? "" : " (from " + widget.file + ")";
    throw LayoutError(layout_.file + ": widget " + quoted(widget.path) + from + " has no " + readable(mangledType) +
                      " (it has " + (has.empty() ? std::string("nothing") : has) + ")");
}

} // namespace eng
