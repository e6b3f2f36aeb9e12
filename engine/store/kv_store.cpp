/*
 * Implements the transaction rules shared by the stores, leaving storage to the backend's virtual
 * methods. begin() opens the backend's transaction and hands out a Transaction whose store pointer
 * is its licence to write; commit, rollback and moving away set that pointer to null. The store's
 * own flag mirrors this and keeps a second transaction from opening. The single-key setters are
 * built from the same begin, write and commit steps.
 */
#include "engine/store/kv_store.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

KeyValueStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)) {}

// Work still open in the target is rolled back before it takes over the other transaction. In `t =
// store.begin()` the right side runs first, so begin() throws if `t` is still open on that store.
KeyValueStore::Transaction& KeyValueStore::Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        rollback();
        store_ = std::exchange(other.store_, nullptr);
    }
    return *this;
}

KeyValueStore::Transaction::~Transaction() { rollback(); }

KeyValueStore& KeyValueStore::Transaction::openStore(const char* operation) const {
    if (!store_) {
        throw std::logic_error(std::string("KeyValueStore::Transaction::") + operation +
                               " on a transaction that was committed, rolled back or moved from");
    }
    return *store_;
}

// Does nothing once the pointer is null, so the destructor can call it after a commit or a move.
void KeyValueStore::Transaction::rollback() noexcept {
    if (!store_) return;
    store_->inTransaction_ = false;
    std::exchange(store_, nullptr)->rollbackTransaction();
}

void KeyValueStore::Transaction::setInt(std::string_view key, int value) {
    openStore("setInt").write(key, Value{value});
}

void KeyValueStore::Transaction::setFloat(std::string_view key, float value) {
    // Fetched before the NaN check, so a finished transaction is reported first. A rejected NaN
    // leaves the transaction open with its earlier writes pending.
    KeyValueStore& store = openStore("setFloat");
    // A NaN here is a bug upstream; keeping it would hide the bug in the player's save.
    if (std::isnan(value)) {
        throw std::invalid_argument("KeyValueStore: NaN cannot be stored under '" + std::string(key) + "'");
    }
    store.write(key, Value{value});
}

void KeyValueStore::Transaction::setString(std::string_view key, std::string_view value) {
    // Value carries only a view of the text, so a backend must copy or finish with it before
    // write() returns.
    openStore("setString").write(key, Value{value});
}

void KeyValueStore::Transaction::deleteKey(std::string_view key) { openStore("deleteKey").erase(key); }

void KeyValueStore::Transaction::deleteAll() { openStore("deleteAll").eraseAll(); }

void KeyValueStore::Transaction::commit() {
    KeyValueStore& store = openStore("commit");
    // The transaction is over however the commit ends: a failed one has kept nothing.
    store_ = nullptr;
    // Cleared before the backend commits, so begin() is possible again even if that throws.
    store.inTransaction_ = false;
    store.commitTransaction();
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
    if (std::optional<std::string> value = readString(key)) return std::move(*value);
    return std::string(def);
}

// Works because a typed read returns nothing for another type, so trying them in turn finds the
// one that fits.
std::optional<KeyValueStore::StoredText> KeyValueStore::readStoredText(std::string_view key) const {
    if (std::optional<int> value = readInt(key)) return StoredText{"whole number", std::to_string(*value)};
    if (std::optional<float> value = readFloat(key)) {
        char text[32];
        // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
        // std::to_string would give "0.100000".
        const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
        return StoredText{"number", std::string(text, end)};
    }
    if (std::optional<std::string> value = readString(key)) return StoredText{"text", std::move(*value)};
    return std::nullopt;
}

KeyValueStore::Transaction KeyValueStore::begin() {
    if (inTransaction_) {
        throw std::logic_error("KeyValueStore::begin while another transaction is open; "
                               "commit or drop it first (single-key writes open one too)");
    }
    openTransaction();
    // Set only after the backend has opened; if that throws, the store does not count as busy.
    inTransaction_ = true;
    return Transaction(*this);
}

// Throws if a transaction is already open. If the write throws, `t` rolls back as it leaves scope;
// the other single-key methods work the same way.
void KeyValueStore::setInt(std::string_view key, int value) {
    Transaction t = begin();
    t.setInt(key, value);
    t.commit();
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    Transaction t = begin();
    t.setFloat(key, value);
    t.commit();
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    Transaction t = begin();
    t.setString(key, value);
    t.commit();
}

void KeyValueStore::deleteKey(std::string_view key) {
    Transaction t = begin();
    t.deleteKey(key);
    t.commit();
}

} // namespace eng
