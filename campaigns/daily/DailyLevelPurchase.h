#pragma once

namespace Quintara::Campaign {

// The answer of IDailyCampaignProgression::BuyDailyLevel.
enum class DailyLevelPurchase {
    Bought = 0,
    // Already bought before: nothing changed, nothing spent.
    AlreadyBought = 1,
    // The balance does not cover the price: nothing changed, nothing spent.
    NotEnoughCurrency = 2,
    // A purchase for currency at a price of 0 or less: refused.
    InvalidPrice = 3,
    // The date has no package or no loaded level.
    NoLevel = 4,
};

}  // namespace Quintara::Campaign
