// Test helpers for the game data: a store that records which keys each transaction
// committed, and a fixture with an engine on a manual clock, that store, the shipped
// tables and the engine log's errors collected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/store/kv_store.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"

namespace game::test {

// A key-value store in memory that keeps, per committed transaction, the keys it wrote.
class RecordingStore final : public eng::KeyValueStore {
public:
    using Stored = std::variant<int, float, std::string>;

    std::vector<std::set<std::string>> commits;
    std::map<std::string, Stored, std::less<>> values;

    void clearCommits() { commits.clear(); }
    std::string text(const std::string& key) const {
        auto it = values.find(key);
        return it != values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : "";
    }

protected:
    std::optional<int> readInt(std::string_view key) const override { return as<int>(key); }
    std::optional<float> readFloat(std::string_view key) const override { return as<float>(key); }
    std::optional<std::string> readString(std::string_view key) const override { return as<std::string>(key); }
    bool containsKey(std::string_view key) const override { return find(key) != nullptr; }

    void openTransaction() override { pending_.clear(); }
    void write(std::string_view key, const Value& value) override {
        pending_[std::string(key)] = std::visit([](auto v) -> Stored {
            if constexpr (std::is_same_v<decltype(v), std::string_view>) return std::string(v);
            else return v;
        }, value);
    }
    void erase(std::string_view) override { ADD_FAILURE() << "the player state never deletes keys"; }
    void eraseAll() override { ADD_FAILURE() << "the player state never deletes keys"; }
    void commitTransaction() override {
        std::set<std::string> keys;
        for (auto& [key, value] : pending_) {
            keys.insert(key);
            values[key] = value;
        }
        commits.push_back(std::move(keys));
        pending_.clear();
    }
    void rollbackTransaction() noexcept override { pending_.clear(); }

private:
    const Stored* find(std::string_view key) const {
        if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
        auto it = values.find(key);
        return it != values.end() ? &it->second : nullptr;
    }
    template <class T>
    std::optional<T> as(std::string_view key) const {
        const Stored* s = find(key);
        if (s && std::holds_alternative<T>(*s)) return std::get<T>(*s);
        return std::nullopt;
    }

    std::map<std::string, Stored, std::less<>> pending_;
};

inline std::set<std::string> keys(std::initializer_list<std::string> list) { return std::set<std::string>(list); }

inline std::set<std::string> indexedKeys(const std::string& key, int count) {
    std::set<std::string> result;
    for (int i = 0; i < count; ++i) result.insert(key + std::to_string(i));
    return result;
}

// An engine with a manual clock and a recording store (the test program's listener starts
// every static fresh). start() runs a start of the game.
class PlayerStateFixture : public testing::Test {
protected:
    PlayerStateFixture() {
        engine_.setStore(&store_);
        engine_.setClock(&clock_);
        engine_.log().setConsole(nullptr);
        engine_.log().addListener([this](eng::LogLevel level, std::string_view message, std::string_view) {
            if (level == eng::LogLevel::Error) errors_.emplace_back(message);
        });
        links().systemLanguageTag = [this] { return systemLanguage_; };
    }

    static GameBeanLinks& links() { return GameBean::links; }

    // A new run of the game on the same store: the statics start over (links kept), the
    // shipped tables are read, and the player state loads.
    void start() {
        GameBeanLinks kept = GameBean::links;
        GameBean::resetStatics();
        GameBean::links = kept;
        GameData::instance();
        if (prepareData_) prepareData_(GameData::instance());
        GameBean::instance();
    }

    bool loggedErrorContaining(const std::string& part) const {
        return std::any_of(errors_.begin(), errors_.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    eng::Engine engine_;
    RecordingStore store_;
    eng::ManualClock clock_{eng::DateTime::fromParts(2026, 3, 10, 12, 0)};
    std::vector<std::string> errors_;
    std::string systemLanguage_ = "en-US";
    std::function<void(GameData&)> prepareData_; // adjusts the tables before the state loads
};

} // namespace game::test
