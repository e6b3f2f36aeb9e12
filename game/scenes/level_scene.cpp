/*
 * Registers the level scenes by name prefix and turns a level record and a track map into scene
 * objects. The build path looks up the record, realm and map name, then openMap does the reading
 * and checking that can fail; on failure it leaves a scene with only a message. buildFromMap runs
 * after that and creates objects in dependency order: ball templates, HUD, camera and turret, then
 * a road, end hole and chain line per track, and last the zones, boss and props. Static fields of
 * GameBean and GameHUDControl carry the mode and chapter, and the game mode has to be set before
 * the turret is built, because the turret code reads it.
 */
#include "game/scenes/level_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/particle_emitter.h"
#include "engine/anim/tween_system.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/cached_layer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_layout.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_sprite_renderer.h"
#include "game/chain/camera_shake_effect.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/chain/throw_ball.h"
#include "game/chain/road_shadow_creator.h"
#include "game/chain/shadow_control.h"
#include "game/chain/track_map_file.h"
#include "game/scenes/level_maps.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/endless_level_scene.h"
#include "game/scenes/level_boss.h"
#include "game/scenes/level_turret.h"
#include "game/scenes/level_zones.h"
#include "game/scenes/level_hud.h"
#include "game/scenes/level_layers.h"
#include "game/scenes/level_preparation.h"
#include "game/scenes/level_props.h"
#include "game/scenes/level_effects.h"
#include "game/scenes/realm_table.h"
#include "game/screens/tips_control.h"
#include "game/shell/audio_player.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Color;
using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;

// Twice the camera's orthographicSize of 7 set in buildFromMap; change both together, or the
// background is scaled for the wrong view height.
constexpr float kScreenHeight = 14.f;  // world units the portrait camera shows
constexpr float kHoleSize = 1.5f;      // world units across
constexpr float kGlowSize = 2.8f;
constexpr double kHoleTurnSeconds = 6.0;
constexpr double kGlowPulseSeconds = 0.6;
// level_turret.cpp keeps an equal constant for held balls; if the two differ, a ball's shadow sits
// differently in the turret and in the chain.
constexpr Vec3 kBallShadowOffset{0.07f, -0.09f, 0.f};
constexpr Vec3 kRoadShadowOffset{0.10f, -0.14f, 0.f};
constexpr float kUvPerWidth = 1.f; // one paving tile per road width along the track

// End-hole skins by skin index; the equipped one is shown (the first until the HUD picks).
constexpr const char* kHoleSkinArt[] = {"art/level/portal_blue", "art/level/portal_amber", "art/level/portal_violet"};
constexpr const char* kGlowArt = "art/level/danger_glow";

// The pictures the map names and the hole and glow every level draws, fetched before
// anything is built: art that is missing, unreadable or outside the assets folder stops
// the level like a broken map does.
void loadLevelArt(const TrackMap& map, const std::string& mapFile) {
    // The textures returned here are dropped: the call is made for its exception. buildFromMap
    // fetches the hole and glow art again with no try around it, so a bad picture has to show up
    // here, before any object exists.
    eng::TextureCache& textures = eng::TextureCache::shared();
    // Rethrows an asset failure as a MapError, the one type openMap catches, and adds the map file
    // and the picture's role to the text.
    auto load = [&](const std::string& what, const std::string& name) {
        try {
            textures.get(name);
        } catch (const eng::AssetError& e) {
            throw MapError(mapFile + ": " + what + " art \"" + name + "\": " + e.what());
        }
    };
    if (!map.background.empty()) load("background", map.background);
    load("road", kGlowArt);
    for (const char* name : kHoleSkinArt) load("hole", name);
    for (size_t i = 0; i < map.zones.size(); ++i) {
        // Zones are counted from 1 in the message, so a bad picture in zones[0] is reported as
        // "zone 1". A zone without art is skipped.
        if (!map.zones[i].art.empty()) load("zone " + std::to_string(i + 1), map.zones[i].art);
    }
}

// The realm's own pictures, which replace the map's: one that cannot be drawn stops the
// level with a line naming the realm and the file.
void loadRealmArt(const Realm& realm) {
    const auto pictures = realm.pictures();
    for (const std::string_view name : pictures) {
        try {
            eng::TextureCache::shared().get(name);
        } catch (const eng::AssetError& e) {
            // The name is a string_view, which has to become a std::string before it can be joined
            // with +.
            throw MapError(std::string(realm.name) + ": art \"" + std::string(name) + "\": " + e.what());
        }
    }
}

// The first object keeps the bare name and later ones count from 1: "Track", "Track (1)", "Track
// (2)".
std::string suffixed(const std::string& name, size_t index) {
    return index == 0 ? name : name + " (" + std::to_string(index) + ")";
}

// A strip along the samples, `width` across; texture u runs along the track.
std::shared_ptr<eng::Mesh> roadMesh(const std::vector<Vec3>& samples, float width) {
    // Each sample gives two strip points, half a width to either side of the track. For samples
    // (0,0), (1,0), (2,0) and width 0.85, the middle one has tangent (1,0) and normal (0,1), so
    // its points are (1, 0.425) and (1, -0.425), with u = 1 / 0.85, about 1.18.
    std::vector<Vec2> points, uvs;
    points.reserve(samples.size() * 2);
    uvs.reserve(samples.size() * 2);
    float along = 0.f;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The direction comes from the samples on both sides, which smooths the edges in bends.
        // The first and last samples have one neighbour and stand in for the missing one
        // themselves.
        const Vec2 prev = samples[i == 0 ? 0 : i - 1].xy();
        const Vec2 next = samples[std::min(i + 1, samples.size() - 1)].xy();
        const Vec2 tangent = (next - prev).normalized();
        const Vec2 normal{-tangent.y, tangent.x};
        const Vec2 p = samples[i].xy();
        // Adds up real distances instead of counting samples, so the paving keeps its size where
        // samples are unevenly spaced.
        if (i > 0) along += eng::distance(samples[i - 1].xy(), p);
        const float u = along / width * kUvPerWidth;
        // The left point goes in before the right one for each sample, and the uvs follow the same
        // order; swapping one list alone would mirror the texture across the road.
        points.push_back(p + normal * (width * 0.5f));
        points.push_back(p - normal * (width * 0.5f));
        uvs.push_back({u, 0.f});
        uvs.push_back({u, 1.f});
    }
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->setStrip(points, uvs);
    return mesh;
}

// The position is local, so it is relative to the parent when one is given and to the world
// otherwise.
Object* spriteObject(Scene& scene, const std::string& name, eng::Sprite sprite, Vec3 position, int order,
                     Object* parent = nullptr) {
    Object* o = scene.createObject(name, parent);
    o->localPosition = position;
    o->addComponent<eng::SpriteRenderer>(std::move(sprite))->sortingOrder = order;
    return o;
}

// A ball template: body and gloss in one renderer, a shadow child that keeps its offset.
Object* ballTemplate(Scene& scene, const std::string& name, eng::Sprite frame, const eng::Sprite& gloss,
                     const eng::Sprite& shadow, float convertSpeed, bool isEnd) {
    Object* ball = scene.createObject(name);
    // The template itself stays switched off; play uses copies of it, such as the "BaseBall" made
    // for the first track.
    ball->setActive(false);
    auto* renderer = ball->addComponent<BallSpriteRenderer>();
    renderer->sprite = std::move(frame);
    renderer->gloss = gloss;
    renderer->sortingOrder = LevelLayers::kChainOrder;
    auto* body = ball->addComponent<BallControl>();
    body->convertSpeed = convertSpeed;
    body->isBallEnd = isEnd;
    // Shot balls meet chain balls through these.
    ball->addComponent<eng::CircleCollider>()->radius = 0.5f * MainStart::kBallDistance;
    if (isEnd) body->colorIndex = kEndBallIndex;

    Object* shade = scene.createObject("shadow", ball);
    shade->localPosition = kBallShadowOffset;
    auto* shadowRenderer = shade->addComponent<eng::SpriteRenderer>(shadow);
    shadowRenderer->sortingOrder = LevelLayers::kBallShadowOrder;
    shadowRenderer->upright = true;
    // The same offset is set as the child's position and in its ShadowControl; the two have to
    // agree.
    shade->addComponent<ShadowControl>()->setOffXY = kBallShadowOffset;
    return ball;
}

// Sparks that trail behind the effect as it runs along the track.
Object* trailEffect(Scene& scene, const std::string& name, Color head, Color tail, float rate, float size) {
    Object* effect = scene.createObject(name);
    effect->setActive(false);
    auto* emitter = effect->addComponent<eng::ParticleEmitter>();
    eng::ParticleSettings& s = emitter->settings;
    s.rate = rate;
    s.looping = true;
    // Room to spare: at the rate of 140 a second used here and a longest life of 0.8 s, about 112
    // sparks are alive at once.
    s.maxParticles = 256;
    s.radius = 0.12f;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 0.2f;
    s.speedMax = 0.9f;
    s.spread = 360.f;
    s.sizeMin = size * 0.5f;
    s.sizeMax = size;
    s.sizeOverLife = {{0.f, 1.f}, {1.f, 0.2f}};
    // Blends from head to tail colour by half of a spark's life, then fades out in the tail
    // colour, so it does not vanish abruptly.
    s.colorOverLife = {{0.f, head}, {0.5f, tail}, {1.f, tail.withAlpha(0.f)}};
    s.additive = false; // light blended over the pale road would wash out to white
    // World space leaves sparks where they were born while the effect moves on; in local space
    // they would travel with it and there would be no trail.
    s.space = eng::SimulationSpace::World;
    emitter->sortingOrder = LevelLayers::kEffectOrder;
    return effect;
}

void buildSound(Scene& scene) {
    eng::Engine& engine = eng::Engine::current();
    ensureAudioPlayer(engine);
    Object* centre = scene.createObject("Sound Center");
    auto* clips = centre->addComponent<SoundCenter>();
    for (const SoundCenter::NamedClip& named : SoundCenter::clipFields) {
        if (named.name == "Music") continue; // the level's music comes from the audio player
        // Writes through the member pointer in the clipFields table, so a clip added to that table
        // is loaded here with no further change, from "level/" plus its name.
        clips->*named.field = loadClipOrWarn(engine, "level/" + std::string(named.name));
    }
    for (int i = 0; i < 10; ++i) scene.createObject("SC " + std::to_string(i), centre)->addComponent<eng::AudioSource>();
}

// Makes its own camera because buildFromMap, which makes the usual one, does not run for a broken
// level. Running both would give the scene two objects named "Main Camera".
void buildBrokenLevel(Scene& scene, const std::string& message) {
    Object* cameraObject = scene.createObject("Main Camera");
    cameraObject->localPosition = {0.f, 0.f, -10.f};
    cameraObject->addComponent<eng::Camera>()->background = Color::rgb(0x20242e);
    Object* note = scene.createObject(std::string(LevelScene::kBrokenMapObject));
    auto* text = note->addComponent<eng::TextRenderer>(message);
    text->fontSize = 0.32f;
    text->wrapWidth = 7.f;
    text->color = Color::rgb(0xffd0c0);
}

} // namespace

void registerLevelScenes(eng::SceneManager& scenes) {
    // The prefix ends in a space and the number follows it, as in "Level 12". The preparation
    // steps are registered with the builder so that openMap can take their results.
    scenes.registerNumbered("Level ", eng::SceneBuilder{[](Scene& scene, int number) { LevelScene::build(scene, number); },
                                                        LevelPreparation::steps});
    scenes.registerNumbered(std::string(EndlessLevelScene::kScenePrefix),
                            eng::SceneBuilder{[](Scene& scene, int number) { EndlessLevelScene::build(scene, number); },
                                              EndlessLevelScene::preparation});
}

std::string LevelScene::mapNameForLevel(int number) {
    const GameData& data = GameData::instance();
    if (number == 0) return LevelMaps::mapName(data.levelGuideData);
    // Levels count from 1 and the table from 0, so level 3 reads levelData[2]. The range check
    // comes first because the cast to size_t would turn a negative index into a huge one.
    if (number < 1 || number > static_cast<int>(data.levelData.size())) return {};
    return LevelMaps::mapName(data.levelData[size_t(number - 1)]);
}

// Passes the global root itself, since openMap compares addresses to decide whether a prepared map
// may be used.
void LevelScene::build(Scene& scene, int number) { build(scene, number, eng::AssetRoot::global()); }

void LevelScene::build(Scene& scene, int number, const eng::AssetRoot& maps) {
    // A scene "Level N" is chapter play whatever ran before it.
    GameBean::selectGameMode = 0;
    // The record is found by the scene's name, while the map name and realm come from `number`; a
    // caller has to pass a scene whose name carries the same number.
    const LevelData* record = ControlOfPl::levelRecord(scene.name());
    // A made-up level would start with its stars lit at no score.
    const std::string missing = "there is no level " + std::to_string(number) +
                                " in the level table (it has levels 0 to " +
                                std::to_string(GameData::instance().levelData.size()) + ")";
    const Realm& realm = RealmTable::forLevel(number);
    std::optional<TrackMap> map = openMap(scene, record, missing, mapNameForLevel(number), realm, maps);
    // openMap has already put the message in the scene. Leaving here also keeps currentLevelID as
    // it was.
    if (!map) return;
    // A chapter level opened by name counts as the level chosen.
    if (number >= 1) GameBean::currentLevelID = number - 1;
    // The record can be dereferenced here: openMap returns no map when it is null.
    buildFromMap(scene, *map, *record, realm);
}

std::optional<TrackMap> LevelScene::openMap(Scene& scene, const LevelData* record, const std::string& missing,
                                            const std::string& mapName, const Realm& realm,
                                            const eng::AssetRoot& maps) {
    // Has to come before the try block, which dereferences the record in the misfit check.
    if (!record) {
        eng::Engine::current().error(scene.name() + ": " + missing);
        buildBrokenLevel(scene, "This level cannot be played:\n" + missing);
        return std::nullopt;
    }
    // Nothing inside the try creates scene objects, so a failure at any of these steps leaves no
    // half-built level beside the message.
    try {
        // What the loading screen prepared comes from the shared assets only.
        std::optional<TrackMap> prepared;
        if (&maps == &eng::AssetRoot::global()) prepared = LevelPreparation::takeMap(mapName);
        // A prepared map and a freshly read one go through the same checks below, so preparation
        // skips only the reading.
        TrackMap map = prepared ? std::move(*prepared) : TrackMapFile::load(maps, mapName);
        const std::string file = maps.file(TrackMapFile::assetName(mapName), ".json").string();
        // An empty string means the record and the map's kind go together; otherwise the text says
        // why they do not.
        if (std::string misfit = LevelMaps::misfit(*record, map.kind); !misfit.empty()) {
            throw MapError(file + ": " + misfit);
        }
        // Runs before the realm replaces pictures, so a map that names a bad background is refused
        // even if the realm would have covered it. The realm's own pictures are checked after
        // dressing.
        loadLevelArt(map, file);
        realm.dress(map);
        loadRealmArt(realm);
        return map;
    } catch (const MapError& e) {
        eng::Engine::current().error(e.what());
        buildBrokenLevel(scene, std::string("This level's map cannot be played:\n") + e.what());
        return std::nullopt;
    }
}

// Expects a map that came through openMap: it reads tracks.front() without a check, so there has
// to be at least one track, and it fetches textures with no handler for failures.
void LevelScene::buildFromMap(Scene& scene, const TrackMap& map, const LevelData& level, const Realm& realm) {
    eng::Engine& engine = eng::Engine::current();
    eng::TextureCache& textures = eng::TextureCache::shared();
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine);
    const float diameter = MainStart::kBallDistance;

    // Set before buildLevelTurret, which reads it to decide whether the base spots are created.
    GameHUDControl::gameMode = level.gameMode;
    LevelLayers::apply(engine.physics());
    // The HUD plays the music of the chapter it is told, as chosen from the chapter cards.
    GameHUDControl::chapterIndex = static_cast<int>(realm.music) - static_cast<int>(MusicName::bg_chapter1);

    // The background, the roads and their shadows never move: one picture draws them.
    auto* staticLayers = scene.createObject("Static Layers")->addComponent<eng::CachedLayer>();
    staticLayers->sortingOrder = LevelLayers::kBackgroundOrder;
    staticLayers->overBackground = true;
    if (!map.background.empty()) {
        // The smaller pixel density gives the larger picture, so it covers the view both ways. If
        // the widest aspect were 1, a 1000 by 1400 picture would get min(100, 71.4) = 71.4 pixels
        // per unit and be drawn 14 wide and 19.6 high, with the extra height outside the view.
        auto tex = textures.get(map.background);
        // As tall as the view and at least as wide as the widest screen, so no edge of
        // the window shows past the picture.
        const float pixelsPerUnit = std::min(float(tex->height()) / kScreenHeight,
                                             float(tex->width()) / (kScreenHeight * eng::ScreenLayout::kWidestAspect));
        Object* background = spriteObject(scene, "Background", eng::Sprite::whole(tex, pixelsPerUnit),
                                          {0.f, 0.f, 10.f}, LevelLayers::kBackgroundOrder);
        staticLayers->add(*background->getComponent<eng::SpriteRenderer>());
    }
    buildSound(scene);

    // Ball templates and the level's frame table.
    const float convert = BallArt::convertSpeed(diameter, map.tracks.front().interval);
    const eng::Sprite gloss = BallArt::gloss(diameter);
    const eng::Sprite shadow = BallArt::shadow(diameter);
    // The turret is given this same table further down, so the template's first look and the
    // turret's frames come from one source.
    auto frames = LevelPreparation::takeBallFrames(diameter);
    Object* simpleBall =
        ballTemplate(scene, "SimpleBall", frames->ballSpritesList[0].imgBall[0], gloss, shadow, convert, false);
    Object* endBall = ballTemplate(scene, "BallEnd", BallArt::endCap(diameter), gloss, shadow, convert, true);

    // Created before the turret, holes and props because each of those steps reads or fills fields
    // of the HUD.
    Object* hudObject = scene.createObject("GameHUD");
    auto* hud = hudObject->addComponent<GameHUDControl>();
    buildLevelHud(*hud);
    hud->BallEnd = endBall;
    hud->ps_start = trailEffect(scene, "PS Start", Color::rgb(0xfff2a0), Color::rgb(0xf59a12), 140.f, 0.3f);
    hud->ps_end = trailEffect(scene, "PS End", Color::rgb(0xff8a5a), Color::rgb(0xd81e12), 140.f, 0.28f);
    hud->DestroyBall = buildDestroyBurst(scene);
    hud->scoresText = buildScoreText(scene);
    TipsControl::create(engine);

    Object* cameraObject = scene.createObject("Main Camera");
    cameraObject->localPosition = {0.f, 0.f, -10.f};
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->orthographicSize = 7.f;
    camera->background = realm.ground;
    // Has to come before the lookup below, which sizes the static picture's margin by the shake
    // amount.
    addCameraShake(*cameraObject);
    // A shake moves the camera over the picture instead of composing it again.
    if (auto* shaker = cameraObject->getComponent<CameraShakeEffect>()) staticLayers->margin = shaker->shakeAmount;
    auto* turret = cameraObject->addComponent<ControlOfPl>();
    // SimpleBall and ballSpritesData have to be set before buildLevelTurret: it attaches a pool to
    // the first and takes the held ball's frames from the second.
    turret->SimpleBall = simpleBall;
    turret->ballSpritesData = frames;
    turret->sceneLevel = level;
    // Also fills the HUD's three special ball templates, so the HUD is passed along with the
    // turret.
    buildLevelTurret(scene, *turret, *hud, map);

    auto roadTexture = textures.get(realm.road);
    for (const char* name : kHoleSkinArt) {
        auto skin = textures.get(name);
        // Dividing the pixel width by the wanted size makes each skin 1.5 units wide whatever its
        // resolution: 300 pixels give 200 pixels per unit. The list is filled before the track
        // loop, which takes its first entry.
        hud->spx_dongkou_list.push_back(eng::Sprite::whole(skin, float(skin->width()) / kHoleSize));
    }
    auto glowTexture = textures.get(kGlowArt);

    // Lines are appended in track order, so SetOfLines[i] on the turret belongs to map.tracks[i].
    for (size_t i = 0; i < map.tracks.size(); ++i) {
        const TrackMapTrack& source = map.tracks[i];

        Object* trackObject = scene.createObject(suffixed("Track", i));
        auto* track = trackObject->addComponent<CurveCreator>();
        track->EvoPoint = source.controlPoints;
        track->SetOfPoints = source.samples;
        track->interval = source.interval;

        Object* road = scene.createObject(suffixed("Road", i));
        road->addComponent<eng::SortingGroup>()->sortingOrder = LevelLayers::kRoadOrder;
        auto* roadRenderer = road->addComponent<eng::MeshRenderer>(roadMesh(source.samples, kRoadWidth), roadTexture);
        roadRenderer->texturePixelsPerUv = 128.f;
        staticLayers->add(*roadRenderer);
        Object* roadShadow = scene.createObject("Road Shadow", road);
        // The shadow is a child of the road, so this offset is measured from the road and follows
        // it.
        roadShadow->localPosition = kRoadShadowOffset;
        roadShadow->addComponent<eng::SortingGroup>();
        // Starts with neither mesh nor texture, just a dark tint at 30% opacity. The renderer is
        // added before RoadShadowCreator, so it is already there when that component goes on.
        staticLayers->add(*roadShadow->addComponent<eng::MeshRenderer>(nullptr, nullptr, Color{0.1f, 0.08f, 0.02f, 0.3f}));
        roadShadow->addComponent<RoadShadowCreator>();

        const Vec3 holeAt{source.hole, 0.f};
        Object* hole = spriteObject(scene, suffixed("Finish Base", i),
                                    hud->spx_dongkou_list.front(), holeAt,
                                    LevelLayers::kHoleOrder);
        // Linear easing keeps the speed even where one turn meets the next; another curve would
        // make the endless spin pulse every six seconds.
        tweens.localRotate(*hole, -360.f, kHoleTurnSeconds).ease(eng::Ease::Linear).loops(-1);
        Object* glow = spriteObject(scene, suffixed("Lose Glow", i),
                                    eng::Sprite::whole(glowTexture, float(glowTexture->width()) / kGlowSize), holeAt,
                                    LevelLayers::kGlowOrder);
        tweens.fade(*glow->getComponent<eng::SpriteRenderer>(), 0.45f, kGlowPulseSeconds)
            .from(1.f)
            .ease(eng::Ease::SineInOut)
            .loops(-1, eng::LoopMode::Yoyo);
        // The glow starts hidden; its chain line receives it as LoseGlow below.
        glow->setActive(false);

        // The lines of all tracks are components of the one camera object, so a lookup by type
        // there cannot tell them apart; use SetOfLines to reach a particular one.
        auto* line = cameraObject->addComponent<MainStart>();
        // Only the second track is stored here; on a map with one track this loop leaves the field
        // untouched.
        if (i == 1) turret->SetOfLinesCC2 = trackObject;
        line->LoseGlow = glow;
        turret->SetOfLines.push_back(line);

        // The probe has a ball body but no renderer, and is tied to its own track and line so that
        // it measures against the right curve.
        Object* probe = scene.createObject(suffixed("TimeBall", i));
        probe->setActive(false);
        auto* timeBall = probe->addComponent<BallControl>();
        timeBall->ccObject = track;
        timeBall->msScript = line;
        line->TimeBall = timeBall;

        // A root: the balls generated beside it are roots too, and cheap to move. The
        // turret gives the second line a copy of it.
        if (i == 0) {
            Object* baseBall = engine.instantiate(*simpleBall);
            baseBall->name = "BaseBall";
            line->BaseBall = baseBall;
        }
    }
    // Comes after the loop so that the turret passed on already holds the line of every track; the
    // boss and the props below rely on the same order.
    LevelZones::build(scene, map, *turret);
    if (level.gameMode == 3) LevelBoss::build(scene, *turret, map);
    auto* props = cameraObject->addComponent<BonuseCenter>();
    buildLevelProps(scene, *props, *hud, level.levelId);
}

} // namespace game
