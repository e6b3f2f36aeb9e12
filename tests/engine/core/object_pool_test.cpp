/*
 * Checks that an object taken again from an ObjectPool cannot be told from a newly made copy. The
 * main test builds the same effect twice, with a pool and without, spoils a pooled copy in play,
 * and then compares the reused one with a fresh one through the table in fields(). The other tests
 * cover stale references, growth, removed components, changed trees and templates that get no
 * pool. A destroyed copy goes back only at the end of a frame, so they run one before they
 * instantiate again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/particle_emitter.h"
#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/core/object_pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::runFrames;

// An effect's script: counts its starts, points at its own child, and fires a timer.
class Spark : public Component {
public:
    using ReusedAs = Spark;

    // Must read 1 after a reused copy starts; a 2 would mean the count of the earlier life was
    // carried over.
    int starts = 0;
    // Stays at -1 until the timer has fired.
    int timerFiredFrame = -1;
    std::string label = "spark";
    Ref<Object> glow;

    void visitRefs(RefRemap& remap) override { remap(glow); }
    void onStarted() override {
        ++starts;
        // The routine belongs to this life of the copy. If it outlived the destroy, it would write
        // its frame into the next life.
        startRoutine(timer());
    }

private:
    Routine timer() {
        co_await seconds(0.5);
        // Recording the frame number lets two copies that started on the same frame be compared
        // exactly.
        timerFiredFrame = int(engine().time().frameCount);
    }
};

// Not reusable: no ReusedAs of its own.
class Plain : public Component {};

// An inactive effect template: text, sprite, particles, the script and a hidden child.
Object* effectTemplate(Engine& engine) {
    Object* t = engine.createObject("Effect");
    // Switched off before it gets its components, so the template itself never starts. Its copies
    // come out inactive too, until a test switches them on.
    t->setActive(false);
    t->tag = "fx";
    t->layer = 3;
    t->localPosition = {1.f, 2.f, 0.f};
    t->localScale = {0.5f, 0.5f, 1.f};
    auto* text = t->addComponent<TextRenderer>("0");
    text->color = kWhite;
    text->outlineColor = kBlack;
    text->sortingOrder = 20;
    auto* emitter = t->addComponent<ParticleEmitter>();
    emitter->settings.burstCount = 5;
    emitter->settings.maxParticles = 5;
    // With equal limits the particles live exactly 2 s. The comparisons end after about 0.7 s, so
    // the five of the burst are still there in both copies and chance plays no part.
    emitter->settings.lifetimeMin = emitter->settings.lifetimeMax = 2.f;
    // Third component, after the text and the emitter; the test of a removed component relies on
    // this being index 2.
    auto* spark = t->addComponent<Spark>();
    Object* glow = engine.createObject("glow", t);
    glow->setActive(false);
    glow->addComponent<SpriteRenderer>()->sortingOrder = 21;
    // Points inside the template, so a copy has to end up pointing at its own child, in its first
    // life and in later ones.
    spark->glow = glow;
    return t;
}

// What a player or the game could see of a copy, one field per row.
struct Field {
    const char* name;
    // Turns the value into text, so that fields of different types fit one table and a failure
    // prints both sides.
    std::function<std::string(const Object&)> read;
};

template <class T>
std::string str(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string str(Vec3 v) { return str(v.x) + "," + str(v.y) + "," + str(v.z); }
std::string str(Color c) { return str(c.r) + "," + str(c.g) + "," + str(c.b) + "," + str(c.a); }

// The rows reach straight into the first child and the components, so they may only be used on an
// object that still has the shape effectTemplate gives it. A new property that play can change
// needs a row here, or a leftover in it would go unnoticed.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"name", [](const Object& o) { return o.name; }},
        {"tag", [](const Object& o) { return o.tag; }},
        {"layer", [](const Object& o) { return str(o.layer); }},
        {"position", [](const Object& o) { return str(o.localPosition); }},
        {"rotation", [](const Object& o) { return str(o.localRotation); }},
        {"scale", [](const Object& o) { return str(o.localScale); }},
        {"active", [](const Object& o) { return str(o.activeSelf()) + str(o.activeInHierarchy()); }},
        {"parent", [](const Object& o) { return o.parent() ? o.parent()->name : std::string("(root)"); }},
        {"child active", [](const Object& o) { return str(o.children().at(0)->activeSelf()); }},
        {"child count", [](const Object& o) { return str(o.children().size()); }},
        {"text", [](const Object& o) { return o.getComponent<TextRenderer>()->text; }},
        {"text colour", [](const Object& o) { return str(o.getComponent<TextRenderer>()->color); }},
        {"outline colour", [](const Object& o) { return str(o.getComponent<TextRenderer>()->outlineColor); }},
        {"text order", [](const Object& o) { return str(o.getComponent<TextRenderer>()->sortingOrder); }},
        {"text enabled", [](const Object& o) { return str(o.getComponent<TextRenderer>()->enabled()); }},
        {"glow order",
         [](const Object& o) { return str(o.children().at(0)->getComponent<SpriteRenderer>()->sortingOrder); }},
        {"particles", [](const Object& o) { return str(o.getComponent<ParticleEmitter>()->particleCount()); }},
        {"emitting", [](const Object& o) { return str(o.getComponent<ParticleEmitter>()->isEmitting()); }},
        {"script enabled", [](const Object& o) { return str(o.getComponent<Spark>()->enabled()); }},
        {"script started", [](const Object& o) { return str(o.getComponent<Spark>()->hasStarted()); }},
        {"script starts", [](const Object& o) { return str(o.getComponent<Spark>()->starts); }},
        {"script timer", [](const Object& o) { return str(o.getComponent<Spark>()->timerFiredFrame); }},
        {"script label", [](const Object& o) { return o.getComponent<Spark>()->label; }},
        {"script routines",
         [](const Object& o) { return str(o.engine().routines().liveCount(*o.getComponent<Spark>())); }},
        {"glow is its own child",
         [](const Object& o) { return str(o.getComponent<Spark>()->glow.get() == o.children().at(0)); }},
    };
    return table;
}

void expectAlike(const Object& reused, const Object& fresh, const char* when) {
    for (const Field& f : fields()) EXPECT_EQ(f.read(reused), f.read(fresh)) << f.name << " " << when;
}

// Plays a copy and changes everything play can change (its transform under a value
// animation too), then destroys it.
void playAndSpoil(Engine& engine, Object& copy) {
    // Two frames let the script start and the particles burst, so there is real play to undo. The
    // whole routine takes five frames, far less than 0.5 s, so the script's timer is still pending
    // when the copy goes.
    copy.setActive(true);
    runFrames(engine, 2);
    copy.name = "spoilt";
    copy.tag = "other";
    copy.layer = 9;
    copy.localPosition = {7.f, 7.f, 7.f};
    copy.localRotation = 45.f;
    copy.localScale = {3.f, 3.f, 3.f};
    // The new parent stays alive afterwards; the pool must take the copy out from under it, which
    // the "parent" row checks.
    copy.setParent(engine.createObject("elsewhere"));
    auto* text = copy.getComponent<TextRenderer>();
    text->text = "1234";
    text->color = text->color.withAlpha(0.f);
    text->outlineColor = kWhite;
    text->sortingOrder = 99;
    text->setEnabled(false);
    copy.children().at(0)->setActive(true);
    copy.children().at(0)->getComponent<SpriteRenderer>()->sortingOrder = -5;
    copy.getComponent<Spark>()->label = "used";
    // A value animation still running when the copy goes must not carry over.
    TweenSystem::of(engine).scale(copy, 5.f, 10.0);
    runFrames(engine, 2);
    engine.destroy(&copy);
    // The frame whose end carries out the destroy and gives the copy back.
    runFrames(engine, 1);
}

TEST(ObjectPoolTest, ReusedCopyStartsLikeAFreshOne) {
    Engine engine;
    Object* pooled = effectTemplate(engine);
    Object* twin = effectTemplate(engine); // no pool: its copies are fresh
    ASSERT_NE(ObjectPool::attach(*pooled, 1), nullptr);

    Object* first = engine.instantiate(*pooled);
    playAndSpoil(engine, *first);

    Object* reused = engine.instantiate(*pooled);
    Object* fresh = engine.instantiate(*twin);
    // Without this the test could pass by comparing two fresh copies.
    EXPECT_EQ(reused, first) << "the copy given back is the one taken again";
    expectAlike(*reused, *fresh, "when taken");

    reused->setActive(true);
    fresh->setActive(true);
    runFrames(engine, 1);
    // Switched on before the same frame, both copies start together. Any difference now comes from
    // what starting does to leftover state, such as a script that believes it has already started.
    expectAlike(*reused, *fresh, "once started");
    EXPECT_EQ(reused->getComponent<Spark>()->starts, 1);
    EXPECT_EQ(reused->getComponent<ParticleEmitter>()->particleCount(), 5u);
    // With the frame before, this makes 41 frames or about 0.68 s, enough for the 0.5 s timer to
    // fire in both. The recorded frames must match.
    runFrames(engine, 40);
    expectAlike(*reused, *fresh, "after its timer");
}

TEST(ObjectPoolTest, ReferencesToAGivenBackCopyReadAsGone) {
    Engine engine;
    Object* original = effectTemplate(engine);
    ObjectPool::attach(*original, 1);
    Object* copy = engine.instantiate(*original);
    Ref<Object> held(copy);
    Ref<Spark> script(copy->getComponent<Spark>());
    engine.destroy(copy);
    runFrames(engine, 1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(script);
    // The same address comes back, so a Ref cannot go by the address alone: it has to know that
    // the life it was made for is over.
    EXPECT_EQ(engine.instantiate(*original), copy);
    EXPECT_FALSE(held) << "taking it again makes a new life, not the old one";
}

TEST(ObjectPoolTest, DryPoolGrowsAndTakesTheCopiesBack) {
    Engine engine;
    Object* original = effectTemplate(engine);
    ObjectPool* pool = ObjectPool::attach(*original, 2);
    ASSERT_NE(pool, nullptr);
    // The copies are made when the pool is attached, before the first one is asked for.
    EXPECT_EQ(pool->idleCount(), 2u);
    std::vector<Object*> taken;
    // The third request finds nothing idle and makes a new copy, so the pool has made 3 in total,
    // and it later keeps that third one as well.
    for (int i = 0; i < 3; ++i) taken.push_back(engine.instantiate(*original));
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);
    EXPECT_EQ(pool->madeCount(), 3u);
    EXPECT_EQ(pool->idleCount(), 0u);
    for (Object* o : taken) engine.destroy(o);
    runFrames(engine, 1);
    EXPECT_EQ(pool->idleCount(), 3u);
    // Taken once the pool has grown to 3, so that any object made or lost in the 50 rounds shows
    // up as a difference.
    const size_t objects = engine.objectCount();
    for (int i = 0; i < 50; ++i) {
        Object* o = engine.instantiate(*original);
        o->setActive(true);
        runFrames(engine, 1);
        engine.destroy(o);
        runFrames(engine, 1);
    }
    EXPECT_EQ(pool->madeCount(), 3u);
    EXPECT_EQ(engine.objectCount(), objects);
}

TEST(ObjectPoolTest, ComponentRemovedInPlayIsBackInPlaceWhenReused) {
    // A shot ball's flight goes once it is in a chain; its next shot needs it again.
    Engine engine;
    Object* original = effectTemplate(engine);
    ObjectPool* pool = ObjectPool::attach(*original, 1);
    Object* copy = engine.instantiate(*original);
    copy->setActive(true);
    runFrames(engine, 1);
    // Kept for comparing addresses. The pointer is used again below only because the component is
    // expected to come back with the copy; while it is removed, getComponent gives null and the
    // Ref reads as gone.
    Spark* script = copy->getComponent<Spark>();
    Ref<Spark> held(script);
    engine.destroy(script);
    runFrames(engine, 1);
    EXPECT_EQ(copy->getComponent<Spark>(), nullptr);
    EXPECT_FALSE(held);
    engine.destroy(copy);
    runFrames(engine, 1);

    Object* reused = engine.instantiate(*original);
    EXPECT_EQ(reused, copy);
    EXPECT_EQ(reused->getComponent<Spark>(), script) << "the same component, not a new one";
    EXPECT_EQ(reused->components().at(2).get(), script) << "in the template's place";
    EXPECT_EQ(pool->madeCount(), 1u);
    reused->setActive(true);
    runFrames(engine, 1);
    // The first life started it once already, so a 1 here means that it was reset and then started
    // again.
    EXPECT_EQ(script->starts, 1);
    EXPECT_TRUE(script->hasStarted());
}

TEST(ObjectPoolTest, CopyWhoseTreeChangedInPlayIsNotReused) {
    Engine engine;
    Object* original = effectTemplate(engine);
    ObjectPool* pool = ObjectPool::attach(*original, 1);
    Object* copy = engine.instantiate(*original);
    // An added child makes the copy differ from the template, so it may not be handed out again.
    // The next request gets a new copy, which makes two in all.
    engine.createObject("extra", copy);
    engine.destroy(copy);
    runFrames(engine, 1);
    Object* next = engine.instantiate(*original);
    EXPECT_EQ(next->children().size(), original->children().size());
    EXPECT_EQ(pool->madeCount(), 2u);
}

TEST(ObjectPoolTest, TemplateWithAComponentThatCannotBeReusedGetsNoPool) {
    Engine engine;
    std::string error;
    engine.reportError = [&](const std::string& message) { error = message; };
    Object* original = effectTemplate(engine);
    // Placed on the child, not on the top object, so the check has to go through the whole tree.
    // The message must name both the template and the component type.
    original->children().at(0)->addComponent<Plain>();
    EXPECT_EQ(ObjectPool::attach(*original, 4), nullptr);
    EXPECT_NE(error.find("\"Effect\""), std::string::npos) << error;
    EXPECT_NE(error.find("Plain"), std::string::npos) << error;
    // Without a pool the template still works: copies are made and destroyed the ordinary way.
    Object* a = engine.instantiate(*original);
    engine.destroy(a);
    runFrames(engine, 1);
    EXPECT_NE(engine.instantiate(*original), nullptr);
}

} // namespace
} // namespace eng
