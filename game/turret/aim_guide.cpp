/*
 * Draws the aim line as a row of small discs in a single mesh. Each lateUpdate() first asks
 * aimingNow() whether a shot can be aimed; if not, the mesh is emptied. Otherwise it casts a ray
 * from the turret's pivot along the player's rotation, ends it at the first chain ball or the
 * camera's edge, and refills the fixed point and index arrays.
 */
#include "game/turret/aim_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/chain/ball_control.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_layers.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

constexpr eng::Color kDotColor{1.f, 1.f, 1.f, AimGuide::kDotAlpha};

// Distance along the ray to where it leaves the box; 0 when it starts outside.
float toEdge(eng::Vec2 from, eng::Vec2 dir, const eng::Rect& box) {
    if (!box.contains(from)) return 0.f;
    // Each axis gives the distance to the side the ray heads for, and the smallest is the exit.
    // With 3 units of room right, 2 up and direction (0.6, 0.8), that is min(5, 2.5) = 2.5.
    // Near-zero components are skipped to avoid dividing by them.
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (box.xMax() - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (box.x - from.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (box.yMax() - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (box.y - from.y) / dir.y);
    return t;
}

} // namespace

void AimGuide::visitRefs(eng::RefRemap& remap) { remap(turret); }

void AimGuide::onCreated() {
    mesh_ = std::make_shared<eng::Mesh>();
    object().addComponent<eng::MeshRenderer>(mesh_, nullptr, kDotColor)->sortingOrder = LevelLayers::kAimGuideOrder;
}

std::optional<float> AimGuide::firstContact(eng::Vec2 from, eng::Vec2 dir, std::span<const eng::Ref<MainStart>> lines) {
    constexpr float kContactSquared = MainStart::kBallDistance * MainStart::kBallDistance;
    std::optional<float> nearest;
    for (const eng::Ref<MainStart>& ref : lines) {
        const MainStart* line = ref.get();
        if (!line) continue;
        for (const BallControl* ball : line->GeneratedBalls) {
            if (!ball || !ball->object().activeInHierarchy()) continue;
            const eng::Vec2 toBall = ball->object().position().xy() - from;
            const float along = eng::dot(toBall, dir);
            // Solves for where the moving centre comes within kBallDistance of the ball's centre.
            // For a ball 5 units straight ahead, the root is kBallDistance itself, so t is 5 minus
            // kBallDistance. A negative disc means the ray passes too far to the side.
            const float outside = toBall.lengthSquared() - kContactSquared;
            if (outside <= 0.f) return 0.f; // already touching at the barrel
            const float disc = along * along - outside;
            if (along <= 0.f || disc < 0.f) continue;
            const float t = along - std::sqrt(disc);
            if (!nearest || t < *nearest) nearest = t;
        }
    }
    return nearest;
}

bool AimGuide::aimingNow() const {
    const ControlOfPl* t = turret.get();
    if (GameBean::aimGuide != 1 || GameHUDControl::isGamePause || !t) return false;
    // A window over the level (its dimming takes every touch) puts the aim away with the game.
    if (eng::UiSystem::of(engine()).screenCovered()) return false;
    if (GameHUDControl::gameMode == 1 || GameHUDControl::gameMode == 3) return false; // the slide levels
    // lateUpdate() dereferences these pointers without testing them again, so a new one used there
    // belongs in this check.
    return t->Player_off == 0 && t->CanThrow.x == 0.f && t->Player && t->PivotForNewBalls && t->mainCamera;
}

void AimGuide::hide() {
    if (shown_) mesh_->clear();
    shown_ = false;
    dots_ = 0;
}

void AimGuide::lateUpdate() {
    if (!aimingNow()) {
        hide();
        return;
    }
    const ControlOfPl& t = *turret;
    const eng::Vec2 from = t.PivotForNewBalls->position().xy();
    const eng::Vec2 dir = eng::rotateDegrees({1.f, 0.f}, t.Player->rotation());
    const std::optional<float> contact = firstContact(from, dir, t.SetOfLines);
    const float length = contact ? *contact : toEdge(from, dir, t.mainCamera->worldBounds());
    end_ = from + dir * length;

    dots_ = 0;
    constexpr float kStep = 2.f * eng::kPi / float(kDotSides);
    // Dots sit at 0.21, 0.63, 1.05 and so on, so a length of 1 gets two. The cap of 48 keeps the
    // arrays in bounds and puts the last possible dot at 19.95 units.
    for (float along = 0.5f * kDotSpacing; along <= length && dots_ < kMaxDots; along += kDotSpacing) {
        const eng::Vec2 centre = from + dir * along;
        // A dot owns nine points, its centre and eight rim points, so the third dot starts at 18.
        const auto first = uint32_t(dots_ * (kDotSides + 1));
        points_[first] = {centre, {}, 1.f};
        for (int k = 0; k < kDotSides; ++k) {
            const float a = kStep * float(k);
            points_[first + 1 + uint32_t(k)] = {centre + eng::Vec2{std::cos(a), std::sin(a)} * kDotRadius, {}, 1.f};
            const size_t at = size_t((dots_ * kDotSides + k) * 3);
            indices_[at] = first;
            indices_[at + 1] = first + 1 + uint32_t(k);
            // The modulo joins the last rim point back to the first, closing the disc.
            indices_[at + 2] = first + 1 + uint32_t((k + 1) % kDotSides);
        }
        ++dots_;
    }
    // Only the filled part is handed over, which keeps dots of a longer earlier line out.
    mesh_->setTriangles(std::span(points_.data(), size_t(dots_ * (kDotSides + 1))),
                        std::span(indices_.data(), size_t(dots_ * kDotSides * 3)));
    shown_ = true;
}

} // namespace game
