// The sprites a skeleton renderer draws its attachments with, loaded from the texture
// cache the first time each attachment shows, and where each one sits in its bone's
// space. An image that cannot be loaded is reported once and then skipped.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace eng {

class AttachmentSprites {
public:
    // Null when the image is missing (reported through `reportError`).
    const Sprite* get(const Attachment& attachment, const std::function<void(const std::string&)>& reportError);

    // Bone space to the sprite's space (its pixels, pivot at the centre): the
    // attachment's offset, turn and size.
    static Affine2 placement(const Attachment& attachment, const Sprite& sprite);

private:
    std::vector<std::pair<const Attachment*, Sprite>> sprites_;
};

} // namespace eng
