// What the desktop store sells: the game's real-money product ids with a name and a
// price, as the store sheet shows them. The prices are the desktop's own make-believe;
// the game keeps its own price of each product for its analytics.
#pragma once

#include <span>
#include <string_view>

namespace sdk {

struct StoreProduct {
    std::string_view id;    // the store product id the game buys, e.g. "iap_golds_1"
    std::string_view title; // as the sheet shows it
    std::string_view price; // with its currency, e.g. "$4.99"
};

std::span<const StoreProduct> storeProducts();
// The product of that id, or null: the store does not sell it.
const StoreProduct* findStoreProduct(std::string_view id);

} // namespace sdk
