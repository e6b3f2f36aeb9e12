// The player's saves when the disk refuses them: a save the store cannot take stays in
// memory and goes again, whole, with the next save or retry, so what is stored never
// drifts from what the player sees without them being told. Every refusal is kept for
// the report and raised to the notices.
//
//   SaveKeeper::commit({{"playerGolds", 120}, {"playerKeyNum", 3}}); // false: kept, told
//   SaveKeeper::retry();                                            // true once all is stored
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/notice.h"

namespace game {

class SaveKeeper {
public:
    using Value = std::variant<int, float, std::string>;
    struct Write {
        std::string key;
        Value value;
    };
    // A run of refusals: from the first refused save until everything is stored again.
    struct Failure {
        std::string reason;   // the store's short cause, of the latest refusal
        int attempts = 1;     // refused tries in the run, the first included
        bool saved = false;   // a later try stored everything
    };

    static constexpr double kRetrySeconds = 3.0; // between tries of the background retry

    // Stores `writes` together with everything still unsaved, in one transaction (a
    // later value of a key replaces an earlier one). False when the store refused: then
    // all of it waits for the next try, and `saveFailed` is raised.
    static bool commit(std::vector<Write> writes);
    // Tries the unsaved writes again; true when nothing is left unsaved. Raises
    // `saveRecovered` when this try stored them.
    static bool retry();
    static bool hasUnsaved() { return !unsaved_.empty(); }
    // The background retry, called every frame: tries again every kRetrySeconds of `now`.
    static void retryWhenDue(double now);

    static const std::vector<Failure>& failures() { return failures_; }
    // The cause of the latest refusal, for the player ("save.db cannot be written: ...").
    static const std::string& lastReason();

    static inline eng::Notice<> saveFailed;    // a save was refused (not raised by retries)
    static inline eng::Notice<> saveRecovered; // everything unsaved is stored now

    static void resetStatics();

private:
    static bool tryStore(bool isRetry);

    static inline std::vector<Write> unsaved_;
    static inline std::vector<Failure> failures_;
    static inline double lastTry_ = 0.0;
};

} // namespace game
