/*
 * Checks the path from skeleton JSON to a posed skeleton. SkeletonData is the parsed, shared and
 * constant description, and faults in its text come out as AssetError. A Skeleton is built on that
 * data and holds what may change: bone transforms, slot colours, attachments and the chosen skin.
 * World transforms are worked out on request from the local ones, so updateWorldTransform must run
 * before they are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/asset_root.h"

namespace eng {
namespace {

// Loads the sample once and shares it among the tests. That works because the data is const; the
// tests make their changes on their own Skeleton. If the load throws, the static stays unset and
// the next call tries again.
std::shared_ptr<const SkeletonData> cannon() {
    static auto data = SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/cannon");
    return data;
}

TEST(SkeletonData, TheSampleCannonLoads) {
    auto data = cannon();
    EXPECT_EQ(data->name, "cannon");
    EXPECT_EQ(data->bones.size(), 4u);
    // A bone's parent is an index into the same bones array, so it can be compared directly with
    // what findBone returns.
    EXPECT_EQ(data->bones[size_t(data->findBone("muzzle"))].parent, data->findBone("barrel"));
    ASSERT_NE(data->findAnimation("daiji"), nullptr);
    ASSERT_NE(data->findAnimation("fashe"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("daiji")->duration, 1.f);
    EXPECT_FLOAT_EQ(data->findAnimation("fashe")->duration, 0.5f);
    EXPECT_EQ(data->skins.front().name, "default");
    EXPECT_NE(data->findSkin("brass"), nullptr);
    EXPECT_NE(data->findSkin("jade"), nullptr);
    // The flash is transparent in the set-up pose, so it stays unseen until an animation keys its
    // colour. The set-up pose test below relies on this value too.
    EXPECT_FLOAT_EQ(data->slots[size_t(data->findSlot("flash"))].color.a, 0.f);
}

TEST(SkeletonData, BrokenFilesSayWhereTheFaultIs) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The first text is not valid JSON, so its fault is given by line number. The others parse as
    // JSON but break a rule of the format, and are located by a path such as bones[0].parent. In
    // that case "b" does exist, but it is listed after its child: a parent must come first.
    const Case cases[] = {
        {"{\"bones\": [\n  {\"name\": \"root\",}\n]}", "test.json:2:"},
        {R"({"slots": []})", "\"bones\" is missing"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0].parent: \"b\" is not a bone listed"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: \"a\" appears twice"},
        {R"({"bones": [{"name": "a", "x": "far"}]})", "bones[0].x: expected a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "slots[0].bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "12345"}]})",
         "slots[0].color: expected a colour"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slots[0].attachment: \"x\" is in no skin"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"nope": {}}}})", "skins.default.nope"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"image": "i", "width": 0, "height": 4}}}}})",
         "skins.default.s.x: width and height"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"events": [{"time": 0.1, "name": "boom"}]}}})",
         "animations.go.events[0].name: \"boom\" is not in the event list"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [
             {"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}}}}})",
         "animations.go.bones.a.rotate[1].time: keys must be in time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"spin": []}}}}})",
         "animations.go.bones.a.spin"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [
             {"time": 0, "value": 1, "curve": "bezier"}]}}}}})",
         "rotate[0].curve: \"bezier\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            SkeletonData::parse(c.json, "test.json");
            // Reached when parse accepts the broken text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            std::string message = e.what();
            // rfind with position 0 can match at the very start alone, so this checks that the
            // message begins with the name given to parse.
            EXPECT_EQ(message.rfind("test.json", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(SkeletonData, AMissingFileNamesItsPath) {
    try {
        SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/no_such_skeleton");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        // The caller gives the path without an extension, and the message must show the one that
        // was looked for, with ".json" added.
        EXPECT_NE(std::string(e.what()).find("anim/no_such_skeleton.json"), std::string::npos) << e.what();
    }
}

TEST(Skeleton, BoneWorldTransformsFollowTheChain) {
    struct Case {
        const char* what;
        const char* bones; // a parent and its child
        Vec2 childOrigin;  // the child's (0,0) in skeleton space
        Vec2 childTip;     // the child's (1,0)
    };
    // In the second case the parent stands at (10, 0) turned by 90 degrees, so the child's offset
    // (5, 0) becomes (0, 5) and its origin (10, 5); its tip points up to (10, 6). In the third the
    // two turns make 180 degrees, so the tip lies at x = 0 - 1. In the fourth the scale turns
    // offset (1, 1) into (2, 3) and the unit tip into 2.
    const Case cases[] = {
        {"translations add", R"([{"name": "p", "x": 10, "y": 2}, {"name": "c", "parent": "p", "x": 5}])",
         {15.f, 2.f}, {16.f, 2.f}},
        {"a parent's turn carries the child round",
         R"([{"name": "p", "x": 10, "rotation": 90}, {"name": "c", "parent": "p", "x": 5}])", {10.f, 5.f},
         {10.f, 6.f}},
        {"turns add up", R"([{"name": "p", "rotation": 90}, {"name": "c", "parent": "p", "x": 2, "rotation": 90}])",
         {0.f, 2.f}, {-1.f, 2.f}},
        {"a parent's scale stretches the child's offset and size",
         R"([{"name": "p", "scaleX": 2, "scaleY": 3}, {"name": "c", "parent": "p", "x": 1, "y": 1}])", {2.f, 3.f},
         {4.f, 3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The child is listed second in each case, which is why bones()[1] is the one read below.
        Skeleton skeleton(SkeletonData::parse(std::string("{\"bones\": ") + c.bones + "}", "chain"));
        skeleton.updateWorldTransform();
        const Affine2& world = skeleton.bones()[1].world;
        // Two points are enough to show the position, the turn and the scale along x.
        Vec2 origin = world.apply({0.f, 0.f}), tip = world.apply({1.f, 0.f});
        EXPECT_NEAR(origin.x, c.childOrigin.x, 1e-4f);
        EXPECT_NEAR(origin.y, c.childOrigin.y, 1e-4f);
        EXPECT_NEAR(tip.x, c.childTip.x, 1e-4f);
        EXPECT_NEAR(tip.y, c.childTip.y, 1e-4f);
    }
}

TEST(Skeleton, SkinsChooseTheImagesAndDefaultFillsIn) {
    Skeleton skeleton(cannon());
    const SkeletonData& d = skeleton.data();
    auto image = [&](const char* slot) {
        const Attachment* a = skeleton.slots()[size_t(d.findSlot(slot))].attachment;
        return a ? a->image : std::string("(none)");
    };
    EXPECT_EQ(image("base"), "(none)") << "the base is only in the named skins";
    ASSERT_TRUE(skeleton.setSkin("brass"));
    EXPECT_EQ(image("base"), "anim/cannon/base_brass");
    ASSERT_TRUE(skeleton.setSkin("jade"));
    EXPECT_EQ(image("barrel"), "anim/cannon/barrel_jade");
    // An unknown skin is refused and the current one stays, as the next line confirms.
    EXPECT_FALSE(skeleton.setSkin("crystal"));
    EXPECT_EQ(skeleton.skin()->name, "jade");
    // The flash image is not in the jade skin, so the lookup falls back to the default one.
    skeleton.setAttachment(d.findSlot("flash"), "flash");
    EXPECT_EQ(image("flash"), "anim/cannon/flash") << "from the default skin";
    skeleton.setAttachment(d.findSlot("flash"), "");
    EXPECT_EQ(image("flash"), "(none)");
}

TEST(Skeleton, SetupPoseUndoesChanges) {
    Skeleton skeleton(cannon());
    skeleton.setSkin("brass");
    const SkeletonData& d = skeleton.data();
    int barrel = d.findBone("barrel");
    int flash = d.findSlot("flash");
    // Disturbs the four things a pose holds here: bone position, bone rotation, slot colour and
    // slot attachment. The reset must bring back the barrel's y of 20 and hide the flash, yet keep
    // the brass skin, since the choice of skin is not part of the pose.
    skeleton.bones()[size_t(barrel)].y = 99.f;
    skeleton.bones()[size_t(barrel)].rotation = 45.f;
    skeleton.setColor(flash, kWhite);
    skeleton.setAttachment(flash, "flash");
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.bones()[size_t(barrel)].y, 20.f);
    EXPECT_FLOAT_EQ(skeleton.bones()[size_t(barrel)].rotation, 0.f);
    EXPECT_FLOAT_EQ(skeleton.slots()[size_t(flash)].color.a, 0.f);
    EXPECT_EQ(skeleton.slots()[size_t(flash)].attachment, nullptr);
    EXPECT_NE(skeleton.slots()[size_t(d.findSlot("base"))].attachment, nullptr) << "the skin stays";
}

} // namespace
} // namespace eng
