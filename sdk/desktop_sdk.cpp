/*
 * Answers the game's native calls in two ways. Calls that need the player or a countdown fill the
 * single showing_ slot, which frameBegin advances until finish ends it and sends the result; other
 * answers wait in answers_ until a later frameBegin sends them. Both ways end in send, which
 * journals the message, posts it to the bridge and settles a purchase that carries an order. The
 * fault options are consulted along the way to refuse, fail or repeat answers.
 */
#include "sdk/desktop_sdk.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/store/store_error.h"
#include "engine/ui/layout_error.h"
#include "sdk/store_products.h"

namespace sdk {

namespace {

using Json = nlohmann::ordered_json;

// The argument must exist and hold a string; std::get throws std::bad_variant_access for another
// type.
const std::string& textArg(const eng::NativeArgs& args, size_t i) { return std::get<std::string>(args[i]); }

// Runs while options_ is being initialised, so a missing folder throws before the journal, the
// purchases and the cloud file build their paths from it. That relies on options_ being declared
// ahead of them.
DesktopSdkOptions checked(DesktopSdkOptions options) {
    if (options.dataFolder.empty()) throw std::invalid_argument("the desktop SDK needs a data folder");
    return options;
}

const char* kindName(DesktopSdk::Shown kind) {
    switch (kind) {
    case DesktopSdk::Shown::Video: return "video";
    case DesktopSdk::Shown::Interstitial: return "interstitial";
    case DesktopSdk::Shown::Store: return "store";
    default: return "nothing";
    }
}

} // namespace

DesktopSdk::DesktopSdk(eng::Engine& engine, DesktopSdkOptions options)
    : engine_(engine),
      options_(checked(std::move(options))),
      journal_(engine, options_.dataFolder / kJournalFile),
      pending_(options_.dataFolder / PendingPurchases::kFileName, engine.clock().now()),
      cloud_(options_.dataFolder / CloudFile::kFileName) {
    journal_.event("start", {{"overlays", options_.overlays},
                             {"answerDelayFrames", options_.answerDelayFrames},
                             {"faults", options_.faults.names()},
                             {"pending", pending_.items().size()}});
    // report writes to the journal, so a problem met while pending_ was being read can only be
    // passed on here, once the members exist.
    if (!pending_.problem().empty()) report(pending_.problem());
}

DesktopSdk::~DesktopSdk() {
    // The overlay's callbacks capture this. They are cleared before the overlay is destroyed, so a
    // late press cannot call into an SDK that is gone.
    if (SdkOverlay* overlay = overlay_.get()) {
        overlay->closePressed = nullptr;
        overlay->buyPressed = nullptr;
        overlay->cancelPressed = nullptr;
        engine_.destroy(&overlay->object());
    }
}

// The bridge is not owned. Until it is set, send and inject still journal their messages but post
// nothing.
void DesktopSdk::attach(eng::NativeBridge& bridge) { bridge_ = &bridge; }

// ---- calls ----

bool DesktopSdk::callStaticBool(const std::string& className, const std::string& method, const eng::NativeArgs& args) {
    try {
        resolveCall(options_.className, className, method, args, true);
    } catch (const eng::NativeCallError& e) {
        // A refused call is journalled with its error before the exception goes on to the caller,
        // so the journal shows it as well.
        journal_.call(method, args, {{"error", e.what()}});
        throw;
    }
    // HasVideo is the one query.
    const bool ready = hasVideo(args);
    journal_.call(method, args, {{"result", ready}});
    return ready;
}

void DesktopSdk::callStatic(const std::string& className, const std::string& method, const eng::NativeArgs& args) {
    SdkMethod which{};
    try {
        which = resolveCall(options_.className, className, method, args, false);
    } catch (const eng::NativeCallError& e) {
        journal_.call(method, args, {{"error", e.what()}});
        throw;
    }
    // Checked after resolveCall, so a malformed analytics call reports its own error and not the
    // simulated one.
    if (isAnalytics(which) && options_.faults.analyticsThrow) {
        const std::string error = "the analytics service failed (fault mode analytics-throw): " + method;
        journal_.call(method, args, {{"error", error}});
        throw eng::NativeCallError(error);
    }
    // Journalled before dispatch, so that the events and answers a call causes follow it in the
    // journal.
    journal_.call(method, args);
    dispatch(which, method, args);
}

void DesktopSdk::dispatch(SdkMethod method, const std::string& name, const eng::NativeArgs& args) {
    switch (method) {
    case SdkMethod::ShowVideo: showAd(Shown::Video, name, args); break;
    case SdkMethod::ShowInterstitial: showAd(Shown::Interstitial, name, args); break;
    case SdkMethod::PurchaseItem: purchaseItem(textArg(args, 0)); break;
    case SdkMethod::CheckPay: checkPay(); break;
    case SdkMethod::ContactUs: notice("Contact us: the studio's contact form would open here"); break;
    case SdkMethod::ShowRate: notice("Rate us: the store's rating page would open here"); break;
    case SdkMethod::CloudSave: cloudSave(textArg(args, 0)); break;
    case SdkMethod::CloudLoad: cloudLoad(); break;
    // Analytics are recorded by the journal and need no answer.
    default: break;
    }
}

bool DesktopSdk::hasVideo(const eng::NativeArgs& args) const {
    if (options_.faults.noVideo) return false;
    // A call without arguments asks about the placement "", which setVideoAvailable can switch off
    // like another.
    const std::string placement = args.empty() ? std::string() : textArg(args, 0);
    return !unavailable_.contains(placement);
}

void DesktopSdk::setVideoAvailable(const std::string& placement, bool available) {
    // The set holds just the placements without a video, so one that was never mentioned counts as
    // available.
    if (available) unavailable_.erase(placement);
    else unavailable_.insert(placement);
}

void DesktopSdk::showAd(Shown kind, const std::string& name, const eng::NativeArgs& args) {
    const std::string placement = args.empty() ? std::string() : textArg(args, 0);
    // The Google build passes nothing: its videos are always rewarded.
    const bool rewarded = kind == Shown::Video && (args.empty() || std::get<bool>(args[1]));
    // One slot serves ads and the store, so an ad asked for while something is up is dropped. The
    // game gets no message for it, unlike a purchase in the same position.
    if (showing_) {
        journal_.event("ignored", {{"method", name}, {"why", std::string("the ") + kindName(showing_->kind) + " is on screen"}});
        return;
    }
    // The noVideo fault refuses interstitials too, while unavailable_ concerns videos only.
    if (options_.faults.noVideo || (kind == Shown::Video && unavailable_.contains(placement))) {
        journal_.event("no fill", {{"method", name}, {"placement", placement}});
        return;
    }
    Showing showing;
    showing.kind = kind;
    showing.subject = placement;
    showing.rewarded = rewarded;
    showing.totalSeconds = kind == Shown::Video ? options_.videoSeconds : options_.interstitialSeconds;
    showing.secondsLeft = showing.totalSeconds;
    // At least 1, because advance counts down before it tests: a delay of 3 goes 2, 1, 0 and ends
    // in the third frame, and a delay of 0 behaves like 1.
    showing.framesLeft = std::max(options_.answerDelayFrames, 1);
    showing_ = std::move(showing);
    if (options_.overlays) {
        // If no overlay can be made, showing_ stays set; the next advance finds the overlay
        // missing and ends the ad as closed.
        if (SdkOverlay* overlay = ensureOverlay()) overlay->showAd(rewarded, placement, showing_->totalSeconds);
    }
}

void DesktopSdk::purchaseItem(const std::string& sku) {
    // The product is looked up before the slot is checked, so an unknown id is answered as not
    // sold even while something is on screen. For an id "gems" the text is "3,gems".
    const StoreProduct* product = findStoreProduct(sku);
    if (!product) {
        journal_.event("not sold", {{"sku", sku}});
        queue(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseNotSold, sku));
        return;
    }
    if (showing_) {
        // The store opens one purchase at a time; the shop must not wait for an answer forever.
        journal_.event("ignored", {{"method", "PurchaseItem"}, {"why", std::string("the ") + kindName(showing_->kind) + " is on screen"}});
        queue(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseFailed, sku));
        return;
    }
    Showing showing;
    showing.kind = Shown::Store;
    showing.subject = sku;
    showing.framesLeft = std::max(options_.answerDelayFrames, 1);
    showing_ = std::move(showing);
    if (options_.overlays) {
        if (SdkOverlay* overlay = ensureOverlay()) overlay->showStore(*product);
    }
}

void DesktopSdk::checkPay() {
    for (const PendingPurchase& purchase : pending_.items()) {
        // An order whose answer is still waiting is skipped, so calling this twice before the next
        // frame does not send the same purchase twice.
        const bool queued = std::any_of(answers_.begin(), answers_.end(),
                                        [&](const Answer& a) { return a.order == purchase.order; });
        if (!queued) {
            queue(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseBought, purchase.sku), 1,
                  purchase.order);
        }
    }
}

void DesktopSdk::cloudSave(const std::string& text) {
    if (options_.faults.cloudOffline) {
        journal_.event("offline", {{"method", "cloudSave"}, {"why", "fault mode cloud-offline: no answer"}});
        return;
    }
    try {
        const std::string problem = cloud_.save(text, engine_.clock().now());
        // A returned problem concerns the old file, which was moved aside; the new text has been
        // stored, so the game still hears that the save succeeded.
        if (!problem.empty()) report(problem);
        queue(options_.cloudObject, "OnSnapshotSaved", std::nullopt);
    } catch (const eng::StoreError& e) {
        // As on the phone, a save that fails sends nothing.
        report(std::string("the cloud save was not stored: ") + e.what());
    }
}

void DesktopSdk::cloudLoad() {
    if (options_.faults.cloudOffline) {
        journal_.event("offline", {{"method", "cloudLoad"}, {"why", "fault mode cloud-offline"}});
        queue(options_.cloudObject, "OnSnapshotLoadedErr", std::nullopt);
        return;
    }
    CloudFile::Loaded loaded = cloud_.load(engine_.clock().now());
    switch (loaded.status) {
    case CloudFile::Status::Loaded:
        queue(options_.cloudObject, "OnSnapshotLoaded", std::move(loaded.text));
        break;
    // A missing save and a damaged one give the game the same message. Only the damaged one is
    // reported as a problem.
    case CloudFile::Status::Missing:
        journal_.event("no cloud save", {{"file", cloud_.path().string()}});
        queue(options_.cloudObject, "OnSnapshotLoadedErr", std::nullopt);
        break;
    case CloudFile::Status::Damaged:
        report(loaded.problem);
        queue(options_.cloudObject, "OnSnapshotLoadedErr", std::nullopt);
        break;
    }
}

void DesktopSdk::notice(const std::string& text) {
    // A notice does not use showing_, so it neither blocks an ad or purchase nor waits for one,
    // and nothing is sent to the game.
    journal_.event("notice", {{"text", text}});
    if (options_.overlays) {
        if (SdkOverlay* overlay = ensureOverlay()) overlay->showNotice(text, options_.noticeSeconds);
    }
}

// ---- the player's answers ----

void DesktopSdk::closeAd() {
    // Only notes the decision, which advance carries out in the next frame. With nothing shown, or
    // with the store up, the call has no effect; buy and cancel check the opposite way.
    if (showing_ && showing_->kind != Shown::Store) showing_->decision = Decision::Close;
}

void DesktopSdk::buy() {
    if (showing_ && showing_->kind == Shown::Store) showing_->decision = Decision::Buy;
}

void DesktopSdk::cancel() {
    if (showing_ && showing_->kind == Shown::Store) showing_->decision = Decision::Cancel;
}

// ---- frames ----

void DesktopSdk::frameBegin(double unscaledDeltaSeconds) {
    // The back key is read before advance, so its decision takes effect in this same frame.
    if (showing_ && options_.overlays) takeBackKey();
    if (showing_) advance(unscaledDeltaSeconds);
    if (answers_.empty()) return;
    // Sent in the order queued; sending may queue nothing, but keep the walk apart anyway.
    due_.clear();
    for (Answer& answer : answers_) {
        // Moving an answer into due_ takes its strings but leaves the old framesLeft value, which
        // the erase below uses to drop the emptied entries.
        if (--answer.framesLeft <= 0) due_.push_back(std::move(answer));
    }
    std::erase_if(answers_, [](const Answer& a) { return a.framesLeft <= 0; });
    for (const Answer& answer : due_) send(answer.object, answer.method, answer.text, answer.order);
    due_.clear();
}

// On a phone the back key goes to the ad or the store's sheet while it is up, never to
// the game below: it closes the ad early (nothing earned) or cancels the purchase.
void DesktopSdk::takeBackKey() {
    // The caller must have checked that showing_ is set, as it is dereferenced below.
    eng::Input& input = engine_.input();
    bool back = false;
    for (eng::Key key : {eng::Key::Escape, eng::Key::Backspace}) {
        back = back || input.keyDown(key);
        // Both keys are taken even when the first was already found down, or the second would
        // still reach the game.
        input.takeKey(key);
    }
    // A decision already made by a button is kept; the key is swallowed all the same.
    if (back && showing_->decision == Decision::None) {
        showing_->decision = showing_->kind == Shown::Store ? Decision::Cancel : Decision::Close;
    }
}

void DesktopSdk::advance(double dt) {
    // This reference points into showing_, which finish resets, so nothing may use it after a
    // finish; each call is followed by a return or is the last step.
    Showing& showing = *showing_;
    if (showing.decision != Decision::None) {
        finish(showing.decision);
        return;
    }
    const bool ad = showing.kind != Shown::Store;
    if (!options_.overlays) {
        // Without overlays, frames are counted instead of seconds, and the outcome is picked here:
        // a purchase is bought, an ad runs to its end unless the abandon fault closes a video.
        if (--showing.framesLeft > 0) return;
        if (!ad) finish(Decision::Buy); // the store's answer follows the fault modes
        else finish(showing.kind == Shown::Video && options_.faults.abandonVideo ? Decision::Close : Decision::None);
        return;
    }
    SdkOverlay* overlay = overlay_.get();
    if (!overlay) {
        // Someone took the overlay away: as if the player had closed it.
        finish(ad ? Decision::Close : Decision::Cancel);
        return;
    }
    if (!ad) return; // the store sheet waits for the player
    showing.secondsLeft -= dt;
    // The abandoned video closes at its halfway point: one of 30 seconds ends once 15 or fewer are
    // left. Interstitials are not affected.
    if (showing.kind == Shown::Video && options_.faults.abandonVideo && showing.secondsLeft <= showing.totalSeconds / 2) {
        finish(Decision::Close);
        return;
    }
    if (showing.secondsLeft <= 0.0) {
        finish(Decision::None);
        return;
    }
    // Reached only with time left, so the overlay is never given zero or a negative number.
    overlay->setAdRemaining(showing.secondsLeft);
}

void DesktopSdk::finish(Decision decision) {
    // Takes the state out and frees the slot before any message is sent, so shown() already says
    // Nothing and the details stay usable in the local copy. showing_ must be set on entry.
    const Showing showing = std::move(*showing_);
    showing_.reset();
    if (SdkOverlay* overlay = overlay_.get()) overlay->hideModal();
    switch (showing.kind) {
    case Shown::Video:
        if (decision == Decision::Close) {
            journal_.event("video closed early", {{"placement", showing.subject}, {"earned", false}});
        } else if (showing.rewarded) {
            // The reward message carries the placement as its text. The duplicate fault sends it
            // twice in the same frame.
            const int times = options_.faults.duplicateVideo ? 2 : 1;
            for (int i = 0; i < times; ++i) send(options_.vornObject, "onFinishWatchVideo", showing.subject);
        } else {
            journal_.event("video finished", {{"placement", showing.subject}, {"earned", false}});
        }
        break;
    case Shown::Interstitial:
        journal_.event(decision == Decision::Close ? "interstitial closed" : "interstitial finished",
                       {{"placement", showing.subject}});
        break;
    case Shown::Store:
        // A cancel wins over the purchaseFail fault; neither of these outcomes creates a pending
        // purchase or carries an order.
        if (decision == Decision::Cancel) {
            send(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseCancelled, showing.subject));
        } else if (options_.faults.purchaseFail) {
            send(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseFailed, showing.subject));
        } else {
            std::string order;
            try {
                // The purchase is recorded before the game is told, so if the answer finds no
                // receiver, checkPay can send it again.
                order = pending_.add(showing.subject, engine_.clock().now().toText());
            } catch (const eng::StoreError& e) {
                report(std::string("a purchase is kept in memory only: ") + e.what());
                // Relies on add having appended the purchase before it threw, since back() is
                // taken to be the one just bought.
                order = pending_.items().back().order;
            }
            send(options_.vornObject, "onPurchaseItemComplete", purchaseText(kPurchaseBought, showing.subject), order);
        }
        break;
    case Shown::Nothing:
        break;
    }
}

// ---- answers ----

void DesktopSdk::queue(const std::string& object, const std::string& method, std::optional<std::string> text,
                       int frames, std::string order) {
    // frames counts calls of frameBegin: with 1, the answer leaves at the next one. The order
    // stays empty except for a pending purchase, which send settles by it.
    Answer answer;
    answer.framesLeft = frames;
    answer.object = object;
    answer.method = method;
    answer.text = std::move(text);
    answer.order = std::move(order);
    answers_.push_back(std::move(answer));
}

bool DesktopSdk::receiverPresent(const std::string& object) const {
    const eng::Object* target = engine_.find(object);
    if (!target) return false;
    // One component must meet both conditions, being a message receiver and being enabled; two
    // components that meet one each do not count.
    for (const auto& component : target->components()) {
        if (dynamic_cast<const eng::NativeMessageReceiver*>(component.get()) && component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

void DesktopSdk::send(const std::string& object, const std::string& method, const std::optional<std::string>& text,
                      const std::string& order) {
    // Stays null unless something is added; the first key set turns it into an object.
    Json extra;
    if (!order.empty()) extra["order"] = order;
    // Sent from frameBegin only, right before the bridge delivers: whether the receiver is
    // there now is whether it will hear the message.
    const bool present = receiverPresent(object);
    if (!present) extra["delivered"] = false;
    journal_.answer(object, method, text, std::move(extra));
    // Posted even when no receiver was found; presence only affects the journal line and whether a
    // purchase is settled.
    if (bridge_) bridge_->post(eng::NativeMessage{object, method, text});
    if (order.empty()) return;
    const PendingPurchase* purchase = pending_.find(order);
    // The order may have been settled by an earlier answer, and then there is nothing left to
    // remove.
    if (!purchase) return;
    try {
        // A purchase leaves the pending list only when a receiver was there. Under the redeliver
        // fault the first such answer merely marks it, so the next checkPay sends it again and
        // that second answer removes it.
        if (!present) {
            journal_.event("purchase kept", {{"order", order}, {"why", "no receiver took it"}});
        } else if (options_.faults.purchaseRedeliver && !purchase->redelivered) {
            journal_.event("purchase kept", {{"order", order}, {"why", "fault mode purchase-redeliver"}});
            pending_.markRedelivered(order);
        } else {
            pending_.remove(order);
        }
    } catch (const eng::StoreError& e) {
        report(std::string("the pending purchases could not be written: ") + e.what());
    }
}

void DesktopSdk::inject(const std::string& message, const std::optional<std::string>& text) {
    const std::optional<Receiver> receiver = receiverOf(message);
    if (!receiver) {
        throw eng::NativeCallError("the SDK never sends '" + message + "'; it sends " + std::string(messageList()));
    }
    const std::string& object = *receiver == Receiver::Vorn ? options_.vornObject : options_.cloudObject;
    // Posts directly and does not go through send, so an injected purchase result leaves the
    // pending purchases untouched. The flag tells it apart from a real answer in the journal.
    journal_.answer(object, message, text, {{"injected", true}});
    if (bridge_) bridge_->post(eng::NativeMessage{object, message, text});
}

// ---- the rest ----

std::string DesktopSdk::purchaseText(int result, const std::string& sku) { return std::to_string(result) + "," + sku; }

void DesktopSdk::report(const std::string& problem) {
    // Each problem goes to three places: the list that problems() returns, the engine's log and
    // the journal.
    problems_.push_back(problem);
    engine_.log().error("desktop SDK: " + problem);
    journal_.event("problem", {{"problem", problem}});
}

SdkOverlay* DesktopSdk::ensureOverlay() {
    // The overlay is made on first use and then reused. If it has since been destroyed, or
    // creation failed, the next call tries to create it again.
    if (SdkOverlay* overlay = overlay_.get()) return overlay;
    SdkOverlay* overlay = nullptr;
    try {
        overlay = SdkOverlay::create(engine_);
    } catch (const eng::LayoutError& e) {
        // A packaging fault: what was to be shown ends as if the player had closed it.
        report(std::string("the overlay cannot be shown: ") + e.what());
        return nullptr;
    }
    // These callbacks hold a bare this, which is why the destructor clears them.
    overlay->closePressed = [this] { closeAd(); };
    overlay->buyPressed = [this] { buy(); };
    overlay->cancelPressed = [this] { cancel(); };
    overlay_ = overlay;
    return overlay;
}

nlohmann::ordered_json DesktopSdk::journalLines() const {
    // Starting from an array keeps the result an array even when there are no lines, where a
    // default Json would be null.
    Json lines = Json::array();
    for (const Json& line : journal_.lines()) lines.push_back(line);
    return lines;
}

} // namespace sdk
