// The dotted aim line of the aiming levels: from the barrel to where a shot would first
// meet a chain ball, or to the screen's edge. One mesh, rebuilt in place every frame.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"

namespace game {

class ControlOfPl;
class MainStart;

class AimGuide : public eng::Component {
public:
    static constexpr int kMaxDots = 48;
    static constexpr int kDotSides = 8;
    static constexpr float kDotSpacing = 0.42f; // world units between dot centres
    static constexpr float kDotRadius = 0.075f;
    static constexpr float kDotAlpha = 0.75f;

    eng::Ref<ControlOfPl> turret;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void lateUpdate() override;

    bool shown() const { return shown_; }
    // Where the line stops (a ball's contact point or the screen's edge) while shown.
    eng::Vec2 endPoint() const { return end_; }
    int dotCount() const { return dots_; }

    // Distance along the unit direction `dir` from `from` to the first chain ball a shot
    // would touch (centres kBallDistance apart), if any.
    static std::optional<float> firstContact(eng::Vec2 from, eng::Vec2 dir, std::span<const eng::Ref<MainStart>> lines);

private:
    bool aimingNow() const;
    void hide();

    std::shared_ptr<eng::Mesh> mesh_;
    std::array<eng::Mesh::Point, kMaxDots * (kDotSides + 1)> points_{};
    std::array<uint32_t, kMaxDots * kDotSides * 3> indices_{};
    eng::Vec2 end_;
    int dots_ = 0;
    bool shown_ = false;
};

} // namespace game
