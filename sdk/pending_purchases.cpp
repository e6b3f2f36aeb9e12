/*
 * Keeps the sales the game has not taken yet in a list in memory and mirrors that list to a JSON
 * file. The constructor fills the list through read, which accepts a file as a whole or not at
 * all; after a refused file, saving goes on only if that file could be moved out of the way. From
 * then on add, remove and markRedelivered change items_ first and then have save rewrite the
 * complete file. The order id links the calls: add hands it out and the other methods find a
 * purchase by it.
 */
#include "sdk/pending_purchases.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"
#include "sdk/damaged_file.h"

namespace sdk {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kKind = "desktop store purchases not yet taken by the game";
constexpr int kVersion = 1;

// The contains test has to come first, because [] on a const JSON object needs the key to exist.
bool isText(const Json& object, const char* key) { return object.contains(key) && object[key].is_string(); }

} // namespace

PendingPurchases::PendingPurchases(fs::path file, eng::DateTime now) : file_(std::move(file)) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present; it then fails to open and is handled as a file that cannot be read.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::ifstream in(file_, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators take bytes straight from the stream's buffer, so a normal read leaves the
    // stream good, while a file that did not open has its fail bit set and gives false here.
    const bool readable = in.good() || in.eof();
    if (readable && read(text)) return;
    items_.clear();
    nextOrder_ = 1;
    const std::string what = readable ? "is not a list of pending purchases" : "cannot be read";
    try {
        const fs::path aside = moveDamagedAside(file_, now);
        problem_ = "the pending purchases file " + file_.string() + " " + what + "; it was kept as " + aside.string() +
                   " and the store starts with no pending purchases";
    } catch (const eng::StoreError& e) {
        // From here on save returns at once, which keeps the damaged file from being overwritten.
        writable_ = false;
        problem_ = "the pending purchases file " + file_.string() + " " + what + " and " + e.what() +
                   "; it is left as it is and new purchases are kept in memory only";
    }
}

// Parsing runs with exceptions off: text that is not JSON gives a discarded value, which fails the
// is_object test like any other wrong document.
bool PendingPurchases::read(const std::string& text) {
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != kVersion) return false;
    if (!doc.contains("nextOrder") || !doc["nextOrder"].is_number_integer() || doc["nextOrder"].get<long long>() < 1) {
        return false;
    }
    if (!doc.contains("purchases") || !doc["purchases"].is_array()) return false;
    std::vector<PendingPurchase> items;
    for (const Json& entry : doc["purchases"]) {
        if (!entry.is_object() || !isText(entry, "order") || !isText(entry, "sku") || !isText(entry, "bought")) {
            return false;
        }
        PendingPurchase purchase;
        purchase.order = entry["order"].get<std::string>();
        purchase.sku = entry["sku"].get<std::string>();
        purchase.bought = entry["bought"].get<std::string>();
        // This key may be missing, which reads as false, but if present it must be a boolean.
        if (entry.contains("redelivered")) {
            if (!entry["redelivered"].is_boolean()) return false;
            purchase.redelivered = entry["redelivered"].get<bool>();
        }
        // An order id must name one purchase: find would only ever reach the first of two equal
        // ones, and remove would drop both.
        const bool repeated = std::any_of(items.begin(), items.end(),
                                          [&](const PendingPurchase& p) { return p.order == purchase.order; });
        if (repeated) return false;
        items.push_back(std::move(purchase));
    }
    // The members are assigned only after the last check, so a false return leaves them as they
    // were.
    items_ = std::move(items);
    nextOrder_ = doc["nextOrder"].get<long long>();
    return true;
}

// The pointer leads into items_, so a later add or remove can invalidate it; null means the order
// is not in the list.
const PendingPurchase* PendingPurchases::find(const std::string& order) const {
    for (const PendingPurchase& purchase : items_) {
        if (purchase.order == order) return &purchase;
    }
    return nullptr;
}

std::string PendingPurchases::add(const std::string& sku, const std::string& boughtAt) {
    PendingPurchase purchase;
    // With nextOrder_ at 7 this sale becomes "desktop-7" and the counter moves to 8. The counter
    // is saved with the list, so numbering goes on from there after a restart even when earlier
    // purchases have been removed.
    purchase.order = "desktop-" + std::to_string(nextOrder_++);
    purchase.sku = sku;
    purchase.bought = boughtAt;
    items_.push_back(purchase);
    save();
    return purchase.order;
}

void PendingPurchases::remove(const std::string& order) {
    const auto removed = std::erase_if(items_, [&](const PendingPurchase& p) { return p.order == order; });
    if (removed > 0) save();
}

void PendingPurchases::markRedelivered(const std::string& order) {
    for (PendingPurchase& purchase : items_) {
        if (purchase.order == order && !purchase.redelivered) {
            purchase.redelivered = true;
            save();
        }
    }
}

void PendingPurchases::save() {
    if (!writable_) return;
    Json doc;
    doc["kind"] = kKind;
    doc["version"] = kVersion;
    doc["nextOrder"] = nextOrder_;
    Json list = Json::array();
    for (const PendingPurchase& purchase : items_) {
        list.push_back({{"order", purchase.order},
                        {"sku", purchase.sku},
                        {"bought", purchase.bought},
                        {"redelivered", purchase.redelivered}});
    }
    doc["purchases"] = std::move(list);
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw while dumping.
    eng::writeFileAtomically(file_, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

} // namespace sdk
