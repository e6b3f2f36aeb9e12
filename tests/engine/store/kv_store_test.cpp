// Behaviour both store backends must share: typed values, defaults, type mismatches,
// deletes, transactions (pending writes visible, rollback) and misuse errors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/common/temp_folder.h"

namespace eng {
namespace {

struct MemoryBackend {
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<MemoryStore>(); }
};

struct SqliteBackend {
    // Each backend object has its own folder, so every SQLite test starts with a new database
    // file.
    test::TempFolder folder;
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<SqliteStore>(folder / "save.db"); }
};

struct BackendNames {
    template <class T>
    static std::string GetName(int) {
        // The name replaces the type index in the test's name, so a failure shows which backend it
        // came from.
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

template <class Backend>
class KeyValueStoreTest : public testing::Test {
protected:
    // The order of these members matters. The backend must exist before open() is called, and
    // members are destroyed in reverse, so the store closes before its temporary folder is
    // removed.
    Backend backend;
    std::unique_ptr<KeyValueStore> owned = backend.open();
    KeyValueStore& subject = *owned;
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
// Runs each TYPED_TEST below once per backend, with a new fixture and thus an empty store every
// time.
TYPED_TEST_SUITE(KeyValueStoreTest, Backends, BackendNames);

using Value = std::variant<int, float, std::string>;

// The alternative held in the variant decides which setter is used and which getter must find the
// value.
struct Entry {
    std::string key;
    Value value;
};

// Edges where a backend could lose or bend a value, and keys that must never reach SQL as text.
const Entry kEntries[] = {
    {"coins", 1234},
    {"debt", -7},
    {"intMax", INT_MAX},
    {"intMin", INT_MIN},
    {"zero", 0},
    {"volume", 0.75f},
    {"tinyFloat", std::numeric_limits<float>::denorm_min()},
    {"hugeFloat", std::numeric_limits<float>::max()},
    {"infinity", std::numeric_limits<float>::infinity()},
    {"name", std::string("Player One")},
    {"emptyString", std::string()},
    {"chinese", std::string("金币 ✓")},
    {"embeddedNul", std::string("a\0b", 3)},
    {"it's'; DROP TABLE kv; --", std::string("quoted key")},
    {"", std::string("empty key")},
};

// Defaults no entry holds, so a default cannot pass for a stored value.
constexpr int kIntDefault = -99;
// A binary float holds -9.5 exactly, so the equality checks need no tolerance.
constexpr float kFloatDefault = -9.5f;
constexpr const char* kStringDefault = "fallback";

// Takes a transaction, not the store, so the caller decides whether entries share one commit or
// get one each.
void write(KeyValueStore::Transaction& t, const Entry& e) {
    std::visit([&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branch is chosen at compile time for each type; with a plain if, every setter call
        // would have to compile for all three types.
        if constexpr (std::is_same_v<T, int>) t.setInt(e.key, v);
        else if constexpr (std::is_same_v<T, float>) t.setFloat(e.key, v);
        else t.setString(e.key, v);
    }, e.value);
}

// The stored type reads back exactly; the other two read as their defaults.
void expectReadsAs(const KeyValueStore& store, const Entry& e) {
    SCOPED_TRACE("key '" + e.key + "'");
    EXPECT_TRUE(store.hasKey(e.key));
    // get_if gives null for a type that is not held, so exactly one of these three pointers is
    // set. For {"coins", 1234} the reads must give 1234, -9.5 and "fallback".
    const int* i = std::get_if<int>(&e.value);
    const float* f = std::get_if<float>(&e.value);
    const std::string* s = std::get_if<std::string>(&e.value);
    EXPECT_EQ(store.getInt(e.key, kIntDefault), i ? *i : kIntDefault);
    // Exact equality is intended: the smallest denormal and the largest float must come back
    // unchanged.
    EXPECT_EQ(store.getFloat(e.key, kFloatDefault), f ? *f : kFloatDefault);
    EXPECT_EQ(store.getString(e.key, kStringDefault), s ? *s : kStringDefault);
}

// Reads with unusual defaults, so a stored zero or empty string left behind by mistake would show
// up.
void expectAbsent(const KeyValueStore& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.hasKey(key));
    EXPECT_EQ(store.getInt(key, kIntDefault), kIntDefault);
    EXPECT_EQ(store.getFloat(key, kFloatDefault), kFloatDefault);
    EXPECT_EQ(store.getString(key, kStringDefault), kStringDefault);
}

TYPED_TEST(KeyValueStoreTest, ValuesReadBackAsTheirOwnTypeOnly) {
    // The fixture is a template, so its members are reached through this->; a bare name would not
    // be looked up there.
    auto save = this->subject.begin();
    for (const Entry& e : kEntries) write(save, e);
    save.commit();
    // Checked after all entries are in, so a write that disturbed another key would be noticed as
    // well.
    for (const Entry& e : kEntries) expectReadsAs(this->subject, e);
}

TYPED_TEST(KeyValueStoreTest, EveryValueReadsAsTextWithItsKind) {
    struct Shown {
        Entry entry;
        const char* kind;
        const char* text;
    };
    const Shown shown[] = {
        {{"coins", 1234}, "whole number", "1234"},
        {{"debt", -7}, "whole number", "-7"},
        {{"volume", 0.75f}, "number", "0.75"},
        {{"infinity", std::numeric_limits<float>::infinity()}, "number", "inf"},
        {{"name", std::string("Player One")}, "text", "Player One"},
        {{"emptyString", std::string()}, "text", ""},
    };
    auto save = this->subject.begin();
    for (const Shown& s : shown) write(save, s.entry);
    save.commit();
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.entry.key);
        const auto stored = this->subject.readStoredText(s.entry.key);
        // Stops before the lines below read from an empty result.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->kind, s.kind);
        EXPECT_EQ(stored->text, s.text);
    }
    EXPECT_FALSE(this->subject.readStoredText("never written"));
}

TYPED_TEST(KeyValueStoreTest, AbsentKeysReadAsDefaults) {
    expectAbsent(this->subject, "never written");
    // Without a default argument, an absent key reads as zero or an empty string.
    EXPECT_EQ(this->subject.getInt("never written"), 0);
    EXPECT_EQ(this->subject.getFloat("never written"), 0.f);
    EXPECT_EQ(this->subject.getString("never written"), "");
}

TYPED_TEST(KeyValueStoreTest, RewritingAKeyChangesItsType) {
    KeyValueStore& store = this->subject;
    store.setInt("slot", 5);
    // After each rewrite the getter for the earlier type must give its default, so no trace of the
    // old 5 may remain beside "five".
    store.setString("slot", "five");
    expectReadsAs(store, {"slot", std::string("five")});
    store.setFloat("slot", 5.5f);
    expectReadsAs(store, {"slot", 5.5f});
    store.setInt("slot", 6);
    expectReadsAs(store, {"slot", 6});
}

TYPED_TEST(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore& store = this->subject;
    store.setInt("a", 1);
    store.setFloat("b", 2.f);
    store.setString("c", "3");
    store.deleteKey("b");
    store.deleteKey("absent"); // deleting nothing is fine
    expectAbsent(store, "b");
    expectReadsAs(store, {"a", 1});
    expectReadsAs(store, {"c", std::string("3")});

    auto reset = store.begin();
    // Order within the save counts: the wipe removes what came before it, not what is set after
    // it.
    reset.deleteAll();
    reset.setInt("fresh", 1); // written after the wipe in the same save: kept
    reset.commit();
    expectAbsent(store, "a");
    expectAbsent(store, "c");
    expectReadsAs(store, {"fresh", 1});
}

TYPED_TEST(KeyValueStoreTest, ReadsSeeTheOpenTransaction) {
    KeyValueStore& store = this->subject;
    store.setInt("kept", 1);
    store.setInt("deleted", 2);

    auto save = store.begin();
    save.setInt("kept", 10);
    save.deleteKey("deleted");
    save.setString("added", "new");
    // The reads go through the store while the save is still open, so they must combine committed
    // values with pending ones.
    expectReadsAs(store, {"kept", 10});
    expectAbsent(store, "deleted");
    expectReadsAs(store, {"added", std::string("new")});

    // Has to hide both kinds of value: "kept", which was committed earlier, and "added", which
    // exists only in this save.
    save.deleteAll();
    expectAbsent(store, "kept");
    expectAbsent(store, "added");
    save.setFloat("afterWipe", 1.5f);
    expectReadsAs(store, {"afterWipe", 1.5f});
    save.commit();

    // The same answers are expected after the commit as during the save.
    expectAbsent(store, "kept");
    expectReadsAs(store, {"afterWipe", 1.5f});
}

TYPED_TEST(KeyValueStoreTest, DroppedTransactionChangesNothing) {
    KeyValueStore& store = this->subject;
    store.setInt("a", 1);
    store.setString("b", "two");
    {
        // Leaves the block without a commit, so the destructor must undo the changed value, the
        // deletes and the new key together.
        auto save = store.begin();
        save.setInt("a", 100);
        save.deleteKey("b");
        save.deleteAll();
        save.setString("c", "three");
    }
    expectReadsAs(store, {"a", 1});
    expectReadsAs(store, {"b", std::string("two")});
    expectAbsent(store, "c");

    store.setInt("a", 2); // the store takes a new transaction after the rollback
    expectReadsAs(store, {"a", 2});
}

TYPED_TEST(KeyValueStoreTest, MovedTransactionIsStillTheSameSave) {
    KeyValueStore& store = this->subject;
    auto first = store.begin();
    first.setInt("a", 1);
    // The write made through first belongs to the save that moved now holds, so one commit stores
    // both keys.
    KeyValueStore::Transaction moved = std::move(first);
    moved.setInt("b", 2);
    moved.commit();
    expectReadsAs(store, {"a", 1});
    expectReadsAs(store, {"b", 2});

    // Assigning an open transaction over a finished one, then dropping it, rolls it back.
    moved = store.begin();
    moved.setInt("a", 50);
    { auto dropped = std::move(moved); }
    // Still the committed 1, not the 50 from the dropped save.
    expectReadsAs(store, {"a", 1});
    EXPECT_FALSE(store.inTransaction());
}

TYPED_TEST(KeyValueStoreTest, MisuseIsAnErrorNotASilentWrite) {
    using Misuse = std::function<void(KeyValueStore&)>;
    // Each misuse throws while its transaction objects are local to the lambda, so unwinding
    // destroys them and closes any save still open.
    const std::pair<const char*, Misuse> cases[] = {
        {"begin while a transaction is open",
         [](KeyValueStore& s) { auto t = s.begin(); (void)s.begin(); }},
        {"single-key write while a transaction is open",
         [](KeyValueStore& s) { auto t = s.begin(); s.setInt("x", 1); }},
        {"write after commit",
         [](KeyValueStore& s) { auto t = s.begin(); t.commit(); t.setInt("x", 1); }},
        {"commit twice",
         [](KeyValueStore& s) { auto t = s.begin(); t.commit(); t.commit(); }},
        {"write on a moved-from transaction",
         [](KeyValueStore& s) { auto t = s.begin(); auto u = std::move(t); t.setInt("x", 1); }},
    };
    for (const auto& [name, misuse] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(misuse(this->subject), std::logic_error);
        // The cases share one store; a transaction left open would make the next begin() fail for
        // the wrong reason.
        EXPECT_FALSE(this->subject.inTransaction());
        // No case may leave "x" behind, whether the write was refused or its save was rolled back.
        expectAbsent(this->subject, "x");
    }
}

TYPED_TEST(KeyValueStoreTest, NaNIsRefusedAndTheSaveGoesOn) {
    auto save = this->subject.begin();
    save.setInt("a", 1);
    // The refusal concerns this one value: the save stays open, and the commit below must still
    // store "a".
    EXPECT_THROW(save.setFloat("bad", std::nanf("")), std::invalid_argument);
    save.commit();
    expectAbsent(this->subject, "bad");
    expectReadsAs(this->subject, {"a", 1});
}

TYPED_TEST(KeyValueStoreTest, CheckpointKeepsEverything) {
    for (const Entry& e : kEntries) {
        // One commit per entry, unlike the single save used earlier, so the checkpoint follows a
        // run of separate commits.
        auto save = this->subject.begin();
        write(save, e);
        save.commit();
    }
    // Reading everything again afterwards shows that the checkpoint neither lost nor changed a
    // committed value.
    this->subject.checkpoint();
    for (const Entry& e : kEntries) expectReadsAs(this->subject, e);
}

} // namespace
} // namespace eng
