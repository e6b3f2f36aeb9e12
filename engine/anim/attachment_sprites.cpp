/*
 * Keeps one sprite per attachment, found by the attachment's address, so the attachments must stay
 * in place while this cache is used. A failed load is kept too, as an invalid sprite, which is why
 * it is neither tried nor reported again.
 */
#include "engine/anim/attachment_sprites.h"

#include "engine/assets/asset_error.h"
#include "engine/assets/texture_cache.h"

namespace eng {

const Sprite* AttachmentSprites::get(const Attachment& attachment,
                                     const std::function<void(const std::string&)>& reportError) {
    for (const auto& [a, sprite] : sprites_) {
        if (a == &attachment) return sprite.valid() ? &sprite : nullptr;
    }
    Sprite sprite;
    try {
        // One texture pixel per unit: placement() sizes it.
        sprite = Sprite::whole(TextureCache::shared().get(attachment.image), 1.f);
    } catch (const AssetError& e) {
        if (reportError) reportError("attachment \"" + attachment.name + "\": " + e.what());
    }
    sprites_.emplace_back(&attachment, std::move(sprite));
    // The pointer leads into the vector and holds only until a later call adds an entry.
    return sprites_.back().second.valid() ? &sprites_.back().second : nullptr;
}

Affine2 AttachmentSprites::placement(const Attachment& attachment, const Sprite& sprite) {
    Vec2 size = sprite.size();
    // A width of 64 on a 128-pixel image scales x by 0.5; an empty side scales to 0 instead of
    // dividing by zero.
    Vec2 scale{size.x > 0.f ? attachment.width / size.x : 0.f, size.y > 0.f ? attachment.height / size.y : 0.f};
    return Affine2::fromTRS({attachment.x, attachment.y}, attachment.rotation, scale);
}

} // namespace eng
