// How far the cannon's art reaches from its base's centre as it turns, read from its
// skeleton: what the level tests keep holes and pads clear of.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_root.h"
#include "engine/core/math.h"

namespace game {

// In skeleton units: every attachment drawn in the set-up pose (the muzzle flash is clear
// until a shot).
inline float cannonReachInSkeletonUnits() {
    std::ifstream file(eng::AssetRoot::global().file("anim/cannon", ".json"));
    const nlohmann::json skeleton = nlohmann::json::parse(file);
    std::map<std::string, eng::Vec2> boneAt;
    for (const auto& bone : skeleton["bones"]) {
        eng::Vec2 at{bone.value("x", 0.f), bone.value("y", 0.f)};
        if (bone.contains("parent")) at = at + boneAt.at(bone["parent"].get<std::string>());
        boneAt[bone["name"].get<std::string>()] = at;
    }
    std::map<std::string, std::string> boneOfShownSlot;
    for (const auto& slot : skeleton["slots"]) {
        const std::string colour = slot.value("color", std::string("ffffffff"));
        if (colour.size() == 8 && colour.substr(6) == "00") continue;
        boneOfShownSlot[slot["name"].get<std::string>()] = slot["bone"].get<std::string>();
    }
    float reach = 0.f;
    for (const auto& [skinName, slots] : skeleton["skins"].items()) {
        for (const auto& [slotName, attachments] : slots.items()) {
            const auto bone = boneOfShownSlot.find(slotName);
            if (bone == boneOfShownSlot.end()) continue;
            for (const auto& [name, a] : attachments.items()) {
                const eng::Vec2 centre = boneAt.at(bone->second) + eng::Vec2{a.value("x", 0.f), a.value("y", 0.f)};
                const float x = std::abs(centre.x) + 0.5f * a.value("width", 0.f);
                const float y = std::abs(centre.y) + 0.5f * a.value("height", 0.f);
                reach = std::max(reach, std::hypot(x, y));
            }
        }
    }
    return reach;
}

} // namespace game
