/*
 * Flattens a canvas's object tree into a list of entries, then hit-tests and draws from that list.
 * rebuild() fits the root to the screen, and visit() walks the tree depth first, updating layouts,
 * passing group opacity and flags down, and recording each graphic with its screen transform.
 * raycast() and the cover tests read the entries as the last rebuild left them. drawScreen()
 * rebuilds, lets orderForDrawing() sort the entries into texture layers, and has each graphic draw
 * itself.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_registry.h"
#include "engine/render/text_painter.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

// Layers further down than this are taken to overlap whatever comes next, which keeps
// the batching pass linear in the number of graphics.
constexpr size_t kLayerWindow = 32;

Affine2 localMatrix(const Object& o) {
    if (o.localRotation == 0.f) {
        return {o.localScale.x, 0.f, 0.f, o.localScale.y, o.localPosition.x, o.localPosition.y};
    }
    return Affine2::fromTRS(o.localPosition.xy(), o.localRotation, {o.localScale.x, o.localScale.y});
}

// The box around the four transformed corners. For a rotated rectangle it is larger than the
// shape, so layering may see an overlap where there is none, which costs a batch but keeps the
// order right.
Rect screenBox(const Affine2& m, const Rect& r) {
    const Vec2 c[4] = {m.apply(r.min()), m.apply({r.xMax(), r.y}), m.apply(r.max()), m.apply({r.x, r.yMax()})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

} // namespace

// Only settings are copied. Entries, the system pointer, the nested flag and the fitted scale
// start at their defaults and are worked out by onCreated(), onEnabled() and rebuild().
Canvas::Canvas(const Canvas& other)
    : Component(other),
      ScreenPass(other),
      referenceResolution(other.referenceResolution),
      batchByTexture(other.batchByTexture) {}

Canvas* Canvas::create(Engine& engine, std::string name, int sortOrder) {
    Object* root = engine.createObject(std::move(name));
    root->addComponent<RectLayout>();
    Canvas* canvas = root->addComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->fitRoot();
    return canvas;
}

RectLayout& Canvas::layout() {
    RectLayout* layout = RectLayout::of(object());
    if (!layout) layout = object().addComponent<RectLayout>();
    return *layout;
}

float Canvas::scale() const {
    const Vec2 screen = RenderRegistry::of(engine()).screenSize();
    // The floors keep a zero reference size from dividing by zero and a zero-sized screen from
    // giving scale 0, by which size() and fitRoot() divide. A 1500 x 2000 screen with the default
    // reference gives min(2, 1.499) = 1.499, so the canvas is about 1000.5 x 1334 units.
    const float rx = std::max(referenceResolution.x, 1.f), ry = std::max(referenceResolution.y, 1.f);
    return std::max(std::min(screen.x / rx, screen.y / ry), 1e-6f);
}

Vec2 Canvas::size() const { return RenderRegistry::of(engine()).screenSize() / scale(); }

void Canvas::fitRoot() {
    screen_ = RenderRegistry::of(engine()).screenSize();
    scale_ = scale();
    Object& o = object();
    // The root's origin sits at the screen's centre; z is left as it was set.
    o.localPosition = {screen_.x * 0.5f, screen_.y * 0.5f, o.localPosition.z};
    o.localRotation = 0.f;
    o.localScale = {scale_, scale_, 1.f};
    layout().drive(*this, screen_ / scale_);
}

void Canvas::onCreated() {
    for (const Object* p = object().parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>()) {
            // Setting this before returning makes onEnabled() and rebuild() return early, so the
            // canvas is neither registered nor fitted.
            nested_ = true;
            engine().error("canvas '" + object().name + "' is inside another canvas; it draws as part of that one");
            return;
        }
    }
    fitRoot();
}

void Canvas::onEnabled() {
    if (nested_) return;
    registerPass(engine());
    system_ = &UiSystem::of(engine());
    system_->add(*this);
}

void Canvas::onDisabled() {
    unregisterPass();
    // onEnabled() leaves system_ null on a nested canvas, hence the check. Clearing the entries
    // then makes raycast() and coversScreen() find nothing while the canvas is disabled.
    if (system_) system_->remove(*this);
    entries_.clear();
}

void Canvas::rebuild() {
    entries_.clear();
    if (nested_ || !isActiveAndEnabled()) return;
    fitRoot();
    // The same transform fitRoot() gave the root object, which is why visit() does not apply the
    // root's local matrix again.
    const Affine2 root{scale_, 0.f, 0.f, scale_, screen_.x * 0.5f, screen_.y * 0.5f};
    visit(object(), nullptr, root, GroupState{});
}

// The group state is passed by value, so what one subtree's groups change never reaches its
// siblings.
void Canvas::visit(Object& o, RectLayout* parent, const Affine2& parentToScreen, GroupState state) {
    RectLayout* layout = RectLayout::of(o);
    const bool isRoot = &o == &object();
    Affine2 toScreen = parentToScreen;
    if (!isRoot) {
        if (layout) layout->update(parent);
        toScreen = parentToScreen * localMatrix(o);
    }
    if (layout) {
        CanvasGroup* group = layout->group_.get();
        if (group && group->isActiveAndEnabled()) {
            // The reset comes before this group's own values are applied: alpha 0.5 below a group
            // of 0.5 gives 0.25, or 0.5 when parent groups are ignored.
            if (group->ignoreParentGroups) state = GroupState{};
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocks = state.blocks && group->blocksRaycasts;
        }
        Control* control = layout->control_.get();
        if (control && control->isActiveAndEnabled()) {
            control->refreshLook(state.interactable);
            const float k = control->visualScale();
            if (k != 1.f) {
                const Vec2 c = layout->rect_.centre();
                // Scales about the rectangle's centre, which must stay put: with c.x = 100 and k =
                // 0.9 the offset is 10, and 100 maps to 90 + 10. Children inherit this matrix and
                // scale along, while the object's own localScale is untouched.
                toScreen = toScreen * Affine2{k, 0.f, 0.f, k, c.x * (1.f - k), c.y * (1.f - k)};
            }
        }
        Graphic* graphic = layout->graphic_.get();
        if (graphic && graphic->isActiveAndEnabled()) {
            entries_.push_back({Ref<Graphic>(graphic), toScreen, toScreen.inverse(), layout->rect_, state.alpha,
                                state.blocks});
        }
    }
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i) {
        Object* child = children[i];
        // An inactive or dying child is left out with its whole subtree. Children of an object
        // without a layout get a null parent layout.
        if (child->activeSelf() && !child->isDestroying()) visit(*child, layout, toScreen, state);
    }
}

Graphic* Canvas::raycast(Vec2 screenPixel) const {
    // Entries are in drawing order, parents before children, so the search from the back meets the
    // top-most graphic first.
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (!e.blocks) continue;
        Graphic* g = e.graphic.get();
        if (!g || !g->raycastTarget) continue;
        if (g->hitLocal(e.toLocal.apply(screenPixel), e.rect)) return g;
    }
    return nullptr;
}

bool Canvas::covers(const Entry& e) const {
    // Half a pixel of slack for the rounding of a stretched rectangle's edges.
    constexpr float kSlack = 0.5f;
    const Graphic* g = e.graphic.get();
    if (!e.blocks || !g || !g->raycastTarget) return false;
    const Rect box = screenBox(e.toScreen, e.rect);
    return box.x <= kSlack && box.y <= kSlack && box.xMax() >= screen_.x - kSlack && box.yMax() >= screen_.y - kSlack;
}

bool Canvas::coversScreen() const {
    return std::any_of(entries_.begin(), entries_.end(), [this](const Entry& e) { return covers(e); });
}

void Canvas::collectScreenCovers(std::vector<const Graphic*>& out) const {
    for (const Entry& e : entries_) {
        if (covers(e)) out.push_back(e.graphic.get());
    }
}

void Canvas::orderForDrawing() {
    drawOrder_.clear();
    layers_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const Graphic* g = e.graphic.get();
        // A fully transparent graphic is not drawn, yet it stays in the entries and can still be
        // hit by raycast().
        if (!g || e.alpha <= 0.f) continue;
        if (!batchByTexture) {
            drawOrder_.push_back(i);
            continue;
        }
        // A graphic goes into the lowest layer of its texture that is above every layer it
        // overlaps; layers draw in order, so overlapping graphics keep hierarchy order.
        const Rect box = screenBox(e.toScreen, g->drawExtent(e.rect));
        const void* key = g->batchKey();
        const size_t n = layers_.size();
        const size_t lowest = n > kLayerWindow ? n - kLayerWindow : 0;
        // Signed, so that -1 can mean no layer is overlapped. With 40 layers, lowest is 8 and
        // above starts at 7: layers 8 to 39 are tested and layer 7 is taken as overlapped.
        ptrdiff_t above = ptrdiff_t(lowest) - 1;
        for (size_t l = n; l-- > lowest;) {
            if (layers_[l].box.overlaps(box)) {
                above = ptrdiff_t(l);
                break;
            }
        }
        size_t target = n;
        // Joining the overlapped layer itself is fine when the texture matches, because entries
        // within a layer draw in index order.
        if (above >= 0 && layers_[size_t(above)].key == key) {
            target = size_t(above);
        } else {
            for (size_t l = size_t(above + 1); l < n; ++l) {
                if (layers_[l].key == key) {
                    target = l;
                    break;
                }
            }
        }
        if (target == n) layers_.push_back({key, box});
        else layers_[target].box = unite(layers_[target].box, box);
        // The layer in the high half dominates the sort and the entry index breaks ties: layer 2,
        // entry 5 comes before layer 3, entry 1. Without batching the key is the bare index, so
        // drawScreen() can mask both kinds alike.
        drawOrder_.push_back(uint64_t(target) << 32 | uint64_t(i));
    }
    if (batchByTexture) std::sort(drawOrder_.begin(), drawOrder_.end());
}

void Canvas::drawScreen(ScreenDrawContext& context) {
    rebuild();
    orderForDrawing();
    for (uint64_t key : drawOrder_) {
        const Entry& e = entries_[size_t(key & 0xffffffffu)];
        Graphic* g = e.graphic.get();
        context.list.setSource(g);
        context.list.setBlend(BlendMode::Alpha);
        UiDrawContext ui{context.list, context.text, e.toScreen, e.rect, e.alpha, scale_, scratchVertices_,
                         scratchIndices_};
        g->drawUi(ui);
        // Emptied after each graphic so the next starts clean; clear() keeps the capacity, which
        // saves allocating again.
        scratchVertices_.clear();
        scratchIndices_.clear();
    }
}

} // namespace eng
