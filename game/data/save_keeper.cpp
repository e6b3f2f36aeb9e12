/*
 * Collects writes in unsaved_ and sends them to the store in one transaction. commit, retry and
 * retryWhenDue lead to tryStore, which empties the list only after the store's commit returns. A
 * refusal opens an entry in failures_ or adds to the open one, and the next success closes that
 * entry and raises saveRecovered.
 */
#include "game/data/save_keeper.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/store/kv_store.h"

namespace game {

namespace {

// Keeps one entry per key, at its first position: 120 and then 90 for the same key leave one write
// of 90.
void merge(std::vector<SaveKeeper::Write>& into, SaveKeeper::Write write) {
    auto same = std::find_if(into.begin(), into.end(), [&](const SaveKeeper::Write& w) { return w.key == write.key; });
    if (same != into.end()) same->value = std::move(write.value);
    else into.push_back(std::move(write));
}

} // namespace

bool SaveKeeper::commit(std::vector<Write> writes) {
    for (Write& write : writes) merge(unsaved_, std::move(write));
    return tryStore(false);
}

bool SaveKeeper::retry() {
    if (unsaved_.empty()) return true;
    return tryStore(true);
}

void SaveKeeper::retryWhenDue(double now) {
    // `now` must run on the engine's unscaled clock, which sets lastTry_. A refused commit also
    // restarts the wait: after a try at 10.0 the next is due at 13.0.
    if (unsaved_.empty() || now - lastTry_ < kRetrySeconds) return;
    retry();
}

bool SaveKeeper::tryStore(bool isRetry) {
    eng::Engine& engine = eng::Engine::current();
    lastTry_ = engine.time().unscaledTime;
    try {
        auto tx = engine.store().begin();
        for (const Write& write : unsaved_) {
            std::visit([&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) tx.setInt(write.key, v);
                else if constexpr (std::is_same_v<T, float>) tx.setFloat(write.key, v);
                else tx.setString(write.key, v);
            }, write.value);
        }
        tx.commit();
    } catch (const eng::StoreError& error) {
        const std::string message = std::string("progress not saved (") + std::to_string(unsaved_.size()) +
                                    " values wait for the next try): " + error.what();
        // The first refusal of a run is the error; the tries after it only say they failed too.
        const bool inRun = !failures_.empty() && !failures_.back().saved;
        if (inRun) engine.log().warning(message);
        else engine.log().error(message);
        if (inRun) {
            failures_.back().reason = error.cause();
            ++failures_.back().attempts;
        } else {
            failures_.push_back(Failure{error.cause(), 1, false});
        }
        // Raised after the failure is recorded, so a listener that reads lastReason gets this
        // cause. A refused commit raises it even within a run.
        if (!isRetry) saveFailed.raise();
        return false;
    }
    unsaved_.clear();
    if (!failures_.empty() && !failures_.back().saved) {
        // Closing the entry makes the next refusal start a new run. One refused commit and two
        // refused retries are logged as 3 tries.
        failures_.back().saved = true;
        engine.log().info("progress saved again after " + std::to_string(failures_.back().attempts) + " refused tries");
        saveRecovered.raise();
    }
    return true;
}

const std::string& SaveKeeper::lastReason() {
    static const std::string none;
    return failures_.empty() ? none : failures_.back().reason;
}

void SaveKeeper::resetStatics() {
    unsaved_.clear();
    failures_.clear();
    lastTry_ = 0.0;
    saveFailed.clear();
    saveRecovered.clear();
}

} // namespace game
