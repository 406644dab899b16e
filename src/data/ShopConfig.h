// The fixed table of gift-card exchange options.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct ShopConfig {
    std::string productId;  // store product identifier, also the settings key of the row's record
    int32_t dollarValue = 0;
    int32_t gemPrice = 0;
    int32_t needChests = 0;     // unopened chests the player must hold
    int32_t needLoginDays = 0;  // login days the player must have
    int32_t cardType = 0;       // 0 Amazon, 1 Google, 2 PayPal, 3 Starbucks, 4 Steam
    bool isNewUser = false;     // one of the new-player offers
};

constexpr int kShopConfigCount = 18;

namespace MYGAMESAPCE {

// The 18 rows in display order; the row index is the position.
const std::array<ShopConfig, kShopConfigCount>& getShopConfigs();

// Shop icon and display name of a card type; empty for a type outside 0..4.
std::string getShopCardIcon(int cardType);
std::string getShopCardName(int cardType);

}  // namespace MYGAMESAPCE
