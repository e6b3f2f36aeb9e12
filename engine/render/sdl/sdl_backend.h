// The SDL_Renderer backend: batches of triangles through SDL_RenderGeometry, one call
// per run of items sharing texture, blend and clip; on the software renderer textured
// quads are SDL's copies and solid shapes are filled by rows. Textures upload on first use.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/render/render_backend.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class SdlBackend : public RenderBackend, public TextureUploader {
public:
    // `software` forces SDL's software renderer; throws std::runtime_error with SDL's reason.
    explicit SdlBackend(SDL_Window* window, bool software = false, bool vsync = false);
    // SDL's software renderer drawing into `target` (no window; the caller keeps the
    // surface alive longer than the backend); throws std::runtime_error with SDL's reason.
    explicit SdlBackend(SDL_Surface* target);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int outputWidth() const override;
    int outputHeight() const override;
    void render(const DrawList& list, const FrameSetup& frame) override;

    // The next render keeps a copy of its pixels before showing them.
    void captureNextFrame() { captureNext_ = true; }
    bool hasCapture() const { return capture_ != nullptr; }
    // The captured frame as a PNG; throws std::runtime_error naming the file.
    void saveCapture(const std::filesystem::path& file) const;
    // The captured pixels (ARGB8888), owned by the backend; null before a capture.
    SDL_Surface* capture() const { return capture_; }

    SDL_Renderer* sdl() const { return renderer_; }
    bool isSoftware() const { return software_; }
    size_t uploadedCount() const;

    void textureDestroyed(Texture& texture) override;

private:
    SDL_Texture* upload(const Texture& texture);
    void drawRun(const DrawList& list, size_t first, size_t last, const Rect& viewport);
    // Software only: SDL's triangle filler is about three times slower than a rotated
    // copy, which is left unsmoothed (smoothing triples it again).
    bool copyQuad(const DrawItem& item);
    // Software only: a solid convex shape as one filled rectangle per pixel row; false
    // when its corners differ in colour.
    bool fillSpans(const DrawList& list, const DrawItem& item, const Rect& viewport);
    // Software only: a solid convex shape of several colours (a panel's fading shadow)
    // drawn unblended into a scratch picture, then blended once; false when SDL fails.
    bool fillShaded(const DrawList& list, const DrawItem& item, const Rect& viewport);
    void releaseScratch();
    // One triangle of one colour written into the scratch picture, row by row.
    void fillTriangleRows(Vec2 p0, Vec2 p1, Vec2 p2, Rgba8 color, int width, int height);
    void setClip(const DrawList& list, int clip, const Rect& viewport);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool captureNext_ = false;
    SDL_Surface* capture_ = nullptr;
    std::vector<Texture*> uploaded_;
    std::vector<Vertex> flipped_; // the frame's vertices with y down, as SDL counts
    std::vector<int> runIndices_; // a run's indices, from its first vertex
    std::vector<SDL_Rect> spans_; // a solid shape's rows
    SDL_Surface* scratch_ = nullptr; // fillShaded's picture, grown to the largest shape
    SDL_Renderer* scratchRenderer_ = nullptr;
    SDL_Texture* scratchTexture_ = nullptr;
    std::vector<Vertex> scratchVertices_;
    int clip_ = -2;               // the clip set now (-1 none, -2 unknown)
};

} // namespace eng
