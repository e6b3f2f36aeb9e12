// The desktop stand-in for the phone's native services SDK: a backend of the native
// bridge that answers every call the game makes on the SDK's class as the phone would.
// Videos and interstitials are overlays with a countdown, purchases go through a store
// sheet, the cloud save is a file in the data folder, rating and contact are notices,
// and every call and answer is journalled. Without a window nothing is shown and each
// ad or purchase answers on its own after a few frames; fault modes make it misbehave.
//
//   DesktopSdkOptions options;
//   options.dataFolder = dataDir;
//   options.overlays = true;
//   auto owned = std::make_unique<DesktopSdk>(engine, options);
//   DesktopSdk& sdk = *owned;
//   NativeBridge::of(engine).setBackend(std::move(owned));
//
// Purchases: a product bought is kept in the pending-purchases file until the game has
// taken it, which is when its answer was sent while an active object of the receiver's
// name with an enabled message-receiving component existed (the answer is delivered in
// the same frame, before anything else runs). checkPay sends every purchase still
// pending. Store results: 0 bought, 1 cancelled, 2 failed, 3 not sold by the store;
// the text is "<result>,<product id>".
//
// Timing: a scripted ad or purchase answers `answerDelayFrames` frames after its call;
// checkPay and cloud calls answer at the start of the next frame.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/device/native_bridge.h"
#include "sdk/cloud_file.h"
#include "sdk/desktop_sdk_options.h"
#include "sdk/pending_purchases.h"
#include "sdk/sdk_contract.h"
#include "sdk/sdk_journal.h"
#include "sdk/sdk_overlay.h"

namespace sdk {

class DesktopSdk final : public eng::NativeBackend {
public:
    static constexpr int kPurchaseBought = 0;
    static constexpr int kPurchaseCancelled = 1;
    static constexpr int kPurchaseFailed = 2;
    static constexpr int kPurchaseNotSold = 3;
    static constexpr const char* kJournalFile = "sdk.jsonl";

    enum class Shown { Nothing, Video, Interstitial, Store };

    // Reads the pending purchases of the data folder (a damaged file is put aside and
    // reported in problems()). std::invalid_argument without a data folder.
    DesktopSdk(eng::Engine& engine, DesktopSdkOptions options);
    ~DesktopSdk() override;
    DesktopSdk(const DesktopSdk&) = delete;
    DesktopSdk& operator=(const DesktopSdk&) = delete;

    // ---- the bridge's backend ----
    void attach(eng::NativeBridge& bridge) override;
    void callStatic(const std::string& className, const std::string& method, const eng::NativeArgs& args) override;
    bool callStaticBool(const std::string& className, const std::string& method, const eng::NativeArgs& args) override;
    void frameBegin(double unscaledDeltaSeconds) override;

    // ---- the player's answers to what is shown (the overlay's buttons call these; tests
    // and scripts may too): taken at the start of the next frame ----
    void closeAd(); // a video closed before its end earns nothing
    void buy();
    void cancel();

    // ---- for scripts and tests ----
    // Sends `message` (and its text) to the receiver that message goes to, as if the phone
    // had sent it; delivered at the start of the next frame. eng::NativeCallError for a
    // message the SDK never sends, listing those it does.
    void inject(const std::string& message, const std::optional<std::string>& text);
    // Whether a video is ready for a placement ("" is the Google build's single one).
    // Every placement has one unless told otherwise.
    void setVideoAvailable(const std::string& placement, bool available);

    Shown shown() const { return showing_ ? showing_->kind : Shown::Nothing; }
    // The journal's lines of this run, oldest first, as one array.
    nlohmann::ordered_json journalLines() const;
    const SdkJournal& journal() const { return journal_; }
    // Damaged files put aside and files that could not be written, as reported.
    const std::vector<std::string>& problems() const { return problems_; }
    const PendingPurchases& pendingPurchases() const { return pending_; }
    const DesktopSdkOptions& options() const { return options_; }
    // The overlay while one exists (windowed runs, once something was shown).
    SdkOverlay* overlay() const { return overlay_.get(); }

private:
    enum class Decision { None, Close, Buy, Cancel };
    struct Showing {
        Shown kind = Shown::Nothing;
        std::string subject; // the placement, or the product id
        bool rewarded = false;
        double totalSeconds = 0.0;
        double secondsLeft = 0.0; // with overlays
        int framesLeft = 0;       // scripted
        Decision decision = Decision::None;
    };
    struct Answer {
        int framesLeft = 1;
        std::string object;
        std::string method;
        std::optional<std::string> text;
        std::string order; // a purchase's order id, while it is pending
    };

    void dispatch(SdkMethod method, const std::string& name, const eng::NativeArgs& args);
    bool hasVideo(const eng::NativeArgs& args) const;
    void showAd(Shown kind, const std::string& name, const eng::NativeArgs& args);
    void purchaseItem(const std::string& sku);
    void checkPay();
    void cloudSave(const std::string& text);
    void cloudLoad();
    void notice(const std::string& text);

    void advance(double dt);
    void takeBackKey();
    // Ends what is shown: Close before its end, None when it ran to its end, or the
    // store sheet's Buy or Cancel.
    void finish(Decision decision);
    void send(const std::string& object, const std::string& method, const std::optional<std::string>& text,
              const std::string& order = {});
    void queue(const std::string& object, const std::string& method, std::optional<std::string> text,
               int frames = 1, std::string order = {});
    bool receiverPresent(const std::string& object) const;
    void report(const std::string& problem);
    SdkOverlay* ensureOverlay();
    static std::string purchaseText(int result, const std::string& sku);

    eng::Engine& engine_;
    DesktopSdkOptions options_;
    eng::NativeBridge* bridge_ = nullptr;
    SdkJournal journal_;
    PendingPurchases pending_;
    CloudFile cloud_;
    std::set<std::string> unavailable_;
    std::optional<Showing> showing_;
    std::vector<Answer> answers_;
    std::vector<Answer> due_; // scratch of the answers sent this frame
    std::vector<std::string> problems_;
    eng::Ref<SdkOverlay> overlay_;
};

} // namespace sdk
