// A store for save-fault tests: passes everything to another store, counting commits and
// writes; the write numbered failAt (from 1, a commit counting as one more write) throws
// as a full disk would, and its transaction keeps nothing.
#pragma once

#include <optional>
#include <type_traits>
#include <variant>

#include "engine/store/kv_store.h"

namespace game::test {

class FailingStore final : public eng::KeyValueStore {
public:
    explicit FailingStore(eng::KeyValueStore& inner) : inner_(inner) {}

    int failAt = 0; // 0: no write fails
    int writes = 0;
    int commits = 0;

    std::optional<StoredText> readStoredText(std::string_view key) const override { return inner_.readStoredText(key); }

protected:
    std::optional<int> readInt(std::string_view key) const override { return inner_.findInt(key); }
    std::optional<float> readFloat(std::string_view key) const override { return inner_.findFloat(key); }
    std::optional<std::string> readString(std::string_view key) const override { return inner_.findString(key); }
    bool containsKey(std::string_view key) const override { return inner_.hasKey(key); }

    void openTransaction() override { tx_.emplace(inner_.begin()); }
    void write(std::string_view key, const Value& value) override {
        step();
        std::visit([&](auto v) {
            if constexpr (std::is_same_v<decltype(v), int>) tx_->setInt(key, v);
            else if constexpr (std::is_same_v<decltype(v), float>) tx_->setFloat(key, v);
            else tx_->setString(key, v);
        }, value);
    }
    void erase(std::string_view key) override {
        step();
        tx_->deleteKey(key);
    }
    void eraseAll() override {
        step();
        tx_->deleteAll();
    }
    void commitTransaction() override {
        std::optional<Transaction> tx = std::move(tx_);
        tx_.reset();
        step();
        tx->commit();
        ++commits;
    }
    void rollbackTransaction() noexcept override { tx_.reset(); }

private:
    void step() {
        if (++writes == failAt) throw eng::StoreError("save store '/data/save.db' cannot be written: the disk is full",
                                                       "save.db cannot be written: the disk is full");
    }

    eng::KeyValueStore& inner_;
    std::optional<Transaction> tx_;
};

} // namespace game::test
