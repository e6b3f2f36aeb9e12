/*
 * Finds a built layout's widgets by name or partial path. BuiltLayout::find() goes through the
 * widget list once and keeps a widget when pathMatches() accepts its path and, if a scope is
 * given, within() reaches that scope by climbing its parents. The pointers returned point into the
 * widgets vector, so they are good only until it is changed or destroyed.
 */
#include "engine/ui/built_layout.h"

#include "engine/core/object.h"

namespace eng {

namespace {

// The last part of a '/'-separated path, and whether the other parts of `query` appear in
// order among the ancestors written in `path`.
bool pathMatches(std::string_view path, std::string_view query) {
    const size_t cut = query.rfind('/');
    const std::string_view name = cut == std::string_view::npos ? query : query.substr(cut + 1);
    const size_t own = path.rfind('/');
    const std::string_view last = own == std::string_view::npos ? path : path.substr(own + 1);
    if (last != name) return false;
    if (cut == std::string_view::npos) return true;
    std::string_view ancestors = own == std::string_view::npos ? std::string_view{} : path.substr(0, own);
    std::string_view wanted = query.substr(0, cut);
    // Each wanted part uses up ancestors as far as its first match, so levels may be skipped:
    // "HUD/Row/t" against "HUD/Bar/Row/t" takes HUD, passes over Bar and takes Row.
    while (!wanted.empty()) {
        const size_t w = wanted.find('/');
        const std::string_view part = wanted.substr(0, w);
        bool found = false;
        while (!ancestors.empty() && !found) {
            const size_t a = ancestors.find('/');
            found = ancestors.substr(0, a) == part;
            ancestors = a == std::string_view::npos ? std::string_view{} : ancestors.substr(a + 1);
        }
        if (!found) return false;
        wanted = w == std::string_view::npos ? std::string_view{} : wanted.substr(w + 1);
    }
    return true;
}

// The scope object itself counts; a null object is within nothing.
bool within(const Object* object, const Object* scope) {
    for (const Object* o = object; o; o = o->parent()) {
        if (o == scope) return true;
    }
    return false;
}

} // namespace

std::vector<const LayoutWidget*> BuiltLayout::find(std::string_view name, const Object* scope) const {
    std::vector<const LayoutWidget*> found;
    for (const LayoutWidget& w : widgets) {
        if (!pathMatches(w.path, name)) continue;
        if (scope && !within(w.object.get(), scope)) continue;
        found.push_back(&w);
    }
    return found;
}

} // namespace eng
