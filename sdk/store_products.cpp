#include "sdk/store_products.h"

namespace sdk {

namespace {

// The two gift packs' prices match the analytics pairs the game sends for them
// (Iap299, Iap1699).
constexpr StoreProduct kProducts[] = {
    {"iap_golds_0", "Pouch of gold", "$0.99"},
    {"iap_golds_1", "Bag of gold", "$4.99"},
    {"iap_golds_2", "Chest of gold", "$9.99"},
    {"iap_golds_3", "Vault of gold", "$19.99"},
    {"iap_libao_1", "Traveller's pack", "$2.99"},
    {"iap_libao_2", "Explorer's pack", "$16.99"},
    {"iap_ads", "No more ads", "$3.99"},
};

} // namespace

std::span<const StoreProduct> storeProducts() { return kProducts; }

const StoreProduct* findStoreProduct(std::string_view id) {
    for (const StoreProduct& product : kProducts) {
        if (product.id == id) return &product;
    }
    return nullptr;
}

} // namespace sdk
