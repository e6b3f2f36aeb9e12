/*
 * Turns the engine's touches into pointer events for the components under each finger. A
 * frame-begin hook runs route, which lays out the canvases, lets go of pointers whose touch has
 * vanished, then passes each remaining touch to press, move or release. Those take the top graphic
 * from hitTop and climb its parents to the nearest object with a fitting handler. The objects
 * chosen at press stay in the Pointer, so a later drag, up or click goes to what the finger first
 * landed on, while hover follows the finger.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace eng {

namespace {

bool handles(const Component& c) { return c.isActiveAndEnabled(); }

// The first object from `from` upwards with an enabled component implementing H (or G).
template <class H, class G = H>
Object* firstWith(Object* from) {
    // The climb starts at the hit object itself, so a touch on a label inside a button finds the
    // button. An object whose matching component is disabled is passed over in favour of a parent.
    for (Object* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (handles(*c) && (dynamic_cast<H*>(c.get()) || dynamic_cast<G*>(c.get()))) return o;
        }
    }
    return nullptr;
}

// Calls `fn` on every enabled component of `o` implementing H; handlers may add components.
template <class H, class Fn>
void sendTo(Object* o, Fn&& fn) {
    if (!o) return;
    // The size is read again on each turn, so a component added by a handler gets the same event.
    // Enabled state is tested just before each call, so one handler can switch off a later one.
    const auto& components = o->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!handles(*c)) continue;
        if (H* h = dynamic_cast<H*>(c)) fn(*h);
    }
}

bool startsDragAtOnce(Object* o) {
    bool atOnce = false;
    sendTo<DragHandler>(o, [&](DragHandler& h) { atOnce = atOnce || h.dragsWithoutThreshold(); });
    return atOnce;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    pointers_.reserve(10);
    hook_ = engine_.addHook(Phase::FrameBegin, [this] { route(); });
}

// The hook's lambda holds this, so it must be gone before the system is.
UiSystem::~UiSystem() { engine_.removeHook(hook_); }

void UiSystem::add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::refresh() {
    for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->rebuild();
}

Graphic* UiSystem::raycast(Vec2 screenPixel) {
    refresh();
    return hitTop(screenPixel);
}

bool UiSystem::screenCovered() {
    refresh();
    return std::any_of(canvases_.begin(), canvases_.end(), [](const Canvas* c) { return c->coversScreen(); });
}

std::vector<const Graphic*> UiSystem::screenCovers() {
    refresh();
    std::vector<const Graphic*> covers;
    for (ScreenPass* pass : RenderRegistry::of(engine_).screenPasses()) {
        auto* canvas = dynamic_cast<Canvas*>(pass);
        // Passes come in draw order, which is what makes the result bottom first.
        if (canvas && canvas->system_ == this) canvas->collectScreenCovers(covers);
    }
    return covers;
}

Graphic* UiSystem::hitTop(Vec2 screenPixel) {
    // Screen passes in draw order: the last drawn is on top.
    const auto& passes = RenderRegistry::of(engine_).screenPasses();
    // The test comes before the decrement, so three passes are visited as 2, 1, 0 and an empty
    // list never enters the loop.
    for (size_t i = passes.size(); i-- > 0;) {
        auto* canvas = dynamic_cast<Canvas*>(passes[i]);
        if (!canvas || canvas->system_ != this) continue;
        if (Graphic* g = canvas->raycast(screenPixel)) return g;
    }
    return nullptr;
}

float UiSystem::thresholdPixels() const {
    const Vec2 screen = RenderRegistry::of(engine_).screenSize();
    // The tighter axis sets the scale: on a 1500 by 2001 screen the ratios are 2 and 1.5, so a
    // threshold of 10 units becomes 15 pixels.
    return dragThreshold * std::min(screen.x / 750.f, screen.y / 1334.f);
}

UiSystem::Pointer* UiSystem::find(int id) {
    // The address returned points into pointers_ and holds only until an entry is added or erased.
    for (Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void UiSystem::route() {
    const Input& input = engine_.input();
    const auto& touches = input.touches();
    const size_t count = input.multiTouchEnabled ? touches.size() : std::min<size_t>(touches.size(), 1);
    // Pointers still tracked keep the routing going without touches, so that a lost one gets its
    // up and exit.
    if (count == 0 && pointers_.empty()) return; // nothing to route; drawing lays the canvases out
    // One layout serves all touches of the frame: press, move and release call hitTop, which does
    // not lay out again.
    refresh();
    auto routed = [&](int id) {
        for (size_t t = 0; t < count; ++t) {
            if (touches[t].fingerId == id) return true;
        }
        return false;
    };
    // A pointer whose touch is gone without an end we saw lets go where it was.
    for (size_t i = 0; i < pointers_.size();) {
        if (routed(pointers_[i].id)) {
            ++i;
            continue;
        }
        // Copied and erased first, so the list no longer holds the pointer while its last handlers
        // run. The index stays put because the next entry has slid into its place.
        Pointer gone = pointers_[i];
        pointers_.erase(pointers_.begin() + std::ptrdiff_t(i));
        release(gone, gone.last);
    }
    for (size_t t = 0; t < count; ++t) {
        const Touch touch = touches[t];
        Pointer* p = find(touch.fingerId);
        if (touch.began) {
            if (!p) p = &pointers_.emplace_back();
            *p = Pointer{};
            p->id = touch.fingerId;
            press(*p, touch.position);
        } else if (!p) {
            continue; // held since before the system existed
        } else if (!(touch.position == p->last)) {
            // A finger that rests sends neither drag nor hover events.
            move(*p, touch.position);
        }
        if (touch.ended) {
            // An entry exists here, since a beginning touch made one and an untracked touch was
            // skipped above. A touch that begins and ends in one frame gets both press and
            // release.
            Pointer done = *find(touch.fingerId);
            std::erase_if(pointers_, [&](const Pointer& q) { return q.id == touch.fingerId; });
            release(done, touch.position);
        }
    }
}

void UiSystem::hover(Pointer& p, Object* hit, Vec2 position) {
    Object* target = firstWith<PointerEnterHandler, PointerExitHandler>(hit);
    Object* old = p.hover.get();
    // Objects are compared, not graphics, so sliding between two children of one handler sends no
    // exit or enter.
    if (target == old) return;
    PointerEvent e{p.id, position, p.pressPosition, {}, p.press.get(), hit};
    p.hover = target;
    sendTo<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    sendTo<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

void UiSystem::press(Pointer& p, Vec2 position) {
    Graphic* g = hitTop(position);
    Object* hit = g ? &g->object() : nullptr;
    p.pressPosition = p.last = position;
    // Enter goes out before down, while the event's pressed object is still empty.
    hover(p, hit, position);
    Object* down = firstWith<PointerDownHandler>(hit);
    Object* click = firstWith<PointerClickHandler>(hit);
    // With no down handler the click's object stands in, so it gets the up event and is named as
    // pressed.
    p.press = down ? down : click;
    p.click = click;
    p.drag = firstWith<DragHandler>(hit);
    p.dragAtOnce = startsDragAtOnce(p.drag.get());
    PointerEvent e{p.id, position, position, {}, p.press.get(), hit};
    sendTo<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void UiSystem::move(Pointer& p, Vec2 position) {
    Graphic* g = hitTop(position);
    Object* hit = g ? &g->object() : nullptr;
    hover(p, hit, position);
    const Vec2 delta = position - p.last;
    p.last = position;
    Object* drag = p.drag.get();
    if (!drag) return;
    PointerEvent e{p.id, position, p.pressPosition, delta, p.press.get(), hit};
    // Distance is measured from the press, not from the last step: with a 15 pixel threshold,
    // straight steps of 4 start the drag on the fourth, at 16. Once started it goes on even if the
    // finger returns.
    if (!p.dragging && (p.dragAtOnce || distance(position, p.pressPosition) >= thresholdPixels())) {
        p.dragging = true;
        sendTo<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
        // A drag of something else (a list under a button) takes the press over: no click.
        if (Object* pressed = p.press.get(); pressed && pressed != drag) {
            sendTo<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
            p.press.reset();
            p.click.reset();
            e.pressed = nullptr;
        }
    }
    // The move that begins a drag also sends the first onDrag, and its delta is that last step
    // alone, 4 in the example and not 16.
    if (p.dragging) sendTo<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(e); });
}

void UiSystem::release(Pointer& p, Vec2 position) {
    Graphic* g = hitTop(position);
    Object* hit = g ? &g->object() : nullptr;
    const Vec2 delta = position - p.last;
    p.last = position;
    PointerEvent e{p.id, position, p.pressPosition, delta, p.press.get(), hit};
    // Up reaches the pressed object wherever the finger lifts. Click needs the lift to lead to the
    // same click object, and an object that was itself dragged can still get it. End-drag comes
    // after both.
    sendTo<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
    if (Object* click = p.click.get(); click && firstWith<PointerClickHandler>(hit) == click) {
        sendTo<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    }
    if (p.dragging) sendTo<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
    hover(p, nullptr, position); // the finger left the screen
}

bool isPointerOverUI(Vec2 screenPixel) {
    if (!Engine::hasCurrent()) return false;
    return UiSystem::of(Engine::current()).isPointerOverUI(screenPixel);
}

} // namespace eng
