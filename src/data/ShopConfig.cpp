// The gift-card exchange options.
#include "data/ShopConfig.h"

namespace MYGAMESAPCE {

// Holds the exchange offers as a table built on the first call and shared by reference afterwards,
// and turns a row's card type into its picture and name. A row reaches the two look-ups through
// cardType, which is the index into both of their arrays, so those arrays and the numbers in the
// rows must keep the same order. The productId doubles as a settings key, so editing one also
// detaches the record stored under it.
const std::array<ShopConfig, kShopConfigCount>& getShopConfigs() {
    // Row 8 really asks 189000 gems for the 100-dollar card; the price is kept as published.
    static const std::array<ShopConfig, kShopConfigCount> rows = {{
        {"lumo-zintra-newUser-1", 1, 20000, 85, 7, 0, true},
        {"lumo-zintra-newUser-2", 2, 40000, 125, 15, 0, true},
        {"lumo-zintra-newUser-3", 5, 105000, 250, 30, 0, true},
        {"lumo-zintra-amazonShop-4", 10, 210000, 460, 60, 0, false},
        {"lumo-zintra-amazonShop-5", 15, 261450, 670, 70, 0, false},
        {"lumo-zintra-amazonShop-6", 75, 1575000, 3190, 140, 0, false},
        {"lumo-zintra-googleShop-4", 10, 210000, 460, 60, 1, false},
        {"lumo-zintra-googleShop-5", 50, 997500, 2140, 100, 1, false},
        {"lumo-zintra-googleShop-6", 100, 189000, 4240, 180, 1, false},
        {"lumo-zintra-paypalShop-4", 15, 315000, 670, 70, 2, false},
        {"lumo-zintra-paypalShop-5", 55, 1097250, 2350, 105, 2, false},
        {"lumo-zintra-paypalShop-6", 80, 1512000, 3400, 150, 2, false},
        {"lumo-zintra-starbucksShop-4", 5, 105000, 250, 30, 3, false},
        {"lumo-zintra-starbucksShop-5", 70, 1396500, 2980, 130, 3, false},
        {"lumo-zintra-starbucksShop-6", 90, 1701000, 3820, 165, 3, false},
        {"lumo-zintra-steamShop-4", 10, 210000, 460, 60, 4, false},
        {"lumo-zintra-steamShop-5", 60, 1197000, 2560, 110, 4, false},
        {"lumo-zintra-steamShop-6", 80, 1512000, 3400, 150, 4, false},
    }};
    // The array type fixes the count at kShopConfigCount. An extra row fails to compile, but a
    // missing one leaves a default row at the end with an empty productId and a price of 0, so
    // change the constant together with the rows.
    return rows;
}

std::string getShopCardIcon(int cardType) {
    static const char* const icons[] = {
        "resource/mall_once_amazon_cion.png",
        "resource/mall_google_3.png",
        "resource/mall_paypal.png",
        "resource/mall_starbucks.png",
        "resource/mall_steam.png",
    };
    // The bound is the last index of the array, written out by hand here and in getShopCardName,
    // so a sixth card type needs an entry and a new bound in both.
    if (cardType < 0 || cardType > 4) return {};
    return icons[cardType];
}

std::string getShopCardName(int cardType) {
    static const char* const names[] = {"Amazon", "Google", "PayPal", "Starbucks", "Steam"};
    if (cardType < 0 || cardType > 4) return {};
    return names[cardType];
}

}  // namespace MYGAMESAPCE
