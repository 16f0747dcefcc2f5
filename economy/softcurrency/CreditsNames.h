/*
 * Compile-time string keys by which credits are looked up in the credit store, gathered in one
 * struct so that callers share a single spelling. The constants feed two hand-kept tables: the
 * array at the end of the struct, and the map in PackageCredits that leads from a package id to
 * its credit. A new name must be added to the array by hand, and a new package credit to that map
 * as well, since neither is derived from the constants. The unit tests walk both tables and look
 * up each entry in the shipped credit configuration.
 */
#pragma once

namespace Quintara::Economy {

// Every credit the game reads or changes; the "KVShop" credit configuration declares each one.
// The package credits are read through PackageCredits.
struct CreditsNames {
    // StartingSoftCurrency::Apply looks for this key in the saved credits to tell whether a player
    // already has a balance. With a changed string the balance saved under the old one would not
    // be found, and the starting amount would be granted again.
    static constexpr const char* SoftCurrency = "kCreditSoftCurrency";
    static constexpr const char* NoAds = "kCreditNoAds";
    static constexpr const char* VipLifetime = "kCreditVIPLifetime";
    static constexpr const char* VipLifetimeOffer = "kCreditVIPLifetimeOffer";
    static constexpr const char* Subscription = "kCreditSubscription";
    static constexpr const char* FullExpertAccess = "kCreditFullExpert";
    static constexpr const char* PackageMovies = "kCreditLevelPackMovies";
    static constexpr const char* PackageFood = "kCreditLevelPackFood";
    static constexpr const char* PackageTVShows = "kCreditLevelPackTV_Shows";
    static constexpr const char* PackageArt = "kCreditLevelPackArt";
    static constexpr const char* PackageMythology = "kCreditLevelPackMythology";
    static constexpr const char* PackageSuperHeroesB = "kCreditLevelPackSuper_Heroes_B";
    // The package id that leads here is "Independence_Day", so neither the constant nor the string
    // can be guessed from the id.
    static constexpr const char* PackageJuly_4th = "kCreditLevelPackJuly_4th";
    // The prefix changes here: this credit and the next four use "kCreditPackageVip", while the
    // other package credits use "kCreditLevelPack". A key put together from a prefix and a package
    // id would miss some of them.
    static constexpr const char* PackageMovies2Plus = "kCreditPackageVipMovies2Plus";
    static constexpr const char* PackageFantasy = "kCreditPackageVipFantasy";
    // Spelled with a double s, although the package id mapped to it is "Princes".
    static constexpr const char* PackagePrincess = "kCreditPackageVipPrincess";
    static constexpr const char* PackageSpring = "kCreditPackageVipSpring";
    static constexpr const char* PackCartoonPlus = "kCreditPackageVipCartoonPlus";
    static constexpr const char* PackageEmmy2020 = "kCreditLevelPackEmmy_2020";
    static constexpr const char* PackageTourismDay = "kCreditLevelPackTourism_Day";
    static constexpr const char* PackageComicCon2020 = "kCreditLevelPackComic_Con_2020";
    static constexpr const char* PackageHalloween = "kCreditLevelPackHalloween";
    // The string ends in "Children" without "Day", while the package id is "ChildrensDay".
    static constexpr const char* PackageChildrensDay = "kCreditLevelPackChildren";
    static constexpr const char* PackageThanksGiving = "kCreditLevelPackThanks_Giving";
    static constexpr const char* PackageChristmas = "kCreditLevelPackChristmas";
    static constexpr const char* PackageMagiciansDay = "kCreditLevelPackMagiciansDay";
    static constexpr const char* PackageAmericanFootball = "kCreditLevelPackAmericanFootball";
    static constexpr const char* PackageValentine = "kCreditLevelPackValentine";
    static constexpr const char* PackageSaintPatrick = "kCreditLevelPackSaintPatrick";
    static constexpr const char* PackageAprilFool = "kCreditLevelPackAprilFool";
    static constexpr const char* PackageEaster = "kCreditLevelPackEaster";

    // Every name above, in this order.
    static constexpr const char* All[] = {SoftCurrency,
                                          NoAds,
                                          VipLifetime,
                                          VipLifetimeOffer,
                                          Subscription,
                                          FullExpertAccess,
                                          PackageMovies,
                                          PackageFood,
                                          PackageTVShows,
                                          PackageArt,
                                          PackageMythology,
                                          PackageSuperHeroesB,
                                          PackageJuly_4th,
                                          PackageMovies2Plus,
                                          PackageFantasy,
                                          PackagePrincess,
                                          PackageSpring,
                                          PackCartoonPlus,
                                          PackageEmmy2020,
                                          PackageTourismDay,
                                          PackageComicCon2020,
                                          PackageHalloween,
                                          PackageChildrensDay,
                                          PackageThanksGiving,
                                          PackageChristmas,
                                          PackageMagiciansDay,
                                          PackageAmericanFootball,
                                          PackageValentine,
                                          PackageSaintPatrick,
                                          PackageAprilFool,
                                          PackageEaster};
};

}  // namespace Quintara::Economy
