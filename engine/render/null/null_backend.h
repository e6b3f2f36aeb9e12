// A backend without pixels: keeps a copy of each frame's draw list so tests can read
// what was drawn, in which order, by whom, in which colour and where.
#pragma once

#include <vector>

#include "engine/render/render_backend.h"

namespace eng {

class NullBackend : public RenderBackend {
public:
    explicit NullBackend(int width = 750, int height = 1334) : width_(width), height_(height) {}

    void resize(int width, int height) { width_ = width; height_ = height; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void render(const DrawList& list, const FrameSetup& frame) override;

    const std::vector<DrawItem>& items() const { return items_; }
    const FrameSetup& frame() const { return frame_; }
    int framesRendered() const { return frames_; }
    // Items drawn by `source`, in draw order.
    std::vector<const DrawItem*> itemsFrom(const void* source) const;
    // Index in the frame of the first item drawn by `source`; -1 when it drew nothing.
    int indexOf(const void* source) const;

private:
    int width_, height_;
    std::vector<DrawItem> items_;
    FrameSetup frame_;
    int frames_ = 0;
};

} // namespace eng
