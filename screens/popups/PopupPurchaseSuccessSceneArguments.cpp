/*
 * Fills the two lookup tables behind the purchase-success popup and makes ready argument objects
 * for it. The constructor builds both tables anew for each object, and Create then sets the type,
 * the close callback and the message values on top. Message and HeaderColor pick from the tables
 * by feedbackType, so an object left at Default still answers both.
 */
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"

namespace Quintara::Popups {

namespace {
constexpr Engine::Color Rgb(int r, int g, int b) { return Engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

PopupPurchaseSuccessSceneArguments::PopupPurchaseSuccessSceneArguments() {
    using E = PurchaseFeedbackMessageEnum;
    const std::string generic = "FeedbackGenericHintSuccessPurchaseDescriptionLocaleKey";
    const std::string subscription = "FeedbackGenericSuccessSubscriptionDescriptionLocaleKey";
    // The values are locale keys, not shown text. The lookups use at(), so a new enum value needs
    // a row here and in feedbackHeaderColor, or they throw std::out_of_range.
    feedbackMessageDictionary = {
        {E::Default, generic},
        {E::SoftCurrencyPack, "FeedbackSCSuccessPurchaseDescriptionLocaleKey"},
        {E::NoAds, generic},
        {E::Expert, generic},
        {E::VIPFreeTrial, subscription},
        {E::VIPMonthly, subscription},
        {E::VIPLifetime, "FeedbackSuccessLifetimeDescriptionLocaleKey"},
        {E::PackVipOffer, "VIP_Offer_SuccessPurchase_LocaleKey"},
    };
    const Engine::Color green = Rgb(124, 216, 80);
    // The pink of PackVipOffer, Rgb(255, 0, 137), comes to about {1, 0, 0.537, 1}.
    feedbackHeaderColor = {
        {E::Default, green},      {E::SoftCurrencyPack, green},
        {E::NoAds, green},        {E::Expert, green},
        {E::VIPFreeTrial, green}, {E::VIPMonthly, green},
        {E::VIPLifetime, green},  {E::PackVipOffer, Rgb(255, 0, 137)},
    };
}

std::shared_ptr<PopupPurchaseSuccessSceneArguments> PopupPurchaseSuccessSceneArguments::Create(
    PurchaseFeedbackMessageEnum type, std::function<void()> onClose, std::vector<std::string> args) {
    auto result = std::make_shared<PopupPurchaseSuccessSceneArguments>();
    result->feedbackType = type;
    result->OnClose = std::move(onClose);
    result->Arguments = std::move(args);
    return result;
}

}  // namespace Quintara::Popups
