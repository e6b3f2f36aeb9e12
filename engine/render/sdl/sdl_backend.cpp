/*
 * Draws a frame's item list through one SDL renderer. render clears the output, copies the
 * vertices into flipped_ with y counted down, then walks the items in list order. Items that can
 * share a call wait for drawRun; on the software renderer quads go to copyQuad and solid convex
 * shapes to fillSpans, then fillShaded, with drawRun as the fallback. These helpers read flipped_
 * and set the clip through a cached value, so they work only inside render. Textures reach SDL
 * through upload, which keeps each texture's record and uploaded_ in step until the texture or the
 * backend goes.
 */
#include "engine/render/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace eng {

// The geometry calls hand SDL raw pointers into Vertex arrays, with the colour reinterpreted as
// SDL_Color, so a Vertex whose size or offsets drift from SDL_Vertex must fail to compile.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Solid shapes whose triangles tile one convex outline.
bool isConvexFill(DrawShape shape) {
    // fillSpans keeps one left and one right end per row, so a shape with a hole or a hollow would
    // have it filled in.
    return shape == DrawShape::Rect || shape == DrawShape::RoundedRect || shape == DrawShape::Circle;
}

// The first pixel whose centre lies at or past `edge` along an axis.
int pixelEdge(float edge) { return int(std::ceil(std::clamp(edge, -1e6f, 1e6f) - 0.5f)); }

void setDrawColor(SDL_Renderer* r, Color c) {
    Rgba8 b = toRgba8(c);
    SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

} // namespace

SdlBackend::SdlBackend(SDL_Window* window, bool software, bool vsync) : window_(window) {
    uint32_t flags = software ? SDL_RENDERER_SOFTWARE : (SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // When no accelerated renderer can be made, software is tried before giving up; vsync is
    // dropped on this path.
    if (!renderer_ && !software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    // Asks SDL what it really made, since the fallback above can end in software without the
    // caller asking for it. render picks its drawing paths by this answer.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlBackend::SdlBackend(SDL_Surface* target) : window_(nullptr), software_(true) {
    renderer_ = SDL_CreateSoftwareRenderer(target);
    if (!renderer_) throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
}

SdlBackend::~SdlBackend() {
    // Textures belong to the renderer and SDL frees them with it, so they go first, while their
    // handles are valid. Resetting the record keeps a texture that outlives the backend from
    // naming it as owner.
    for (Texture* t : uploaded_) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(t->upload().handle));
        t->upload() = {};
    }
    if (capture_) SDL_FreeSurface(capture_);
    releaseScratch();
    SDL_DestroyRenderer(renderer_);
}

int SdlBackend::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

size_t SdlBackend::uploadedCount() const { return uploaded_.size(); }

void SdlBackend::textureDestroyed(Texture& texture) {
    Texture::Upload& up = texture.upload();
    // A texture that was not uploaded here, or has since moved to another backend, holds nothing
    // to free in this one.
    if (up.owner != this) return;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(up.handle));
    size_t slot = up.slot;
    // Fills the hole with the last entry, so removal needs no search or shifting: removing slot 1
    // of 4 moves entry 3 to slot 1 and records the new slot. If the texture is itself the last
    // entry, this writes to its own record, which is why the reset comes at the end.
    uploaded_[slot] = uploaded_.back();
    uploaded_[slot]->upload().slot = slot;
    uploaded_.pop_back();
    up = {};
}

SDL_Texture* SdlBackend::upload(const Texture& texture) {
    Texture::Upload& up = texture.upload();
    if (up.owner == this) {
        auto* handle = static_cast<SDL_Texture*>(up.handle);
        // The record's version is the one last sent, so unchanged pixels cost nothing and changed
        // ones are rewritten under the same handle.
        if (up.version != texture.version()) {
            SDL_UpdateTexture(handle, nullptr, texture.surface()->pixels, texture.surface()->pitch);
            up.version = texture.version();
        }
        return handle;
    }
    // A texture has a single upload record and a handle works only with the renderer that made it,
    // so the former owner frees its copy before this backend makes one.
    if (up.owner) up.owner->textureDestroyed(const_cast<Texture&>(texture));
    if (!texture.surface()) return nullptr;
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, texture.surface());
    // The record is still empty here, so a failed upload is tried again at the next draw.
    if (!handle) return nullptr;
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    up.owner = this;
    up.handle = handle;
    up.version = texture.version();
    // Taken before the push, the size is the index the new entry will get; textureDestroyed relies
    // on it.
    up.slot = uploaded_.size();
    uploaded_.push_back(const_cast<Texture*>(&texture));
    return handle;
}

// Draws items first up to but not including last in one call. Texture, blend and clip are read
// from the first item alone, so the caller must group items that agree on them, and the items'
// vertices and indices must follow one another in the list.
void SdlBackend::drawRun(const DrawList& list, size_t first, size_t last, const Rect& viewport) {
    const DrawItem& head = list.items()[first];
    uint32_t firstIndex = head.firstIndex;
    uint32_t count = 0;
    for (size_t i = first; i < last; ++i) count += list.items()[i].indexCount;
    if (count == 0) return;

    SDL_Texture* texture = head.texture ? upload(*head.texture) : nullptr;
    // Without this, an item whose texture failed to upload would be drawn as plain coloured
    // triangles.
    if (head.texture && !texture) return;
    SDL_BlendMode blend = sdlBlend(head.blend);
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    if (texture) SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    setClip(list, head.clip, viewport);
    // SDL checks every vertex it is given, so it gets only the run's, indices rebased.
    const uint32_t firstVertex = head.firstVertex;
    const DrawItem& tail = list.items()[last - 1];
    // Spans from the first item's first vertex to the end of the last item's: with a head at 40
    // and a tail of 4 vertices at 52, that is 52 + 4 - 40 = 16, and index 45 becomes 5.
    const uint32_t vertexCount = tail.firstVertex + tail.vertexCount - firstVertex;
    runIndices_.resize(count);
    const uint32_t* source = list.indices().data() + firstIndex;
    for (uint32_t i = 0; i < count; ++i) runIndices_[i] = int(source[i] - firstVertex);
    const Vertex* v = flipped_.data() + firstVertex;
    const int stride = int(sizeof(Vertex));
    SDL_RenderGeometryRaw(renderer_, texture, &v->position.x, stride, reinterpret_cast<const SDL_Color*>(&v->color),
                          stride, &v->uv.x, stride, int(vertexCount), runIndices_.data(), int(count), 4);
}

void SdlBackend::setClip(const DrawList& list, int clip, const Rect& viewport) {
    // Skips the SDL call when the clip is already set, so SDL's clip rectangle must not be changed
    // elsewhere without also resetting clip_.
    if (clip == clip_) return;
    clip_ = clip;
    if (clip >= 0) {
        // Edges to whole pixels one by one, as the shapes inside take them.
        const Rect& c = list.clips()[size_t(clip)];
        // From 10.4 to 20.6 the edges become 10 and 21, eleven pixels; rounding the width of 10.2
        // by itself would give ten.
        const int x0 = pixelEdge(c.x), x1 = pixelEdge(c.xMax());
        // Clips count y up, so the top row comes from yMax: in a viewport 600 high, a clip from
        // 100 to 300 covers rows 300 to 499.
        const int y0 = pixelEdge(viewport.height - c.yMax()), y1 = pixelEdge(viewport.height - c.y);
        SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Returns false only when the texture cannot be uploaded, and true when there is nothing to see,
// so the caller does not draw it again. The first corner's colour tints the whole copy.
bool SdlBackend::copyQuad(const DrawItem& item) {
    // Corners as addQuad makes them: bottom-left, bottom-right, top-right, top-left;
    // here with y down.
    const Vertex* v = flipped_.data() + item.firstVertex;
    const Vec2 across = v[1].position - v[0].position; // along the texture's u
    const Vec2 down = v[0].position - v[3].position;   // along its v
    const float w = across.length(), h = down.length();
    if (w < 0.5f || h < 0.5f) return true; // nothing to see
    SDL_Texture* texture = upload(*item.texture);
    if (!texture) return false;
    const Rgba8 c = v[0].color;
    // Tint, alpha and blend stay on the SDL texture between draws, so each copy sets them all
    // afresh.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, sdlBlend(item.blend));

    const float tw = float(item.texture->width()), th = float(item.texture->height());
    const float u0 = v[3].uv.x, u1 = v[1].uv.x, t0 = v[3].uv.y, t1 = v[1].uv.y;
    // SDL wants a source with positive size, so the lower coordinate starts it and the flip
    // carries the direction: u from 0.75 to 0.25 on a 64-pixel width gives x 16, width 32 and a
    // horizontal flip.
    SDL_Rect src{int(std::lround(std::min(u0, u1) * tw)), int(std::lround(std::min(t0, t1) * th)),
                 int(std::lround(std::fabs(u1 - u0) * tw)), int(std::lround(std::fabs(t1 - t0) * th))};
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) flip ^= SDL_FLIP_HORIZONTAL;
    if (t1 < t0) flip ^= SDL_FLIP_VERTICAL;
    // A quad mirrored left to right has its across vector pointing left, so the angle comes out as
    // 180 degrees; with a vertical flip that equals a horizontal mirror. The exclusive or lets it
    // cancel a vertical flip already taken from the texture coordinates.
    if (cross(across, down) < 0.f) flip ^= SDL_FLIP_VERTICAL; // mirrored on screen

    const Vec2 centre = (v[1].position + v[3].position) * 0.5f;
    // With y down, a growing atan2 angle turns clockwise, which is also how SDL counts its
    // degrees.
    const double angle = std::atan2(double(across.y), double(across.x)) * (180.0 / 3.14159265358979323846);
    const bool upright = std::fabs(angle) < 0.01;
    // SDL cuts a copy's corner and size to whole pixels apart, which can lose the last
    // column: a backdrop a fraction narrower than the screen left a dark line at its
    // right edge. An upright copy covers the pixels whose centres it covers; a turned
    // one keeps its whole size about the nearest pixel to its centre.
    SDL_Rect dst;
    if (upright) {
        // A quad from 3.3 to 8.6 gets edges 3 and 9, so six columns, where its rounded width of
        // 5.3 would give five.
        dst.x = pixelEdge(centre.x - w * 0.5f);
        dst.y = pixelEdge(centre.y - h * 0.5f);
        dst.w = pixelEdge(centre.x + w * 0.5f) - dst.x;
        dst.h = pixelEdge(centre.y + h * 0.5f) - dst.y;
    } else {
        dst.w = int(std::lround(w));
        dst.h = int(std::lround(h));
        dst.x = pixelEdge(centre.x - float(dst.w) * 0.5f);
        dst.y = pixelEdge(centre.y - float(dst.h) * 0.5f);
    }
    if (dst.w <= 0 || dst.h <= 0) return true; // between pixel centres: nothing to see
    if (upright && flip == SDL_FLIP_NONE) {
        // The scale mode also stays on the texture, so the nearest mode left by an earlier turned
        // copy has to be undone here.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    } else {
        // A smoothed rotation costs over three times a plain one in software.
        SDL_SetTextureScaleMode(texture, upright ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // The null centre makes SDL turn the copy about the middle of dst, which was placed around
        // the quad's own centre.
        SDL_RenderCopyEx(renderer_, texture, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    }
    return true;
}

bool SdlBackend::fillSpans(const DrawList& list, const DrawItem& item, const Rect& viewport) {
    const Vertex* v = flipped_.data() + item.firstVertex;
    for (uint32_t i = 1; i < item.vertexCount; ++i) {
        // Refuses before anything is drawn, so fillShaded can take the item without blending it
        // twice.
        if (!(v[i].color == v[0].color)) return false;
    }
    // Per pixel row, the span between the outline's crossings of the row's centre: the
    // pixels whose centres the triangles cover. Corners are taken as they are: cut to
    // whole pixels, a screen-wide dimmer ending at 917.9999 left the last column bright.
    auto bounded = [](Vec2 q) { return Vec2{std::clamp(q.x, -1e6f, 1e6f), std::clamp(q.y, -1e6f, 1e6f)}; };
    float top = bounded(v[0].position).y, bottom = top;
    for (uint32_t i = 1; i < item.vertexCount; ++i) {
        top = std::min(top, bounded(v[i].position).y);
        bottom = std::max(bottom, bounded(v[i].position).y);
    }
    // Rows off the screen are left out: a shape popping in may reach far past it.
    const int firstRow = std::max(0, pixelEdge(top));
    const int endRow = std::min(int(viewport.height), pixelEdge(bottom));
    spans_.clear();
    const uint32_t* indices = list.indices().data() + item.firstIndex;
    for (int row = firstRow; row < endRow; ++row) {
        const float y = float(row) + 0.5f;
        float left = 1e30f, right = -1e30f;
        // Goes through the triangles' edges rather than assuming a vertex order for the outline.
        // Edges shared by two triangles cross the row inside the shape, so they never widen the
        // span.
        for (uint32_t t = 0; t + 2 < item.indexCount; t += 3) {
            for (int e = 0; e < 3; ++e) {
                const Vec2 p = bounded(flipped_[indices[t + uint32_t(e)]].position);
                const Vec2 q = bounded(flipped_[indices[t + uint32_t((e + 1) % 3)]].position);
                // A corner exactly on the row's centre counts as above it, so edges meeting there
                // are treated alike. Level edges are skipped too, which keeps the division below
                // from dividing by zero.
                if ((p.y <= y) == (q.y <= y)) continue; // the edge does not cross the row
                // For an edge from (10, 0) to (20, 10), the row centre 2.5 gives x = 10 + 2.5 * 10
                // / 10 = 12.5.
                const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (left > right) continue; // a row the outline only touches
        // One pixel of margin on either side keeps the ends off the screen while bounding the
        // widths. A span lying wholly beyond a limit shrinks to a point and is dropped below.
        left = std::clamp(left, -1.f, viewport.width + 1.f);
        right = std::clamp(right, -1.f, viewport.width + 1.f);
        const int x0 = pixelEdge(left), x1 = pixelEdge(right);
        if (x1 > x0) spans_.push_back({x0, row, x1 - x0, 1});
    }
    const Rgba8 c = v[0].color;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(item.blend));
    // The rows do not overlap, so a translucent colour is blended once per pixel.
    SDL_RenderFillRects(renderer_, spans_.data(), int(spans_.size()));
    return true;
}

bool SdlBackend::fillShaded(const DrawList& list, const DrawItem& item, const Rect& viewport) {
    const Vertex* v = flipped_.data() + item.firstVertex;
    float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
    for (uint32_t i = 1; i < item.vertexCount; ++i) {
        left = std::min(left, v[i].position.x);
        right = std::max(right, v[i].position.x);
        top = std::min(top, v[i].position.y);
        bottom = std::max(bottom, v[i].position.y);
    }
    // The box is rounded outwards and cut to the viewport, so a shape from -12.3 to 40.2 needs
    // columns 0 to 40 and no scratch space for what is off the screen.
    const int x0 = int(std::floor(std::clamp(left, 0.f, viewport.width)));
    const int y0 = int(std::floor(std::clamp(top, 0.f, viewport.height)));
    const int x1 = int(std::ceil(std::clamp(right, 0.f, viewport.width)));
    const int y1 = int(std::ceil(std::clamp(bottom, 0.f, viewport.height)));
    if (x1 <= x0 || y1 <= y0) return true; // off the screen
    const int w = x1 - x0, h = y1 - y0;
    // Each side grows separately: a 200 by 50 picture asked for 100 by 80 becomes 200 by 80.
    if (!scratch_ || scratch_->w < w || scratch_->h < h) {
        // Grown to the largest shape so far, so it is made a few times a run.
        const int sw = std::max(w, scratch_ ? scratch_->w : 0), sh = std::max(h, scratch_ ? scratch_->h : 0);
        releaseScratch();
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
        // scratchRenderer_ draws into the surface's memory, while scratchTexture_ belongs to the
        // main renderer and carries the result there.
        scratchRenderer_ = scratch_ ? SDL_CreateSoftwareRenderer(scratch_) : nullptr;
        scratchTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, sw, sh);
        if (!scratch_ || !scratchRenderer_ || !scratchTexture_) {
            // Drops whatever was made, so the three are present together or not at all and testing
            // scratch_ alone is enough next time.
            releaseScratch();
            return false;
        }
    }
    // The shape's own triangles tile it: drawn unblended into the scratch picture, the
    // picture then blended once.
    const SDL_Rect box{0, 0, w, h};
    // Clears only the part in use, removing the previous shape. Zero alpha leaves the frame
    // unchanged under alpha or additive blending where no triangle reaches.
    SDL_FillRect(scratch_, &box, 0);
    scratchVertices_.resize(item.vertexCount);
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        scratchVertices_[i] = v[i];
        // Moves the copy so the box's corner is the origin: (130, 45) in a box at (120, 40)
        // becomes (10, 5).
        scratchVertices_[i].position -= Vec2{float(x0), float(y0)};
    }
    // SDL walks the whole box of each triangle it fills, and a fan's boxes overlap many
    // times over: a triangle of one colour is written row by row instead, the others
    // (fading rims) go to SDL.
    runIndices_.clear();
    const uint32_t* source = list.indices().data() + item.firstIndex;
    const Vertex* sv = scratchVertices_.data();
    for (uint32_t t = 0; t + 2 < item.indexCount; t += 3) {
        const uint32_t a = source[t] - item.firstVertex, b = source[t + 1] - item.firstVertex,
                       c = source[t + 2] - item.firstVertex;
        if (sv[a].color == sv[b].color && sv[a].color == sv[c].color) {
            fillTriangleRows(sv[a].position, sv[b].position, sv[c].position, sv[a].color, w, h);
        } else {
            // These are drawn after the flat ones, out of list order, which works because the
            // triangles tile the shape rather than cover one another.
            runIndices_.insert(runIndices_.end(), {int(a), int(b), int(c)});
        }
    }
    if (!runIndices_.empty()) {
        const int stride = int(sizeof(Vertex));
        SDL_SetRenderDrawBlendMode(scratchRenderer_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometryRaw(scratchRenderer_, nullptr, &sv->position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&sv->color), stride, nullptr, 0, int(item.vertexCount),
                              runIndices_.data(), int(runIndices_.size()), 4);
        // SDL queues render commands, and the pixels are read straight from the surface next, so
        // the queue has to be carried out first.
        SDL_RenderFlush(scratchRenderer_);
    }
    // The pitch is that of the whole scratch picture, which may be wider than the box.
    SDL_UpdateTexture(scratchTexture_, &box, scratch_->pixels, scratch_->pitch);
    SDL_SetTextureBlendMode(scratchTexture_, sdlBlend(item.blend));
    const SDL_Rect at{x0, y0, w, h};
    SDL_RenderCopy(renderer_, scratchTexture_, &box, &at);
    return true;
}

void SdlBackend::fillTriangleRows(Vec2 p0, Vec2 p1, Vec2 p2, Rgba8 color, int width, int height) {
    // Matches the ARGB8888 scratch format: alpha 255, red 16, green 32 and blue 48 pack to
    // 0xFF102030.
    const uint32_t argb = uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
    // Corners cut to whole pixels, as SDL's own triangle filler takes them.
    auto whole = [](Vec2 q) { return Vec2{std::trunc(std::clamp(q.x, -1e6f, 1e6f)), std::trunc(std::clamp(q.y, -1e6f, 1e6f))}; };
    p0 = whole(p0);
    p1 = whole(p1);
    p2 = whole(p2);
    const Vec2 p[3] = {p0, p1, p2};
    const float top = std::min({p0.y, p1.y, p2.y}), bottom = std::max({p0.y, p1.y, p2.y});
    // Rows from 3 to 7 give 3, 4, 5 and 6. The limits 0 and height keep the direct writes below
    // inside the box.
    const int firstRow = std::max(0, int(std::ceil(top - 0.5f))), endRow = std::min(height, int(std::ceil(bottom - 0.5f)));
    for (int row = firstRow; row < endRow; ++row) {
        const float y = float(row) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int e = 0; e < 3; ++e) {
            const Vec2 a = p[e], b = p[(e + 1) % 3];
            if ((a.y <= y) == (b.y <= y)) continue;
            const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue; // a row the triangle only touches
        // Clamped to 0 and width, the ends round to whole columns in the same range, so x stays
        // below width.
        left = std::clamp(left, 0.f, float(width));
        right = std::clamp(right, 0.f, float(width));
        const int x0 = int(std::ceil(left - 0.5f)), x1 = int(std::ceil(right - 0.5f));
        // The pitch counts bytes, so the row is reached through a byte pointer before the cast to
        // pixels.
        uint32_t* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(scratch_->pixels) + row * scratch_->pitch);
        for (int x = x0; x < x1; ++x) line[x] = argb;
    }
}

void SdlBackend::releaseScratch() {
    if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
    // The scratch renderer draws into the surface, so it goes before it. Clearing the pointers
    // afterwards makes a second call harmless.
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchTexture_ = nullptr;
    scratchRenderer_ = nullptr;
    scratch_ = nullptr;
}

void SdlBackend::render(const DrawList& list, const FrameSetup& frame) {
    const Rect& vp = frame.layout.viewport;
    // The viewport rectangle is in output pixels, so the last viewport and clip must be off before
    // it is filled.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect screen{int(vp.x), int(vp.y), int(vp.width), int(vp.height)};
    // A 1440 by 1080 viewport at x 240 in a 1920 by 1080 output has bars: everything is cleared to
    // the bar colour, then the viewport is filled with the background.
    bool bars = screen.x > 0 || screen.y > 0 || screen.w < frame.layout.outputWidth ||
                screen.h < frame.layout.outputHeight;
    if (bars) {
        setDrawColor(renderer_, frame.bars);
        SDL_RenderClear(renderer_);
        setDrawColor(renderer_, frame.background);
        SDL_RenderFillRect(renderer_, &screen);
    } else {
        setDrawColor(renderer_, frame.background);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetViewport(renderer_, &screen);

    // SDL counts y down from the top of the viewport.
    const auto& vertices = list.vertices();
    flipped_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        flipped_[i] = vertices[i];
        // At a viewport height of 600, y 100 becomes 500. The viewport's own offset is left out
        // because SDL adds it.
        flipped_[i].position.y = vp.height - vertices[i].position.y;
    }
    const auto& items = list.items();
    // The clip was reset directly above, so the cached value is marked unknown and the first item
    // sets its own.
    clip_ = -2;
    size_t start = 0; // of the run of items waiting to go to SDL as one batch
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool copy = software_ && item.texture && item.vertexCount == 4 &&
                          (item.shape == DrawShape::Quad || item.shape == DrawShape::Text);
        // SDL's software triangles blend through a scratch picture of each triangle's
        // box; a full-screen dimmer costs ten times its spans filled as rectangles.
        const bool fill = software_ && !item.texture && item.indexCount > 0 && isConvexFill(item.shape);
        // An item at start has nothing to join. With A, A, B, A, A where B is a copy, B makes the
        // first two go out as a run, is drawn alone, and the last two form a new run.
        const bool joins = !copy && !fill && i > start && item.texture == items[start].texture &&
                           item.blend == items[start].blend && item.clip == items[start].clip;
        if (joins) continue;
        // Waiting items are drawn before this one, since later items must land on top of earlier
        // ones.
        if (i > start) drawRun(list, start, i, vp);
        start = i;
        if (copy) {
            setClip(list, item.clip, vp);
            if (!copyQuad(item)) drawRun(list, i, i + 1, vp);
            // The item is already drawn, so the next run begins after it.
            start = i + 1;
        } else if (fill) {
            setClip(list, item.clip, vp);
            if (!fillSpans(list, item, vp) && !fillShaded(list, item, vp)) drawRun(list, i, i + 1, vp);
            start = i + 1;
        }
    }
    // The last run has no following item to send it off.
    if (start < items.size()) drawRun(list, start, items.size(), vp);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Reading pixels without a rectangle covers the current viewport, so it is reset before the
    // capture or the bars would be missing.
    SDL_RenderSetViewport(renderer_, nullptr);

    // Runs before the present, after which the back buffer's contents are no longer dependable.
    // The request is cleared first, so a failed capture is not repeated on the next frame.
    if (captureNext_) {
        captureNext_ = false;
        int w = frame.layout.outputWidth, h = frame.layout.outputHeight;
        if (capture_ && (capture_->w != w || capture_->h != h)) {
            SDL_FreeSurface(capture_);
            capture_ = nullptr;
        }
        if (!capture_) capture_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (capture_ &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, capture_->pixels, capture_->pitch) != 0) {
            // Drops the surface so hasCapture does not report a picture that was not read.
            SDL_FreeSurface(capture_);
            capture_ = nullptr;
        }
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackend::saveCapture(const std::filesystem::path& file) const {
    if (!capture_) throw std::runtime_error("no frame was captured to write to " + file.string());
    // The capture is kept after writing, so the same frame can be saved again.
    if (IMG_SavePNG(capture_, file.c_str()) != 0) {
        throw std::runtime_error("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
    }
}

} // namespace eng
