// A key-value store held in memory, for tests and scenario runs: same reads, defaults,
// type rules and transactions (pending writes visible, rollback) as the file store.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/kv_store.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
protected:
    std::optional<int> readInt(std::string_view key) const override;
    std::optional<float> readFloat(std::string_view key) const override;
    std::optional<std::string> readString(std::string_view key) const override;
    bool containsKey(std::string_view key) const override { return find(key) != nullptr; }

    void openTransaction() override {}
    void write(std::string_view key, const Value& value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;

private:
    using Stored = std::variant<int, float, std::string>;

    // The value a read sees: the pending one when the open transaction touched the key.
    const Stored* find(std::string_view key) const;
    void clearPending() noexcept;

    std::map<std::string, Stored, std::less<>> committed_;
    std::map<std::string, std::optional<Stored>, std::less<>> pending_; // nullopt = deleted
    bool pendingDeleteAll_ = false;
};

} // namespace eng
