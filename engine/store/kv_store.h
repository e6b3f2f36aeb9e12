// The key-value store the game keeps player data in: integers, floats and strings
// under text keys. Writes go through a transaction, so a save lands whole or not at all.
//
//   auto save = store.begin();
//   save.setInt("coins", coins);
//   save.setString("lastLevel", level);
//   save.commit();            // leaving the scope without commit() rolls back
//
// A file backend throws StoreError from reads and writes it cannot carry out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/store_error.h"

namespace eng {

class KeyValueStore {
public:
    // One save operation. Move-only; the store must outlive it. Reads on the store made
    // while it is open see its pending writes. Only one may be open at a time.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&& other) noexcept;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction(); // rolls back when not committed

        void setInt(std::string_view key, int value);
        void setFloat(std::string_view key, float value); // NaN throws std::invalid_argument
        void setString(std::string_view key, std::string_view value);
        void deleteKey(std::string_view key);
        void deleteAll();
        // Throws StoreError when the write does not reach the disk; nothing is kept then.
        void commit();

    private:
        friend class KeyValueStore;
        explicit Transaction(KeyValueStore& store) : store_(&store) {}
        KeyValueStore& openStore(const char* operation) const;
        void rollback() noexcept;

        KeyValueStore* store_;
    };

    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    virtual ~KeyValueStore() = default;

    // A key holding another type reads as the default, as an absent one does.
    int getInt(std::string_view key, int def = 0) const { return readInt(key).value_or(def); }
    float getFloat(std::string_view key, float def = 0.f) const { return readFloat(key).value_or(def); }
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const { return containsKey(key); }

    // Nothing for an absent key or one holding another type; with hasKey() a caller tells
    // a value of the wrong kind (damage) from a missing one.
    std::optional<int> findInt(std::string_view key) const { return readInt(key); }
    std::optional<float> findFloat(std::string_view key) const { return readFloat(key); }
    std::optional<std::string> findString(std::string_view key) const { return readString(key); }

    // Whatever a key holds, as text, so a value that cannot be read as its kind can still
    // be shown and kept: kind "whole number", "number", "text", "binary data" or "NULL".
    struct StoredText {
        std::string kind;
        std::string text; // decimal for numbers, the text itself, hex for binary data
    };
    // Nothing for an absent key.
    virtual std::optional<StoredText> readStoredText(std::string_view key) const;

    // Throws std::logic_error when a transaction is already open.
    Transaction begin();
    bool inTransaction() const { return inTransaction_; }

    // One transaction each.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // Moves committed writes from the journal into the main file; the game calls it at
    // scene changes, where the pause is not seen.
    virtual void checkpoint() {}

protected:
    using Value = std::variant<int, float, std::string_view>;

    // Reads return nothing for an absent key or one holding another type.
    virtual std::optional<int> readInt(std::string_view key) const = 0;
    virtual std::optional<float> readFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> readString(std::string_view key) const = 0;
    virtual bool containsKey(std::string_view key) const = 0;

    // Called only between openTransaction() and commitTransaction()/rollbackTransaction().
    virtual void openTransaction() = 0;
    virtual void write(std::string_view key, const Value& value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void eraseAll() = 0;
    // Either keeps every pending write or throws having kept none.
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() noexcept = 0;

private:
    bool inTransaction_ = false;
};

} // namespace eng
