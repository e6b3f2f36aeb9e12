/*
 * Turns the live state of a level into an outcome and a JSON object. Most of it is reached through
 * the turret: its lines hold the chains, and it also leads to the boss, the props and the held
 * balls, while the HUD instance and GameBean supply the lost flag, the stars and the held props.
 * levelOutcome tests for a win before a loss, and levelReport builds on it and on the small report
 * helpers. Absent objects become null, zero, false or empty values, so the report has the same
 * top-level keys with or without a turret.
 */
#include "game/automation/level_report.h"

#include <algorithm>
#include <array>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/text_renderer.h"
#include "game/boss/boss_control.h"
#include "game/chain/ball_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

// The index is the line's slot in SetOfLines, not a running count: slots {line, null, line} give 0
// and 2. The balls keep the order of GeneratedBalls, so the line and ball numbers in buffsReport
// can be matched against this output.
nlohmann::ordered_json lineReport(const MainStart& line, size_t index) {
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    for (const BallControl* ball : line.GeneratedBalls) {
        const eng::Vec3 at = ball->object().position();
        balls.push_back({{"color", ball->colorIndex},
                         {"c", ball->c},
                         {"t", ball->t},
                         {"name", ball->object().name},
                         {"x", at.x},
                         {"y", at.y}});
    }
    const CurveCreator* track = line.track();
    return {{"index", index},
            {"track", track ? track->object().name : std::string()},
            {"toGenerate", line.NumberOfBalls},
            {"speed", line.BaseSpeed},
            {"balls", std::move(balls)}};
}

// Indexed by RandomBonuse, so the order matters. The size comes from kBuffKinds: a surplus name
// fails to compile, but a missing one would leave a null pointer.
constexpr std::array<const char*, BonuseCenter::kBuffKinds> kBuffNames{"slow", "multicolour", "lightning", "gold"};

// The marker on the chain (none or one): its buff and the ball carrying it.
nlohmann::ordered_json buffsReport(const ControlOfPl& turret, const BonuseCenter* props) {
    nlohmann::ordered_json buffs = nlohmann::ordered_json::array();
    // CurrentBall counts only while ActiveBonuse is set; otherwise the result is an empty array.
    const BallControl* carrier = props && props->ActiveBonuse ? props->CurrentBall.get() : nullptr;
    if (!carrier) return buffs;
    for (size_t i = 0; i < turret.SetOfLines.size(); ++i) {
        const MainStart* line = turret.SetOfLines[i].get();
        if (!line) continue;
        const auto& balls = line->GeneratedBalls;
        // Searches by pointer identity. A carrier that is in none of the chains adds no entry, so
        // the array can be empty even with an active marker.
        const auto at = std::find(balls.begin(), balls.end(), carrier);
        if (at == balls.end()) continue;
        // Keeps the index inside the name table; a RandomBonuse of -1, for example, comes out as
        // "slow".
        const int kind = std::clamp(props->RandomBonuse, 0, BonuseCenter::kBuffKinds - 1);
        buffs.push_back({{"kind", kBuffNames[size_t(kind)]}, {"line", i}, {"ball", at - balls.begin()}});
    }
    return buffs;
}

// The in-level props the player holds, by button, and what the props are doing.
nlohmann::ordered_json propsReport(const BonuseCenter* props) {
    const GameHUDControl* hud = GameHUDControl::instance;
    const auto& held = GameBean::playerProp;
    // The held numbers come from GameBean and need no turret. Each flag tests its pointer first,
    // so without a HUD or props it reads false.
    return {{"timeBack", held[3]},
            {"bomb", held[4]},
            {"removeColor", held[5]},
            {"effectPlaying", hud && hud->isPlayAnimation},
            {"timeBackRunning", props && props->Back_move},
            {"slowDue", props && props->Buff_1_Slowly},
            {"requests", {{"penetrating", props && props->Fire_ball},
                          {"bomb", props && props->Bomb_ball},
                          {"multicolour", props && props->Buff_5_Multi}}}};
}

// With no default case, compilers can warn when a new state lacks a name. The last return covers a
// value outside the enum.
std::string_view bossStateName(BossControl::State state) {
    switch (state) {
    case BossControl::State::Inactive: return "inactive";
    case BossControl::State::Moving: return "moving";
    case BossControl::State::Attacking: return "attacking";
    case BossControl::State::Waiting: return "waiting";
    case BossControl::State::Dying: return "dying";
    case BossControl::State::Dead: return "dead";
    }
    return "inactive";
}

// Gives JSON null, not an empty object, when there is no turret or no boss.
nlohmann::ordered_json bossReport(const ControlOfPl* turret) {
    const BossControl* boss = turret ? turret->boss.get() : nullptr;
    if (!boss) return nullptr;
    return {{"health", boss->hp},
            {"healthMax", boss->hpMax},
            {"state", bossStateName(boss->state())},
            {"paused", boss->isPaused()},
            {"bulletsInFlight", boss->bulletsInFlight()},
            {"x", boss->object().position().x}};
}

} // namespace

std::string_view outcomeName(LevelOutcome outcome) {
    switch (outcome) {
    case LevelOutcome::Win:
        return "win";
    case LevelOutcome::Lose:
        return "lose";
    case LevelOutcome::Endless:
        return "endless";
    case LevelOutcome::Playing:
        break;
    }
    return "playing";
}

ControlOfPl* levelTurret(eng::Engine& engine) {
    eng::Object* camera = engine.find("Main Camera");
    return camera ? camera->getComponent<ControlOfPl>() : nullptr;
}

LevelOutcome levelOutcome(eng::Engine& engine) {
    const ControlOfPl* turret = levelTurret(engine);
    if (!turret) return LevelOutcome::Playing;
    // An exact comparison: all three components must be 1. It comes before the lost flag, so a
    // turret locked this way is never reported as a loss.
    if (turret->CanThrow == eng::Vec3{1.f, 1.f, 1.f}) {
        // A boss win locks the turret 2 s before it is recorded and its panel opens.
        const GameHUDControl* hud = GameHUDControl::instance;
        const eng::Object* panel = hud ? hud->p_win.get() : nullptr;
        // Only a boss level with an existing, still closed panel waits. Without a boss, or with no
        // panel to look at, the lock alone counts as the win.
        if (turret->boss && panel && !panel->activeSelf()) return LevelOutcome::Playing;
        return LevelOutcome::Win;
    }
    if (!GameHUDControl::isLose) return LevelOutcome::Playing;
    // The lost flag is not enough, as balls may still be on the track: chains of 0, 0 and 5 balls
    // still mean Playing. Empty slots are skipped.
    for (const eng::Ref<MainStart>& line : turret->SetOfLines) {
        if (line && !line->GeneratedBalls.empty()) return LevelOutcome::Playing;
    }
    if (GameBean::selectGameMode == 1) {
        // An endless run is over once its result, stars and gold are recorded.
        const GameHUDControl* hud = GameHUDControl::instance;
        const eng::Object* panel = hud ? hud->p_winEndless.get() : nullptr;
        // A missing panel counts as finished, so a run without one does not stay in Playing
        // forever.
        return !panel || panel->activeSelf() ? LevelOutcome::Endless : LevelOutcome::Playing;
    }
    return LevelOutcome::Lose;
}

std::optional<std::string> brokenLevelMessage(eng::Engine& engine) {
    const eng::Scene* scene = engine.scenes().activeScene();
    if (!scene) return std::nullopt;
    // Looks at root objects only; a note nested under another object would not be found.
    for (const eng::Object* root : scene->roots()) {
        if (root->name != LevelScene::kBrokenMapObject) continue;
        const auto* note = root->getComponent<eng::TextRenderer>();
        std::string text = note ? note->text : "its map cannot be played";
        // Line breaks become spaces to keep the message on one line: "a\nb" turns into "a b".
        std::replace(text.begin(), text.end(), '\n', ' ');
        return scene->name() + ": " + text;
    }
    return std::nullopt;
}

nlohmann::ordered_json levelReport(eng::Engine& engine, const RunFacts& facts) {
    nlohmann::ordered_json report;
    report["outcome"] = outcomeName(levelOutcome(engine));
    const ControlOfPl* turret = levelTurret(engine);
    const GameHUDControl* hud = GameHUDControl::instance;
    report["score"] = turret ? turret->Score : 0;
    report["stars"] = hud ? hud->currLevelStar : 0;
    report["shots"] = facts.shots;
    report["frames"] = facts.frames;
    report["seconds"] = facts.seconds;
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    nlohmann::ordered_json held = nlohmann::ordered_json::array();
    if (turret) {
        for (size_t i = 0; i < turret->SetOfLines.size(); ++i) {
            if (const MainStart* line = turret->SetOfLines[i].get()) lines.push_back(lineReport(*line, i));
        }
        // Adds one entry per slot, null for an empty one, so positions stay meaningful: [2, null,
        // 4] means the second slot is empty.
        for (const eng::Ref<BallControl>* slot : {&turret->SaveComponent, &turret->SaveComponent2, &turret->SaveComponent3}) {
            const BallControl* body = slot->get();
            // Both branches are wrapped because the conditional operator needs a common type for
            // an int and a null.
            held.push_back(body ? nlohmann::ordered_json(body->colorIndex) : nlohmann::ordered_json(nullptr));
        }
        report["buffs"] = buffsReport(*turret, turret->currentBc.get());
        report["props"] = propsReport(turret->currentBc.get());
        report["Player_off"] = turret->Player_off;
        report["CanThrow"] = {turret->CanThrow.x, turret->CanThrow.y, turret->CanThrow.z};
        if (const eng::Object* shot = turret->LastBall.get()) {
            report["shotInFlight"] = {{"x", shot->position().x}, {"y", shot->position().y}, {"name", shot->name}};
        } else {
            report["shotInFlight"] = nullptr;
        }
    } else {
        report["buffs"] = nlohmann::ordered_json::array();
        // Still reports the held props, which do not depend on the turret.
        report["props"] = propsReport(nullptr);
        report["Player_off"] = 0;
        report["CanThrow"] = {0.f, 0.f, 0.f};
        report["shotInFlight"] = nullptr;
    }
    // Without a turret both arrays are empty, so held then has no entries rather than three nulls.
    report["lines"] = std::move(lines);
    report["held"] = std::move(held);
    report["isLose"] = GameHUDControl::isLose;
    report["boss"] = bossReport(turret);
    return report;
}

} // namespace game
