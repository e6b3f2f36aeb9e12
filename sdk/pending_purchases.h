// The purchases the desktop store has sold that the game has not taken yet, kept in a
// file of the data folder, so a purchase paid for survives the game closing before the
// game fulfilled it; checkPay hands them out again.
//
// The file is written whole to a temporary file, synced and renamed. A file that does
// not read as such a list is never overwritten: it is moved aside and reported, and the
// list starts empty (or, if it cannot even be moved, stays in memory only).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/date_time.h"

namespace sdk {

struct PendingPurchase {
    std::string order;        // the store's order id, "desktop-<n>"
    std::string sku;          // the product id
    std::string bought;       // when, as local date-time text
    bool redelivered = false; // the fault that delivers it twice has kept it once already
};

class PendingPurchases {
public:
    static constexpr const char* kFileName = "sdk_pending.json";

    // Reads `file` when it exists; `now` stamps a damaged file moved aside.
    PendingPurchases(std::filesystem::path file, eng::DateTime now);

    const std::vector<PendingPurchase>& items() const { return items_; }
    const PendingPurchase* find(const std::string& order) const;

    // Records a sale and writes the file; returns its order id. eng::StoreError when the
    // file cannot be written (the sale is still kept in memory).
    std::string add(const std::string& sku, const std::string& boughtAt);
    // Both write the file (eng::StoreError as above); an unknown order is no change.
    void remove(const std::string& order);
    void markRedelivered(const std::string& order);

    // What was wrong with the file found at start (and where it went), or empty.
    const std::string& problem() const { return problem_; }
    // False when a damaged file could not be moved aside: nothing is written over it.
    bool writable() const { return writable_; }

private:
    bool read(const std::string& text);
    void save();

    std::filesystem::path file_;
    std::vector<PendingPurchase> items_;
    long long nextOrder_ = 1;
    std::string problem_;
    bool writable_ = true;
};

} // namespace sdk
