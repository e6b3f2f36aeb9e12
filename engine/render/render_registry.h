// Per engine: the cameras, world renderers, sorting groups and screen passes that are
// enabled now, and the screen size they draw into. Components register themselves
// while enabled; the Renderer reads the lists in draw order. Headless runs with no
// Renderer keep the lists but draw nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/sort_key.h"

namespace eng {

class Camera;
class Engine;
class Object;
class ScreenPass;
class SortingGroup;
class WorldRenderer;

class RenderRegistry final : public EngineService {
public:
    explicit RenderRegistry(Engine&) {}
    // The registry of `engine`, made on first use.
    static RenderRegistry& of(Engine& engine) { return engine.service<RenderRegistry>(); }

    // Screen size in pixels (the letterboxed game screen); cameras follow it. The
    // Renderer sets it each frame and puts the default back when it goes.
    static constexpr Vec2 kDefaultScreenSize{750.f, 1334.f};
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size);

    void add(WorldRenderer& renderer);
    void remove(WorldRenderer& renderer);
    void add(SortingGroup& group);
    void remove(SortingGroup& group);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(ScreenPass& pass);
    void remove(ScreenPass& pass);

    // World renderers in draw order. Keys are refreshed each call; the previous order
    // is the starting point, so a frame where little moved costs one pass.
    const std::vector<WorldRenderer*>& sortedRenderers();
    // The key a renderer sorts by now: its groups' levels, then its own.
    SortKey keyOf(const WorldRenderer& renderer) const;
    // Cameras by depth, then creation order.
    const std::vector<Camera*>& cameras();
    Camera* mainCamera();
    // Screen passes by (belowWorld first, sortOrder, registration).
    const std::vector<ScreenPass*>& screenPasses();

    // Entries of the renderer list, the holes of renderers gone since the last sort
    // included: at most twice the live ones (plus a little), drawn or not.
    size_t rendererCount() const { return renderers_.size(); }
    // How the last sort went: element moves of the incremental pass, and whether it
    // gave up and sorted from scratch.
    size_t lastSortMoves() const { return lastMoves_; }
    bool lastSortWasFull() const { return lastFull_; }

private:
    Vec2 screenSize_ = kDefaultScreenSize;
    void closeHoles();

    std::vector<WorldRenderer*> renderers_; // kept in last frame's draw order
    size_t holes_ = 0;                      // null entries in renderers_
    std::vector<SortingGroup*> groups_;
    std::unordered_map<const Object*, SortingGroup*> groupOf_;
    std::vector<Camera*> cameras_;
    std::vector<ScreenPass*> passes_;
    uint64_t nextPassSequence_ = 1;
    size_t lastMoves_ = 0;
    bool lastFull_ = false;
};

} // namespace eng
