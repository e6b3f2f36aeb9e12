// A simple player for headless runs. Whenever the turret may fire it looks at every chain
// ball in sight, takes the shot that makes the longest run of the firing ball's colour
// (tapping the turret first when the second ball has a better shot), leads the target by
// the chain's motion during the flight, skips targets other balls would shield, and taps
// there. On a boss level it shoots at the boss, leading it along its patrol, unless the
// chain near the hole matters more. It declines the revive offer, so a lost level ends, or
// when told takes it by video once the offer shows.
// When a line comes close to the hole and the player holds in-level props, it fires one
// (time back first).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace game {

class ControlOfPl;
class GameHUDControl;
class MainStart;

class AutoplayBot {
public:
    // A shot: where to touch (world) and how good it is; `found` is false when no ball in
    // sight can be hit.
    struct Move {
        bool found = false;
        eng::Vec2 aim;
        float score = 0.f;
    };

    // What it answers to the revive offer (the command line's `--autoplay revive|decline`).
    enum class ReviveChoice { decline, revive };
    // A revive by video not granted after this long (an abandoned video) is declined.
    static constexpr int kReviveWaitFrames = 20 * 60;

    explicit AutoplayBot(eng::Engine& engine, ReviveChoice revive = ReviveChoice::decline)
        : engine_(engine), reviveChoice_(revive) {}

    // Called between frames: queues the touches of the bot's next move for the coming frame.
    void beforeFrame();
    // The best shot of a ball of colour `color` (negative: a special ball) from where the
    // turret stands now.
    Move bestMove(const ControlOfPl& turret, int color);

    int taps() const { return taps_; }
    int swaps() const { return swaps_; }
    int props() const { return props_; }
    int revivesAsked() const { return revivesAsked_; }
    // Head ball this far along its track (0 to 1) counts as close to the hole.
    static constexpr float kPropNearHole = 0.8f;

private:
    // A chain ball as the bot sees it this frame.
    struct Seen {
        const MainStart* line = nullptr;
        int index = 0;
        eng::Vec2 position;
        float sample = 0.f; // c + t
        float speed = 0.f;  // samples per physics step it is expected to move
        bool target = false; // in the open and on screen
        bool blocks = false; // a shot meets it
    };

    // Where a shot leaves the turret: its base, the firing slot, the barrel's length, the
    // held ball's speed and, sliding, its fixed heading and the base's slide position.
    struct Muzzle {
        eng::Vec2 base;
        eng::Vec2 slot;
        float barrel = 0.f;
        float speed = 0.f;
        bool slide = false;
        eng::Vec2 heading;
        float baseX = 0.f;
        float reachX = 0.f; // how far the base slides either way
    };
    // False while the turret holds no ball to fire.
    bool muzzle(const ControlOfPl& turret, Muzzle& out) const;
    // Where a shot aimed at `aim` leaves (`from`) and, sliding, where the base slides to
    // (`touchX`); false when a sliding base cannot bring its heading onto `aim`.
    static bool leave(const Muzzle& m, eng::Vec2 aim, eng::Vec2& from, float& touchX);
    // A touch at `touch` would fire: clear of the turret, not on the interface, the turret
    // or a base spot, and on the play area.
    bool touchFires(const ControlOfPl& turret, const eng::Camera& camera, eng::Vec2 touch, eng::Vec2 base) const;

    void look(const ControlOfPl& turret);
    eng::Vec2 predict(const Seen& ball, double seconds) const;
    // How good a ball of `color` is next to `ball`; the touching run of its colour around
    // it comes back in groupFirst..groupLast.
    float runScore(const Seen& ball, int color, int& groupFirst, int& groupLast) const;
    // Another ball (not of the target's run) meets a shot from `from` to `to` first.
    bool shielded(const Seen& target, int groupFirst, int groupLast, eng::Vec2 from, eng::Vec2 to, float speed) const;
    void tap(eng::Vec2 world);
    // A shot at a boss level's boss, when it beats `best`.
    void considerBoss(const ControlOfPl& turret, Move& best);
    float bossScore(const ControlOfPl& turret) const;
    // A touch at this world point would land on the interface (a prop button), not the game.
    bool overInterface(eng::Vec2 world) const;
    // Fires a held in-level prop while a line is close to the hole; true when it did.
    bool fireProp(const ControlOfPl& turret);
    // Answers the open revive offer.
    void answerRevive(GameHUDControl& hud);

    eng::Engine& engine_;
    ReviveChoice reviveChoice_;
    uint64_t reviveAskedFrame_ = 0; // frame of the video asked for the open offer (0: none)
    int revivesAsked_ = 0;
    std::vector<Seen> seen_; // kept across frames to spare allocations
    bool lifting_ = false;   // a touch is down and goes up in the coming frame
    eng::Vec2 liftAt_;       // its screen point
    uint64_t lastSwapFrame_ = 0;
    float bossSeenX_ = 0.f; // where the boss stood at the bot's last look
    uint64_t bossSeenFrame_ = 0;
    int taps_ = 0;
    int swaps_ = 0;
    int props_ = 0;
    uint64_t lastPropFrame_ = 0;
};

} // namespace game
