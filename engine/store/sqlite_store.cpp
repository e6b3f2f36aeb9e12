#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/store/data_folder.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// PRAGMA user_version of the table layout below; a newer file is refused, not guessed at.
constexpr int kFormatVersion = 1;
// PRAGMA application_id marking a file as one of these stores ("KVST").
constexpr int kApplicationId = 0x4B565354;

// Values of the type column; they are in players' files, so never renumber them.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

// What an SQLite error code means for the player's save.
const char* describe(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB: return "is not a save store (not an SQLite database)";
    case SQLITE_CORRUPT: return "is damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "is in use by another running copy of the game";
    case SQLITE_CANTOPEN: return "cannot be opened";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "cannot be written";
    case SQLITE_FULL: return "cannot be written: the disk is full";
    case SQLITE_IOERR: return "cannot be read or written (input/output error)";
    default: return "failed";
    }
}

// SQLite hands back NULL for a NULL value (or when out of memory), never for text.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

// An empty view may have no data pointer, which SQLite would store as NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string timestampNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool pathTaken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

void SqliteStore::CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(const fs::path& file) {
    std::error_code ec;
    file_ = fs::absolute(file, ec);
    if (ec) file_ = file;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
        if (ec) fail("cannot be created: its folder cannot be made (" + ec.message() + ")");
    }
    const fs::path journal = withSuffix(file_, "-wal");
    const bool hadJournal = pathTaken(journal);
    try {
        openConnection();
        // Before the first read: the file stays locked to this connection (no second
        // writer, not even another copy of the game) and no shared-memory file is needed.
        exec("PRAGMA locking_mode = EXCLUSIVE", "locking it");
        checkHealth();
        bool fresh = checkIdentity();
        configure();
        checkWritable();
        if (fresh) createSchema();
        prepareStatements();
    } catch (...) {
        closeConnection();
        // Reading a WAL file creates an empty journal beside it; a refused file is left as found.
        if (!hadJournal && fs::file_size(journal, ec) == 0 && !ec) fs::remove(journal, ec);
        throw;
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::closeConnection() noexcept {
    for (Statement* statement : {&lookup_, &upsert_, &deleteOne_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        statement->reset();
    }
    db_.reset();
}

void SqliteStore::openConnection() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                 SQLITE_OPEN_EXRESCODE,
                             nullptr);
    db_.reset(db); // a failed open still hands back a connection to close
    if (rc != SQLITE_OK) {
        if (!db) fail("cannot be opened (out of memory)");
        failSqlite("opening it");
    }
    if (sqlite3_db_readonly(db, "main") == 1) fail("cannot be written (the file is read-only)");
    // Closing a connection checkpoints its journal into the main file and empties it:
    // until the file has passed every check, closing must leave both exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Read-only, so a damaged file is reported exactly as it was found.
void SqliteStore::checkHealth() {
    Statement check = prepare("PRAGMA quick_check", "checking it");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) failSqlite("checking it");
    const std::string verdict(columnText(check.get(), 0));
    if (verdict != "ok") fail("is damaged (" + verdict + ")");
}

bool SqliteStore::checkIdentity() {
    int version = queryInt("PRAGMA user_version", "reading its format");
    int application = queryInt("PRAGMA application_id", "reading its format");
    if (version == 0 && application == 0 &&
        queryInt("SELECT count(*) FROM sqlite_schema", "reading its format") == 0) {
        return true;
    }
    if (application != kApplicationId) fail("is an SQLite database, but not a save store of this game");
    if (version > kFormatVersion) {
        fail("was written by a newer version of the game (format " + std::to_string(version) +
             ", this one reads up to " + std::to_string(kFormatVersion) + ")");
    }
    if (version < 1) fail("is damaged (no format version)");
    return false;
}

void SqliteStore::configure() {
    Statement journal = prepare("PRAGMA journal_mode = WAL", "switching it to WAL");
    if (sqlite3_step(journal.get()) != SQLITE_ROW) failSqlite("switching it to WAL");
    const std::string mode(columnText(journal.get(), 0));
    if (mode != "wal") fail("cannot use a WAL journal (it stays in " + mode + " mode)");
    // Every commit is synced: a save the game was told is done survives a power cut.
    exec("PRAGMA synchronous = FULL", "configuring it");
    // An automatic checkpoint would stall whichever commit crosses the limit; the game
    // checkpoints at scene changes instead.
    exec("PRAGMA wal_autocheckpoint = 0", "configuring it");
    // Checkpoints leave the journal's size alone, since overwriting a journal syncs faster
    // than growing one; this only trims it after an unusually large save.
    exec(("PRAGMA journal_size_limit = " + std::to_string(kJournalLimitBytes)).c_str(), "configuring it");
}

// A header SQLite will not write (damaged, say) opens read-only without a word, and
// every save would fail later: a write rolled back tells at once. On failure, closing
// the connection rolls it back.
void SqliteStore::checkWritable() {
    exec("BEGIN IMMEDIATE; CREATE TABLE write_probe (x); ROLLBACK", "trying a save");
}

void SqliteStore::createSchema() {
    std::string sql = std::string(kCreateSchema) + "PRAGMA application_id = " + std::to_string(kApplicationId) +
                      ";PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT;";
    exec(sql.c_str(), "creating its table");
}

void SqliteStore::prepareStatements() {
    const char* doing = "preparing its statements";
    lookup_ = prepare("SELECT type, value FROM kv WHERE key = ?1", doing);
    upsert_ = prepare("INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                      doing);
    deleteOne_ = prepare("DELETE FROM kv WHERE key = ?1", doing);
    deleteAll_ = prepare("DELETE FROM kv", doing);
    begin_ = prepare("BEGIN IMMEDIATE", doing);
    commit_ = prepare("COMMIT", doing);
    rollback_ = prepare("ROLLBACK", doing);
}

SqliteStore::Statement SqliteStore::prepare(const char* sql, const char* doing) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement owned(statement);
    if (rc != SQLITE_OK) failSqlite(doing);
    return owned;
}

int SqliteStore::queryInt(const char* sql, const char* doing) {
    Statement query = prepare(sql, doing);
    if (sqlite3_step(query.get()) != SQLITE_ROW) failSqlite(doing);
    return sqlite3_column_int(query.get(), 0);
}

void SqliteStore::exec(const char* sql, const char* doing) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) failSqlite(doing);
}

void SqliteStore::stepDone(sqlite3_stmt* statement, const char* doing, std::string_view key) {
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) != SQLITE_DONE) failSqlite(doing, key);
}

bool SqliteStore::findRow(std::string_view key, int type, int sqliteType) const {
    sqlite3_stmt* statement = lookup_.get();
    if (bindText(statement, 1, key) != SQLITE_OK) failSqlite("reading", key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) failSqlite("reading", key);
    return sqlite3_column_int(statement, 0) == type && sqlite3_column_type(statement, 1) == sqliteType;
}

std::optional<int> SqliteStore::readInt(std::string_view key) const {
    ResetOnExit reset{lookup_.get()};
    if (!findRow(key, kInt, SQLITE_INTEGER)) return std::nullopt;
    sqlite3_int64 value = sqlite3_column_int64(lookup_.get(), 1);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt; // only a hand-edited file holds one
    return static_cast<int>(value);
}

std::optional<float> SqliteStore::readFloat(std::string_view key) const {
    ResetOnExit reset{lookup_.get()};
    if (!findRow(key, kFloat, SQLITE_FLOAT)) return std::nullopt;
    const double value = sqlite3_column_double(lookup_.get(), 1);
    // Only a hand-edited file holds a finite value no float can carry.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::string> SqliteStore::readString(std::string_view key) const {
    ResetOnExit reset{lookup_.get()};
    if (!findRow(key, kString, SQLITE_TEXT)) return std::nullopt;
    return std::string(columnText(lookup_.get(), 1));
}

bool SqliteStore::containsKey(std::string_view key) const {
    sqlite3_stmt* statement = lookup_.get();
    ResetOnExit reset{statement};
    if (bindText(statement, 1, key) != SQLITE_OK) failSqlite("reading", key);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) failSqlite("reading", key);
    return rc == SQLITE_ROW;
}

std::optional<KeyValueStore::StoredText> SqliteStore::readStoredText(std::string_view key) const {
    sqlite3_stmt* statement = lookup_.get();
    ResetOnExit reset{statement};
    if (bindText(statement, 1, key) != SQLITE_OK) failSqlite("reading", key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) failSqlite("reading", key);
    switch (sqlite3_column_type(statement, 1)) {
    case SQLITE_INTEGER: return StoredText{"whole number", std::to_string(sqlite3_column_int64(statement, 1))};
    case SQLITE_FLOAT: {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, sqlite3_column_double(statement, 1)).ptr;
        return StoredText{"number", std::string(text, end)};
    }
    case SQLITE_TEXT: return StoredText{"text", std::string(columnText(statement, 1))};
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (int i = 0; i < size; ++i) {
            hex.push_back(kHex[bytes[i] >> 4]);
            hex.push_back(kHex[bytes[i] & 0xf]);
        }
        return StoredText{"binary data", std::move(hex)};
    }
    default: return StoredText{"NULL", "NULL"};
    }
}

void SqliteStore::openTransaction() { stepDone(begin_.get(), "starting a save"); }

void SqliteStore::write(std::string_view key, const Value& value) {
    requireOpenTransaction();
    sqlite3_stmt* statement = upsert_.get();
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        rc = std::visit([statement](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_int(statement, 2, kInt);
                return sqlite3_bind_int(statement, 3, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(statement, 2, kFloat);
                return sqlite3_bind_double(statement, 3, static_cast<double>(v));
            } else {
                sqlite3_bind_int(statement, 2, kString);
                return bindText(statement, 3, v);
            }
        }, value);
    }
    if (rc != SQLITE_OK) failSqlite("writing", key);
    stepDone(statement, "writing", key);
}

void SqliteStore::erase(std::string_view key) {
    requireOpenTransaction();
    if (bindText(deleteOne_.get(), 1, key) != SQLITE_OK) failSqlite("deleting", key);
    stepDone(deleteOne_.get(), "deleting", key);
}

void SqliteStore::eraseAll() {
    requireOpenTransaction();
    stepDone(deleteAll_.get(), "deleting every key");
}

void SqliteStore::commitTransaction() {
    requireOpenTransaction();
    sqlite3_stmt* commit = commit_.get();
    int rc = sqlite3_step(commit);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(commit);
        return;
    }
    const char* cause = describe(sqlite3_extended_errcode(db_.get()));
    std::string why = std::string(cause) + " (saving: " + sqlite3_errmsg(db_.get()) + "); nothing of this save was kept";
    sqlite3_reset(commit);
    rollbackTransaction();
    fail(why, cause);
}

void SqliteStore::rollbackTransaction() noexcept {
    // SQLite rolls back by itself after some errors; a second ROLLBACK would fail.
    if (sqlite3_get_autocommit(db_.get())) return;
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
}

// After some errors (disk full, I/O) SQLite drops the transaction by itself; writing on
// would commit each later key on its own and break the save's all-or-nothing.
void SqliteStore::requireOpenTransaction() const {
    if (sqlite3_get_autocommit(db_.get())) {
        fail("lost the open save after an earlier error; nothing of it was kept");
    }
}

void SqliteStore::checkpoint() {
    if (inTransaction()) throw std::logic_error("SqliteStore::checkpoint while a transaction is open");
    // Nothing else reads or writes the file, so a passive checkpoint copies every frame and
    // the next save starts the journal over from its beginning.
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) failSqlite("checkpointing");
}

void SqliteStore::fail(const std::string& what, std::string_view cause) const {
    throw StoreError("save store '" + file_.string() + "' " + what,
                     file_.filename().string() + " " + std::string(cause.empty() ? std::string_view(what) : cause));
}

void SqliteStore::failSqlite(std::string_view doing, std::string_view key) const {
    const char* cause = describe(sqlite3_extended_errcode(db_.get()));
    std::string what = cause;
    what += " (";
    what += doing;
    if (!key.empty()) {
        what += " '";
        what += key;
        what += "'";
    }
    what += ": ";
    what += sqlite3_errmsg(db_.get());
    what += ")";
    fail(what, cause);
}

fs::path SqliteStore::moveAside(const fs::path& file) {
    auto failMove = [&](const std::string& why) {
        throw StoreError("save store '" + file.string() + "' cannot be moved aside: " + why);
    };
    if (!pathTaken(file)) failMove("it does not exist");
    auto taken = [](const fs::path& name) {
        return pathTaken(name) || pathTaken(withSuffix(name, "-wal")) || pathTaken(withSuffix(name, "-shm"));
    };
    const std::string stamp = ".damaged-" + timestampNow();
    fs::path target = withSuffix(file, stamp);
    for (int n = 2; taken(target); ++n) target = withSuffix(file, stamp + "-" + std::to_string(n));

    // Journal files first: a journal left beside a fresh file would be replayed into it.
    std::error_code ec;
    for (std::string_view journal : {"-shm", "-wal"}) {
        const fs::path from = withSuffix(file, journal);
        if (!pathTaken(from)) continue;
        fs::rename(from, withSuffix(target, journal), ec);
        if (ec) failMove(from.string() + ": " + ec.message());
    }
    fs::rename(file, target, ec);
    if (ec) failMove(ec.message());
    syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return target;
}

} // namespace eng
