/*
 * Keeps committed values in one map and the open transaction's changes in another, with a flag for
 * "delete everything". Reads look through the pending layer to the committed one, and commit folds
 * the first into the second. Rollback only drops the pending layer, since nothing else was
 * touched.
 */
#include "engine/store/memory_store.h"

#include <type_traits>
#include <utility>

namespace eng {

namespace {

template <class T>
std::optional<T> valueAs(const std::variant<int, float, std::string>* stored) {
    // No conversion between types: a stored int 3 read as a float gives nothing.
    if (stored && std::holds_alternative<T>(*stored)) return std::get<T>(*stored);
    return std::nullopt;
}

} // namespace

const MemoryStore::Stored* MemoryStore::find(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        // An entry without a value is a pending deletion and must hide the committed value.
        return it->second ? &*it->second : nullptr;
    }
    if (pendingDeleteAll_) return nullptr;
    auto it = committed_.find(key);
    return it != committed_.end() ? &it->second : nullptr;
}

std::optional<int> MemoryStore::readInt(std::string_view key) const { return valueAs<int>(find(key)); }

std::optional<float> MemoryStore::readFloat(std::string_view key) const { return valueAs<float>(find(key)); }

std::optional<std::string> MemoryStore::readString(std::string_view key) const {
    return valueAs<std::string>(find(key));
}

void MemoryStore::write(std::string_view key, const Value& value) {
    Stored stored = std::visit([](auto v) -> Stored {
        if constexpr (std::is_same_v<decltype(v), std::string_view>) {
            // The view's characters belong to the caller, so the store takes its own copy.
            return std::string(v);
        } else {
            return v;
        }
    }, value);
    pending_.insert_or_assign(std::string(key), std::move(stored));
}

void MemoryStore::erase(std::string_view key) { pending_.insert_or_assign(std::string(key), std::nullopt); }

void MemoryStore::eraseAll() {
    // Earlier pending changes are overtaken by the deletion, while later writes land on top of it:
    // with coins=5 committed, eraseAll() and then coins=1 reads 1.
    pending_.clear();
    pendingDeleteAll_ = true;
}

void MemoryStore::commitTransaction() {
    // Must come before the loop, or it would wipe the values written after eraseAll().
    if (pendingDeleteAll_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value) {
            committed_.insert_or_assign(key, std::move(*value));
        } else {
            committed_.erase(key);
        }
    }
    clearPending();
}

void MemoryStore::rollbackTransaction() noexcept { clearPending(); }

void MemoryStore::clearPending() noexcept {
    pending_.clear();
    pendingDeleteAll_ = false;
}

} // namespace eng
