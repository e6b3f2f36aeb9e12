// Skeleton data shared by every skeleton made from it: bones (a tree, parents first),
// slots (draw order, bottom first) that show one attachment each, skins that give each
// slot's attachment names a sprite image with its offset and size, event names, and
// animations keying bone rotation/translation/scale and slot colour/attachment.
// Read from our own JSON format; assets/anim/cannon.json is a small example.
//
//   auto data = SkeletonData::load("anim/cannon");   // throws AssetError naming the file and the fault
//
// Coordinates are skeleton units (the renderers scale them), y up, degrees
// counter-clockwise. Bone keys are relative to the set-up pose: rotation and
// translation add to it, scale multiplies it; slot keys are absolute. Before its first
// key a timeline leaves the pose alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace eng {

class AssetRoot;

struct BoneData {
    std::string name;
    int parent = -1; // an earlier bone, or -1 for a root
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = kWhite;
    std::string attachment; // shown in the set-up pose; "" for none
};

// A sprite image placed in its bone's space: centred on (x, y), turned and sized.
struct Attachment {
    std::string name;
    std::string image; // texture asset name, e.g. "anim/cannon/barrel"
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float width = 0.f, height = 0.f;
};

struct Skin {
    struct Entry {
        int slot = 0;
        Attachment attachment;
    };
    std::string name;
    std::vector<Entry> entries;

    const Attachment* find(int slot, std::string_view attachmentName) const;
};

enum class KeyCurve : uint8_t { Linear, Stepped };

struct FloatKey {
    float time = 0.f;
    float value = 0.f;
    KeyCurve curve = KeyCurve::Linear;
};
struct PairKey {
    float time = 0.f;
    float x = 0.f, y = 0.f;
    KeyCurve curve = KeyCurve::Linear;
};
struct ColorKey {
    float time = 0.f;
    Color color;
    KeyCurve curve = KeyCurve::Linear;
};
struct AttachmentKey {
    float time = 0.f;
    std::string name; // "" hides the slot
};

struct BoneTimeline {
    int bone = 0;
    std::vector<FloatKey> rotate;   // degrees added to the set-up rotation
    std::vector<PairKey> translate; // added to the set-up position
    std::vector<PairKey> scale;     // multiplies the set-up scale
};
struct SlotTimeline {
    int slot = 0;
    std::vector<ColorKey> color;
    std::vector<AttachmentKey> attachment;
};
struct EventKey {
    float time = 0.f;
    std::string name;
};

struct SkeletonClip {
    std::string name;
    float duration = 0.f; // the last key or event unless the file says
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events; // by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins; // "default" first when present
    std::vector<std::string> events;
    std::vector<SkeletonClip> animations;

    // `source` names the text in errors (a path). Errors say where: a JSON syntax
    // error by line and column, a bad value by its place ("bones[2].parent").
    static std::shared_ptr<const SkeletonData> parse(std::string_view json, const std::string& source);
    // "<asset root>/<name>.json".
    static std::shared_ptr<const SkeletonData> load(const AssetRoot& root, std::string_view name);
    static std::shared_ptr<const SkeletonData> load(std::string_view name);

    int findBone(std::string_view boneName) const;
    int findSlot(std::string_view slotName) const;
    const Skin* findSkin(std::string_view skinName) const;
    const SkeletonClip* findAnimation(std::string_view animationName) const;
};

} // namespace eng
