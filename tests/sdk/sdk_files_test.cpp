/*
 * Checks the files the SDK keeps in its data folder: pending purchases, the cloud save and the
 * journal. Damage is made by writing bytes straight to disk, after which the SDK must move the bad
 * file aside unchanged, report one problem and carry on. The time of reading differs: pending
 * purchases are read when an SDK is installed, the cloud save when a load is called. The journal
 * tests read the file back line by line and compare it with the lines in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/cloud_file.h"
#include "sdk/desktop_sdk.h"
#include "sdk/pending_purchases.h"
#include "tests/common/temp_folder.h"
#include "tests/sdk/sdk_fixture.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using test::Message;
using test::SdkTest;

// The files beside `file` that were put aside as damaged.
std::vector<fs::path> keptAside(const fs::path& file) {
    // A kept file has the original's full name, then ".damaged-" and a suffix that is not checked,
    // in the same folder. The folder must exist, as the iterator throws otherwise.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each entry fails at a different depth: unreadable JSON, JSON of the wrong kind, another version,
// a field of the wrong type (the sku is a number), and well-formed entries that break the rule of
// unique orders.
const std::string kDamaged[] = {
    "",                                                    // torn to nothing
    "{\"version\":1,\"nextOrder\":3,\"purchases\":[{\"ord", // torn mid-write
    "[1, 2, 3]",
    "{\"version\":2,\"nextOrder\":3,\"purchases\":[]}",
    "{\"version\":1,\"nextOrder\":3,\"purchases\":[{\"order\":\"a\",\"sku\":7,\"bought\":\"x\"}]}",
    "{\"version\":1,\"nextOrder\":3,\"purchases\":[{\"order\":\"a\",\"sku\":\"s\",\"bought\":\"x\"},"
    "{\"order\":\"a\",\"sku\":\"s\",\"bought\":\"x\"}]}", // one order twice
};

TEST_F(SdkTest, ADamagedPendingFileIsKeptAsideReportedAndNotWrittenOver) {
    const fs::path file = folder / PendingPurchases::kFileName;
    for (const std::string& bytes : kDamaged) {
        SCOPED_TRACE(bytes);
        // Removes what the row before left, so that exactly one kept file can be expected below.
        for (const fs::path& old : keptAside(file)) fs::remove(old);
        eng::test::writeBytes(file, bytes);
        // The damaged bytes must be in place before this, because the list is read as the SDK is
        // made. The new SDK also starts with no problems, so one is the full count.
        install();
        ASSERT_EQ(sdk->problems().size(), 1u);
        EXPECT_NE(sdk->problems()[0].find(file.string()), std::string::npos) << sdk->problems()[0];
        const auto aside = keptAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(eng::test::readBytes(aside[0]), bytes) << "kept as it was";
        EXPECT_NE(sdk->problems()[0].find(aside[0].string()), std::string::npos) << "the report says where";

        // The store goes on with an empty list and a fresh file.
        vorn->got.clear();
        call("checkPay");
        frames(1);
        EXPECT_TRUE(vorn->got.empty());
        // With no receiver the purchase cannot be taken, so it stays pending and has to be written
        // to a new file.
        engine.destroy(&vorn->object());
        frames(1);
        call("PurchaseItem", {std::string("iap_golds_0")});
        frames(10);
        // A second reader opened on the same path checks what is on disk, not the SDK's own list
        // in memory.
        EXPECT_EQ(PendingPurchases(file, clock.now()).items().size(), 1u);
        EXPECT_EQ(eng::test::readBytes(aside[0]), bytes);
        // Puts a receiver back, since the next row clears the list through this pointer.
        vorn = engine.createObject("VornPlatform")->addComponent<test::Inbox>();
        fs::remove(file);
    }
}

TEST_F(SdkTest, ADamagedCloudSaveIsKeptAsideReportedAndAnsweredAsAnError) {
    const fs::path file = folder / CloudFile::kFileName;
    install();
    call("cloudSave", {std::string("{\"golds\":5}")});
    frames(1);
    // A real save supplies the valid bytes from which the truncated and edited versions are made.
    const std::string good = eng::test::readBytes(file);
    std::string edited = good;
    edited.replace(edited.find("5"), 1, "9"); // the text no longer matches its checksum
    const std::string damaged[] = {"", good.substr(0, good.size() / 2), edited, "{\"version\":1}"};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        for (const fs::path& old : keptAside(file)) fs::remove(old);
        eng::test::writeBytes(file, bytes);
        cloud->got.clear();
        // One SDK serves all four rows here, so its problems add up and the check is for one more
        // than before.
        const size_t problemsBefore = sdk->problems().size();
        call("cloudLoad");
        frames(1);
        EXPECT_EQ(cloud->got, (std::vector<Message>{{"OnSnapshotLoadedErr", std::nullopt}}));
        ASSERT_EQ(sdk->problems().size(), problemsBefore + 1);
        const auto aside = keptAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(eng::test::readBytes(aside[0]), bytes);
        // The damaged file was moved, not copied. A later load would find no save instead of the
        // same damage.
        EXPECT_FALSE(fs::exists(file));
    }

    // A save over a damaged file keeps the damaged one too.
    for (const fs::path& old : keptAside(file)) fs::remove(old);
    eng::test::writeBytes(file, "not a cloud save");
    // No load has looked at the damaged file first, so the save itself must notice the damage and
    // keep the old bytes before it writes.
    call("cloudSave", {std::string("fresh")});
    frames(1);
    EXPECT_EQ(cloud->got.back(), (Message{"OnSnapshotSaved", std::nullopt}));
    const auto aside = keptAside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(eng::test::readBytes(aside[0]), "not a cloud save");
    call("cloudLoad");
    frames(1);
    EXPECT_EQ(cloud->got.back(), (Message{"OnSnapshotLoaded", std::string("fresh")}));
}

// An unwritable folder must not stop the SDK: the call returns normally, the problem names the
// path, and the journal goes on without a file. The missing answer keeps the game from taking the
// save as done.
TEST_F(SdkTest, ACloudSaveThatCannotBeWrittenGetsNoAnswerAndIsReported) {
    DesktopSdkOptions o = options();
    o.dataFolder = folder / "gone"; // nothing can be written there
    install(o);
    call("cloudSave", {std::string("text")});
    frames(2);
    EXPECT_TRUE(cloud->got.empty());
    ASSERT_EQ(sdk->problems().size(), 1u);
    EXPECT_NE(sdk->problems()[0].find("gone"), std::string::npos) << sdk->problems()[0];
    EXPECT_FALSE(sdk->journal().writesFile());
    EXPECT_FALSE(sdk->journal().lines().empty()) << "the journal keeps to memory";
}

TEST_F(SdkTest, EveryJournalLineIsJsonWithItsDirectionMethodAndArguments) {
    install();
    ask("HasVideo", {std::string("free")});
    call("FirebaseTrackLevelEvent", {std::string("EnterGamelevel_N"), std::string("12")});
    call("ShowVideo", {std::string("free"), true});
    call("cloudSave", {std::string("line one\nline \"two\"")});
    frames(10);
    // Made last on purpose, so that the refused call is the final line, where the checks below
    // look for it.
    EXPECT_THROW(call("ShowVideo", {42}), eng::NativeCallError);

    // The SDK is still running while its file is read, so each line must have reached the disk by
    // the time its call or answer is over.
    std::ifstream in(folder / DesktopSdk::kJournalFile);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) {
        // The last argument turns exceptions off: a bad line gives a discarded value, and the
        // failure can then print the line.
        auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        ASSERT_TRUE(parsed.is_object()) << line;
        EXPECT_TRUE(parsed.contains("time") && parsed.contains("frame") && parsed.contains("direction")) << line;
        lines.push_back(std::move(parsed));
    }
    ASSERT_EQ(lines.size(), sdk->journal().lines().size()) << "the run's lines are the file's";
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], sdk->journal().lines()[i]);

    // Gives the first matching line, or JSON null when there is none. The method is read with a
    // default because a line may lack it.
    auto find = [&](std::string_view direction, std::string_view method) -> nlohmann::ordered_json {
        for (const auto& line : lines) {
            if (line["direction"] == direction && line.value("method", "") == method) return line;
        }
        return nullptr;
    };
    EXPECT_EQ(find("call", "FirebaseTrackLevelEvent")["args"], nlohmann::ordered_json({"EnterGamelevel_N", "12"}));
    EXPECT_EQ(find("call", "ShowVideo")["args"], nlohmann::ordered_json({"free", true}));
    EXPECT_EQ(find("call", "cloudSave")["args"][0], "line one\nline \"two\"");
    EXPECT_EQ(find("call", "HasVideo")["result"], true);
    const auto finished = find("answer", "onFinishWatchVideo");
    EXPECT_EQ(finished["object"], "VornPlatform");
    // The reward's text is the placement given to ShowVideo.
    EXPECT_EQ(finished["text"], "free");
    EXPECT_EQ(find("answer", "OnSnapshotSaved")["text"], nullptr);
    EXPECT_EQ(lines.back()["args"], nlohmann::ordered_json({42}));
    EXPECT_TRUE(lines.back().contains("error"));

    // A second run appends; its own lines are only its own.
    const size_t before = lines.size();
    install();
    call("ContactUs");
    EXPECT_LT(sdk->journal().lines().size(), before);
    std::ifstream again(folder / DesktopSdk::kJournalFile);
    size_t total = 0;
    for (std::string line; std::getline(again, line);) ++total;
    // The sum is exact, so the restart neither truncates the file nor adds lines that belong to
    // neither run.
    EXPECT_EQ(total, before + sdk->journal().lines().size());
}

TEST_F(SdkTest, TextsThatAreNotUtf8CannotBreakTheJournal) {
    install();
    // The bytes ff and fe never occur in valid UTF-8, and this JSON library's dump throws on such
    // text by default. The journal has to replace or escape them before it writes.
    call("FirebaseTrackEvent", {std::string("bad \xff\xfe bytes")});
    EXPECT_NO_THROW((void)sdk->journalLines().dump());
    std::ifstream in(folder / DesktopSdk::kJournalFile);
    for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(nlohmann::ordered_json::parse(line, nullptr, false).is_discarded()) << line;
    }
}

} // namespace
} // namespace sdk
