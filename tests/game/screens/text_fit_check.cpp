/*
 * Judges the last drawn frame by setting what the null backend recorded for each text against the
 * layout rectangles of texts and controls. textFitFaults() gathers the active texts and controls
 * under the roots, then puts each text drawn on the screen through three checks: its bounds
 * against its own rectangle, its bounds against controls drawn over it, and its line breaks at the
 * canvas scale against those at scale 1. The small helpers answer questions about the object tree
 * and the draw order. A frame has to be drawn first, since a text without a recorded item is
 * passed over silently.
 */
#include "tests/game/screens/text_fit_check.h"

#include <sstream>

#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/text_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace game::test {

namespace {

constexpr float kPixel = 1.f; // rounding of the drawn bounds

std::string sizeOf(const eng::Rect& r) {
    std::ostringstream out;
    out.precision(4);
    out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
    return out.str();
}

std::string pathOf(const eng::Object& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name : o.name;
}

// The walk starts at the object itself, so an object counts as below itself. A text on the very
// object that holds a control is thus that control's own.
bool isBelow(const eng::Object& o, const eng::Object& ancestor) {
    for (const eng::Object* p = &o; p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Finds the nearest canvas upwards, the object included. Null means there is none, and callers
// then treat the control as no catcher or the scale as 1.
eng::Canvas* canvasOf(eng::Object& o) {
    for (eng::Object* p = &o; p; p = p->parent()) {
        if (auto* canvas = p->getComponent<eng::Canvas>()) return canvas;
    }
    return nullptr;
}

bool contains(const eng::Rect& outer, const eng::Rect& inner) {
    return outer.x <= inner.x + kPixel && outer.y <= inner.y + kPixel && outer.xMax() >= inner.xMax() - kPixel &&
           outer.yMax() >= inner.yMax() - kPixel;
}

// A tap-anywhere catcher lies under everything on its screen by design.
bool coversItsScreen(eng::Control& control, const eng::Rect& rect) {
    eng::Canvas* canvas = canvasOf(control.object());
    return canvas && contains(rect, canvas->layout().screenRect());
}

// Where in the frame the control is first drawn, itself or a part of it; -1 when nothing.
int firstDrawn(const eng::NullBackend& backend, const eng::Object& o) {
    if (!o.activeInHierarchy()) return -1;
    int first = -1;
    if (const auto* graphic = o.getComponent<eng::Graphic>()) first = backend.indexOf(graphic);
    for (const eng::Object* child : o.children()) {
        const int index = firstDrawn(backend, *child);
        // Keeps the smallest index of the branch: a background drawn at 12 with an icon at 9 gives
        // 9. Children that drew nothing return -1 and must be skipped, or they would win as the
        // smallest.
        if (index >= 0 && (first < 0 || index < first)) first = index;
    }
    return first;
}

// One member of the pile covering a text of another is the pile's look.
bool sameStack(const eng::Object& text, const eng::Object& control, const std::vector<eng::Object*>& stack) {
    // Text and control may lie under different members or the same one. With an empty stack both
    // flags stay false, so nothing is excused.
    bool textIn = false, controlIn = false;
    for (const eng::Object* member : stack) {
        textIn = textIn || isBelow(text, *member);
        controlIn = controlIn || isBelow(control, *member);
    }
    return textIn && controlIn;
}

void collect(eng::Object& o, std::vector<eng::Text*>& texts, std::vector<eng::Control*>& controls) {
    // An inactive object ends the walk for its whole branch, so neither its texts nor its controls
    // are judged.
    if (!o.activeInHierarchy()) return;
    if (auto* text = o.getComponent<eng::Text>(); text && !text->text.empty()) texts.push_back(text);
    if (auto* control = o.getComponent<eng::Control>()) controls.push_back(control);
    for (eng::Object* child : o.children()) collect(*child, texts, controls);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const FitScreen& s) {
    return out << languageName(s.language) << " on " << s.window.x << "x" << s.window.y;
}

std::vector<FitScreen> everyFitScreen() {
    std::vector<FitScreen> screens;
    for (Language language : kAllLanguages) {
        // The first two windows share the 9:16 shape and differ only in scale; 1080 x 2340 is
        // taller in proportion, so it also tests a changed shape.
        for (eng::Vec2 window : {eng::Vec2{540, 960}, eng::Vec2{918, 1632}, eng::Vec2{1080, 2340}}) {
            screens.push_back({language, window});
        }
    }
    return screens;
}

std::vector<std::string> textFitFaults(const eng::NullBackend& backend, eng::TextPainter& painter,
                                       const std::vector<eng::Object*>& roots,
                                       const std::vector<eng::Object*>& stack) {
    std::vector<std::string> found;
    std::vector<eng::Text*> texts;
    std::vector<eng::Control*> controls;
    for (eng::Object* root : roots) collect(*root, texts, controls);
    const eng::Rect screen{0.f, 0.f, float(backend.outputWidth()), float(backend.outputHeight())};
    for (eng::Text* text : texts) {
        eng::RectLayout* layout = text->layout();
        const std::string name = pathOf(text->object()) + " '" + text->text + "'";
        const auto items = backend.itemsFrom(text);
        if (items.size() != 1) continue; // faded out or behind a hidden group
        const eng::Rect drawn = items[0]->bounds;
        if (!screen.overlaps(drawn)) continue; // a page waiting off the screen
        // A higher index means drawn later, that is, on top.
        const int drawnAt = backend.indexOf(text);
        const eng::Rect box = layout->screenRect();
        if (!contains(box, drawn)) {
            found.push_back(name + " spills out of its rectangle: " + sizeOf(drawn) + " in " + sizeOf(box));
        }
        for (eng::Control* control : controls) {
            if (isBelow(text->object(), control->object())) continue;
            const eng::Rect button = control->object().getComponent<eng::RectLayout>()->screenRect();
            if (coversItsScreen(*control, button) || sameStack(text->object(), control->object(), stack)) continue;
            // With the text at 9, a control first drawn at 4 lies beneath it and is skipped, while
            // one at 12 goes on to the overlap test. A control that draws nothing gives -1 and is
            // tested too, because its area can still overlap the text.
            const int controlAt = firstDrawn(backend, control->object());
            if (controlAt >= 0 && controlAt < drawnAt) continue; // the text is drawn over it
            // Shrinking the button by a pixel on each side lets neighbours touch: one from 50 to
            // 150 is tested as 51 to 149.
            const eng::Rect inner{button.x + kPixel, button.y + kPixel, button.width - 2 * kPixel,
                                  button.height - 2 * kPixel};
            if (inner.overlaps(drawn)) found.push_back(name + " lies under " + pathOf(control->object()));
        }
        eng::Canvas* canvas = canvasOf(text->object());
        const float scale = canvas ? canvas->scale() : 1.f;
        // Font size and wrap width are worked out once and passed to both calls below, so a
        // difference in lines can come only from the scale.
        const float size = text->shownFontSize(painter, layout->size());
        const float wrap = text->wrap ? layout->size().x : 0.f;
        if (painter.lines(text->text, text->styleAt(scale, size, wrap)) !=
            painter.lines(text->text, text->styleAt(1.f, size, wrap))) {
            found.push_back(name + " breaks its lines elsewhere than on the reference screen");
        }
    }
    return found;
}

} // namespace game::test
