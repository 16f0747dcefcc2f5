#pragma once

namespace Quintara::Popups {

// What was bought: chooses the purchase-success popup's message and header colour.
enum class PurchaseFeedbackMessageEnum {
    Default = 0,
    SoftCurrencyPack = 1,
    NoAds = 2,
    Expert = 3,
    VIPFreeTrial = 4,
    VIPMonthly = 5,
    VIPLifetime = 6,
    PackVipOffer = 7,
};

}  // namespace Quintara::Popups
