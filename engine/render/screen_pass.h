// A screen-space pass (a canvas, a full-screen effect), drawn after the world or, with
// `belowWorld`, before it; by `sortOrder` on each side, then by registration. A canvas
// derives from Component and ScreenPass and registers while enabled:
//
//   class Canvas : public Component, public ScreenPass {
//       void onEnabled() override { registerPass(engine()); }
//       void onDisabled() override { unregisterPass(); }
//       void drawScreen(ScreenDrawContext& ctx) override { ctx.list.fillRect(...); }
//   };
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace eng {

class Engine;
class TextPainter;

struct ScreenDrawContext {
    DrawList& list;
    Vec2 screenSize; // pixels; the list's coordinates run from (0,0) bottom-left to here
    TextPainter& text;
};

class ScreenPass {
public:
    bool belowWorld = false;
    int sortOrder = 0;

    virtual void drawScreen(ScreenDrawContext& context) = 0;

    bool passRegistered() const { return engine_ != nullptr; }

protected:
    ScreenPass() = default;
    ScreenPass(const ScreenPass& other) : belowWorld(other.belowWorld), sortOrder(other.sortOrder) {}
    ScreenPass& operator=(const ScreenPass&) = delete;
    virtual ~ScreenPass();

    void registerPass(Engine& engine);
    void unregisterPass();

private:
    friend class RenderRegistry;
    Engine* engine_ = nullptr;
    uint64_t passSequence_ = 0;
};

} // namespace eng
