/*
 * Keeps a texture composed from the member renderers and draws it as one quad for as long as it
 * matches the view. A draw first asks stillFits whether the recorded view and member states still
 * hold; if not, compose has the members draw into list_, renders that into picture_ and records
 * what it was made for. Enabling marks the members through cachedIn_, and disabling unmarks those
 * this layer still holds. When composing throws, the layer gives its members back and stays
 * failed.
 */
#include "engine/render/cached_layer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_registry.h"
#include "engine/render/sdl/sdl_backend.h"

namespace eng {

namespace {

// Compares exactly, with no tolerance: the smallest change in a drawn member's matrix counts as a
// move and brings a new composition.
bool samePlacement(const Affine2& p, const Affine2& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

} // namespace

void CachedLayer::add(WorldRenderer& member) {
    members_.emplace_back(&member);
    // While the layer is disabled the member keeps drawing itself; onRendererEnabled claims it
    // later.
    if (claimed_) member.cachedIn_ = this;
    valid_ = false;
}

// The copy constructor takes members_ over unchanged, so the references of a copied layer still
// have to pass through here to be remapped.
void CachedLayer::visitRefs(RefRemap& remap) {
    for (Ref<WorldRenderer>& member : members_) remap(member);
}

void CachedLayer::onRendererEnabled() {
    if (failed_) return;
    claimed_ = true;
    for (const Ref<WorldRenderer>& ref : members_) {
        if (WorldRenderer* member = ref.get()) member->cachedIn_ = this;
    }
    valid_ = false;
}

void CachedLayer::onRendererDisabled() {
    // Members go back to drawing themselves.
    claimed_ = false;
    for (const Ref<WorldRenderer>& ref : members_) {
        // A member that another layer has claimed in the meantime keeps that claim.
        if (WorldRenderer* member = ref.get(); member && member->cachedIn_ == this) member->cachedIn_ = nullptr;
    }
}

// An undrawn member gets the default placement, so moving it while hidden does not count as a
// change. Masking the layer with 31 keeps the shift within the 32 bits of cullingMask: layer 33
// tests bit 1.
CachedLayer::MemberState CachedLayer::stateOf(const Ref<WorldRenderer>& ref, const Camera& camera) const {
    const WorldRenderer* member = ref.get();
    if (!member || !member->isActiveAndEnabled() || !(camera.cullingMask & (1u << (member->object().layer & 31)))) {
        return {};
    }
    return {true, member->object().localToWorldMatrix()};
}

// margin and overBackground are not compared here, so changing either after a composition takes
// invalidate() to show.
bool CachedLayer::stillFits(const WorldDrawContext& context) const {
    const Camera& camera = context.camera;
    if (!valid_ || !picture_ || context.pixelsPerUnit != pixelsPerUnit_ ||
        !(camera.viewport.size() == viewportSize_) || camera.object().rotation() != cameraRotation_) {
        return false;
    }
    constexpr float kSlack = 1e-3f; // world units: float noise of a camera at rest
    const Rect view = camera.worldBounds();
    // With no margin the edges of view and picture coincide, and without the slack rounding alone
    // could bring a new composition every frame.
    if (view.x < origin_.x - kSlack || view.y < origin_.y - kSlack ||
        view.xMax() > origin_.x + worldSize_.x + kSlack || view.yMax() > origin_.y + worldSize_.y + kSlack) {
        return false;
    }
    // The loop below pairs both vectors by index, so their sizes must agree first.
    if (composedStates_.size() != members_.size()) return false;
    for (size_t i = 0; i < members_.size(); ++i) {
        const MemberState now = stateOf(members_[i], camera);
        const MemberState& then = composedStates_[i];
        if (now.drawn != then.drawn || (now.drawn && !samePlacement(now.placement, then.placement))) return false;
    }
    return true;
}

void CachedLayer::compose(const WorldDrawContext& context) {
    const Camera& camera = context.camera;
    const float ppu = context.pixelsPerUnit;
    const Rect& viewport = camera.viewport;
    // Rounded up, so the picture has at least the margin asked for; a negative margin counts as
    // none. With a 750 x 1334 viewport, 95.29 pixels per unit and a margin of 0.8, 76.2 becomes 77
    // and the picture 904 x 1488.
    const int marginPixels = int(std::ceil(std::max(margin, 0.f) * ppu));
    pixelWidth_ = int(std::lround(viewport.width)) + 2 * marginPixels;
    pixelHeight_ = int(std::lround(viewport.height)) + 2 * marginPixels;
    // Picture pixels are the camera's screen pixels, shifted by the margin.
    const Affine2 toPicture =
        Affine2{1.f, 0.f, 0.f, 1.f, float(marginPixels) - viewport.x, float(marginPixels) - viewport.y} *
        context.worldToScreen;
    // The world point that falls on picture pixel (0, 0). In the example above, with an unrotated
    // camera at the world origin, it is about (-4.74, -7.81).
    origin_ = toPicture.inverse().apply({0.f, 0.f});
    worldSize_ = {float(pixelWidth_) / ppu, float(pixelHeight_) / ppu};
    pixelsPerUnit_ = ppu;
    viewportSize_ = viewport.size();
    cameraRotation_ = camera.object().rotation();

    composedStates_.resize(members_.size());
    std::vector<WorldRenderer*> drawn;
    drawn.reserve(members_.size());
    // Undrawn members get a state too, index for index with members_, so that stillFits notices
    // when one is switched on.
    for (size_t i = 0; i < members_.size(); ++i) {
        composedStates_[i] = stateOf(members_[i], camera);
        if (composedStates_[i].drawn) drawn.push_back(members_[i].get());
    }
    RenderRegistry& registry = RenderRegistry::of(engine());
    // Stable, so members with equal keys stay in the order they were added.
    std::stable_sort(drawn.begin(), drawn.end(), [&registry](const WorldRenderer* p, const WorldRenderer* q) {
        return registry.keyOf(*p) < registry.keyOf(*q);
    });

    list_.clear();
    WorldDrawContext inner{list_,
                           camera,
                           toPicture,
                           ppu,
                           Rect{0.f, 0.f, float(pixelWidth_), float(pixelHeight_)},
                           context.text};
    for (WorldRenderer* member : drawn) {
        list_.setSource(member);
        // Set again for each member, so a blend mode left behind by one does not reach the next.
        list_.setBlend(BlendMode::Alpha);
        member->drawWorld(inner);
    }

    if (!picture_ || picture_->width() != pixelWidth_ || picture_->height() != pixelHeight_) {
        // The frame being built may not point at the old picture, but keep it to the end anyway.
        if (picture_) Texture::retire(std::move(picture_));
        picture_ = Texture::blank(pixelWidth_, pixelHeight_, "cached layer");
    }
    if (overBackground) {
        // Composed on an opaque surface like a window's, so translucent members blend
        // to the very colours they would on the screen; then copied into the picture.
        SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGB888);
        if (!opaque) throw std::runtime_error(std::string("cannot compose a cached layer: ") + SDL_GetError());
        {
            // The inner scope destroys the composer, which draws on `opaque`, before that surface
            // is copied and freed.
            SdlBackend composer(opaque);
            composer.render(list_, FrameSetup{ScreenLayout::fill(pixelWidth_, pixelHeight_), camera.background,
                                              camera.background});
        }
        // The source format has no alpha channel, so the pixels arrive in the picture fully
        // opaque.
        SDL_BlitSurface(opaque, nullptr, picture_->surface(), nullptr);
        SDL_FreeSurface(opaque);
    } else {
        SdlBackend composer(picture_->surface());
        // Clears to full transparency, so places no member covers let the scene show through.
        const Color clear{0.f, 0.f, 0.f, 0.f};
        composer.render(list_, FrameSetup{ScreenLayout::fill(pixelWidth_, pixelHeight_), clear, clear});
    }
    // The pixels were written straight into the surface, and the same Texture may be reused, so
    // the change has to be announced.
    picture_->markChanged();
    valid_ = true;
    ++compositions_;
}

void CachedLayer::drawWorld(WorldDrawContext& context) {
    if (members_.empty() || failed_) return;
    if (!stillFits(context)) {
        try {
            compose(context);
        } catch (const std::exception& e) {
            // No picture (out of memory): the members draw themselves from the next frame.
            engine().log().warning(std::string("cached layer on ") + object().name + " draws its parts one by one: " +
                                   e.what());
            failed_ = true;
            // Frees the members for their own drawing. failed_ is set as well, so enabling the
            // layer again does not claim them back.
            onRendererDisabled();
            return;
        }
    }
    // Whole pixels: at rest the picture lands where its members would, and the software
    // renderer copies it as it is.
    Vec2 at = context.worldToScreen.apply(origin_);
    // For an unmoved camera this is minus the margin in pixels: with 77 margin pixels, a computed
    // -76.99998 becomes -77.
    at = {std::round(at.x), std::round(at.y)};
    const float w = float(pixelWidth_), h = float(pixelHeight_);
    // The size is the picture's own in pixels, which gives a one-to-one copy: stillFits has
    // ensured the same scale and rotation, so the quad stays upright even under a turned camera.
    const Vec2 corners[4] = {at, at + Vec2{w, 0.f}, at + Vec2{w, h}, at + Vec2{0.f, h}};
    // A picture over the background covers everything under it: copied, not blended.
    if (overBackground) context.list.setBlend(BlendMode::Opaque);
    context.list.addQuad(picture_.get(), corners, {0.f, 0.f, 1.f, 1.f}, kWhite);
    // Restores the usual mode for whatever is appended to the frame's list next.
    context.list.setBlend(BlendMode::Alpha);
}

} // namespace eng
