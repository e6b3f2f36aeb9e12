// Art that does not move, drawn from one picture: its member renderers are composed
// into a texture (by SDL's software renderer) the first time it is drawn, then it is one
// copy a frame, placed in world space so it follows the camera.
//
//   auto* layer = scene.createObject("Static Layers")->addComponent<CachedLayer>();
//   layer->sortingOrder = -1000;    // where the picture sits among the other renderers
//   layer->overBackground = true;   // the bottom of the picture: composed exactly
//   layer->margin = 0.8f;           // world units beyond the view, so a shake stays inside
//   layer->add(*background);  layer->add(*road);
//
// Headless runs with no Renderer never compose. The Renderer skips members; they are
// drawn in their own sort order inside the picture, at the layer's place. It composes
// again when the screen's size or scale changes, the camera turns or moves
// its view out of the composed area, a member moves, is enabled or disabled, or goes;
// after any other change to a member (its mesh, sprite or colour) call invalidate().
// The picture is of one camera's view: a layer is meant to be seen by one camera.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_renderer.h"

namespace eng {

class Camera;
class Texture;

class CachedLayer : public WorldRenderer {
public:
    // World units composed beyond each side of the camera's view.
    float margin = 0.f;
    // Composed over the camera's background colour, which it then covers everywhere:
    // for a layer at the bottom of the picture. Without it the picture starts clear, and
    // soft edges of its members blend twice when the picture is drawn.
    bool overBackground = false;

    CachedLayer() = default;
    CachedLayer(const CachedLayer& other)
        : WorldRenderer(other), margin(other.margin), overBackground(other.overBackground), members_(other.members_) {}

    // Draws `member` from now on (a renderer belongs to one layer at a time).
    void add(WorldRenderer& member);
    // The next frame composes the picture again.
    void invalidate() { valid_ = false; }

    // The composed picture (null before the first), and how often it was composed.
    const Texture* picture() const { return picture_.get(); }
    int compositions() const { return compositions_; }

    void drawWorld(WorldDrawContext& context) override;
    void visitRefs(RefRemap& remap) override;

protected:
    void onRendererEnabled() override;
    void onRendererDisabled() override;

private:
    // What a member looked like when the picture was composed.
    struct MemberState {
        bool drawn = false;
        Affine2 placement;
    };

    std::vector<Ref<WorldRenderer>> members_;
    std::vector<MemberState> composedStates_;
    std::shared_ptr<Texture> picture_;
    DrawList list_;
    bool valid_ = false;
    bool claimed_ = false; // enabled: its members are left to it
    bool failed_ = false;  // no picture could be made: the members draw themselves
    int compositions_ = 0;
    // The view the picture was composed for.
    float pixelsPerUnit_ = 0.f;
    Vec2 viewportSize_;
    float cameraRotation_ = 0.f;
    Vec2 origin_;       // world point at the picture's bottom-left corner
    Vec2 worldSize_;    // world units the picture covers
    int pixelWidth_ = 0, pixelHeight_ = 0;

    MemberState stateOf(const Ref<WorldRenderer>& member, const Camera& camera) const;
    bool stillFits(const WorldDrawContext& context) const;
    void compose(const WorldDrawContext& context);
};

} // namespace eng
