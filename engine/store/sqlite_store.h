// The key-value store on disk: one SQLite file with one table, in WAL mode with full
// syncs, so a committed save survives a crash or power loss. Opening refuses, with a
// StoreError naming the file, anything that is not a healthy save, and leaves it as found.
// One connection, used from one thread.
//
//   SqliteStore store(defaultDataFolder("mygame") / "player.db");
//   // On StoreError: report e.what() and stop; only when the player asks for a fresh
//   // start, SqliteStore::moveAside(file) and open again.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public KeyValueStore {
public:
    // Creates the file (and its folders) when absent. Holds the file exclusively until
    // destroyed: a second store on it, here or in another process, throws StoreError.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;

    // The journal ("<file>-wal") is cut back to this size by the first save after a
    // checkpoint; below it, its space is reused.
    static constexpr long long kJournalLimitBytes = 1 << 20;

    const std::filesystem::path& file() const { return file_; }

    // Copies committed saves from the journal into the main file (a fraction of a
    // millisecond after a scene's saves; bench/store_bench.cpp). Throws std::logic_error
    // while a transaction is open.
    void checkpoint() override;

    // Renames a file that failed to open, with its journal files, to
    // "<name>.damaged-YYYYMMDD-HHMMSS" (a counter is added rather than overwriting an
    // earlier one) and returns the new path. Only for an explicit fresh start.
    static std::filesystem::path moveAside(const std::filesystem::path& file);

    // The row as SQLite holds it, also a value another program wrote: an integer beyond
    // int, binary data or NULL.
    std::optional<StoredText> readStoredText(std::string_view key) const override;

protected:
    std::optional<int> readInt(std::string_view key) const override;
    std::optional<float> readFloat(std::string_view key) const override;
    std::optional<std::string> readString(std::string_view key) const override;
    bool containsKey(std::string_view key) const override;

    void openTransaction() override;
    void write(std::string_view key, const Value& value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    void openConnection();
    void closeConnection() noexcept;
    void checkHealth();
    bool checkIdentity(); // true when the file holds no database yet
    void configure();
    void checkWritable();
    void createSchema();
    void prepareStatements();
    Statement prepare(const char* sql, const char* doing);
    int queryInt(const char* sql, const char* doing);
    void exec(const char* sql, const char* doing);
    void stepDone(sqlite3_stmt* statement, const char* doing, std::string_view key = {});
    // Leaves the lookup on key's row; true when it holds `type` stored as `sqliteType`.
    bool findRow(std::string_view key, int type, int sqliteType) const;
    void requireOpenTransaction() const;
    // `cause` is the short form for the player; `what` when empty.
    [[noreturn]] void fail(const std::string& what, std::string_view cause = {}) const;
    [[noreturn]] void failSqlite(std::string_view doing, std::string_view key = {}) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, CloseConnection> db_; // declared before the statements: closed last
    Statement lookup_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteAll_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
};

} // namespace eng
