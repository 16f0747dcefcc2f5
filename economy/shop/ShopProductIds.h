/*
 * Names the shop's products as compile-time strings and groups them into fixed arrays for code
 * that walks a whole kind of product. The strings serve as lookup keys, for instance in the shop's
 * GetProduct, so their exact spelling matters more than the constant's name. The constants are
 * plain pointers: compare them through std::string, because == between two of them compares
 * addresses.
 */
#pragma once
#include <array>

namespace Quintara::Economy {

// The store's product names, which are also the catalogue's.
struct ShopProductIds {
    // IsPack lists these four by hand, and ConfiguredPackAmount uses the name as the key of the
    // pack's remote record. A further pack has to be added to IsPack as well, or its delivery
    // without a request pays nothing.
    static constexpr const char* ScProduct1 = "kProductSCPack1";
    static constexpr const char* ScProduct2 = "kProductSCPack2";
    static constexpr const char* ScProduct3 = "kProductSCPack3";
    static constexpr const char* ScProduct4 = "kProductSCPack4";
    static constexpr const char* NoAds = "kProductRemoveAds";
    // Some of the bundle strings contain underscores that their constants lack; lookups need them
    // exactly as written.
    static constexpr const char* BundleFirstSteps = "kProductBundleFirst_Steps";
    static constexpr const char* BundleEasy = "kProductBundleEasy";
    static constexpr const char* BundleAnimals = "kProductBundleAnimals";
    static constexpr const char* BundleWorld = "kProductBundleWorld";
    static constexpr const char* BundleGames = "kProductBundleGames";
    static constexpr const char* BundleHistory = "kProductBundleHistory";
    static constexpr const char* BundleSmallThings = "kProductBundleSmall_Things";
    static constexpr const char* BundleSuperHeroesA1 = "kProductBundleSuper_Heroes_A1";
    static constexpr const char* BundleSuperHeroesA2 = "kProductBundleSuper_Heroes_A2";
    static constexpr const char* VipLifetime = "kProductVIPLifetime";
    // This string starts with the whole of VipLifetime's, so products must be matched on the full
    // string and not on a prefix.
    static constexpr const char* VipLifetimeOffer = "kProductVIPLifetimeOffer";
    static constexpr const char* IosMonthlySubscription = "kProductiOSMonthlySubscription";
    static constexpr const char* IosMonthlySubscriptionWithTrial = "kProductiOSMonthlyWithTrialSubscription";
    static constexpr const char* AndroidMonthlySubscription = "kProductAndroidMonthlySubscription";
    static constexpr const char* AndroidMonthlySubscriptionWithTrial = "kProductAndroidMonthlyWithTrialSubscription";
    // The deprecated names still stand in the subscription arrays below, so code walking those
    // arrays meets them too.
    static constexpr const char* DeprecatedIosTrialSubscription = "kProductiOSTrialSubscriptionDeprecated";
    static constexpr const char* DeprecatedIosYearlySubscription = "kProductiOSYearlySubscriptionDeprecated";
    static constexpr const char* DeprecatedAndroidTrialSubscription = "kProductAndroidTrialSubscriptionDeprecated";
    static constexpr const char* DeprecatedAndroidTrialSubscription2 = "kProductAndroidTrialSubscriptionDeprecated2";
    static constexpr const char* DeprecatedAndroidMonthlySubscription = "kProductAndroidMonthlySubscriptionDeprecated";
    static constexpr const char* DeprecatedAndroidMonthlySubscriptionWithTrial =
        "kProductAndroidMonthlyWithTrialSubscriptionDeprecated";
    static constexpr const char* DeprecatedAndroidYearlySubscription = "kProductAndroidYearlySubscriptionDeprecated";
    static constexpr const char* DeprecatedAndroidYearlySubscription2 = "kProductAndroidYearlySubscriptionDeprecated2";
    static constexpr const char* FullExpertAccess1 = "kProductFullExpertAccess1";
    static constexpr const char* FullExpertAccess2 = "kProductFullExpertAccess2";
    static constexpr const char* FullExpertAccess3 = "kProductFullExpertAccess3";

    // RestoreProducts walks this list in order, so a product left out of it gets no credits back
    // there. The size is part of the type: an entry too many does not compile, but one too few
    // leaves a null pointer at the end, so change the count together with the entries.
    static constexpr std::array<const char*, 12> NonConsumableProducts = {
        NoAds,       VipLifetime, VipLifetimeOffer, BundleFirstSteps,  BundleEasy,          BundleAnimals,
        BundleWorld, BundleGames, BundleHistory,    BundleSmallThings, BundleSuperHeroesA1, BundleSuperHeroesA2};
    static constexpr std::array<const char*, 4> IosPossibleSubscriptions = {
        DeprecatedIosTrialSubscription, IosMonthlySubscription, IosMonthlySubscriptionWithTrial,
        DeprecatedIosYearlySubscription};
    // Two current subscriptions and six deprecated ones; the iOS list above has two of each.
    static constexpr std::array<const char*, 8> AndroidPossibleSubscriptions = {
        DeprecatedAndroidTrialSubscription,
        AndroidMonthlySubscription,
        AndroidMonthlySubscriptionWithTrial,
        DeprecatedAndroidYearlySubscription,
        DeprecatedAndroidTrialSubscription2,
        DeprecatedAndroidMonthlySubscription,
        DeprecatedAndroidMonthlySubscriptionWithTrial,
        DeprecatedAndroidYearlySubscription2};
    // These are in neither the non-consumable nor the subscription lists, so RestoreProducts does
    // not look at them.
    static constexpr std::array<const char*, 3> PossibleExpertProducts = {FullExpertAccess1, FullExpertAccess2,
                                                                          FullExpertAccess3};
};

}  // namespace Quintara::Economy
