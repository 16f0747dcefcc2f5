#pragma once
#include <string>

namespace Quintara::Nonogram {

// Whether the end-of-level screen offers the full VIP popup before a button's flow: only to a
// player who is not VIP, holds no no-ads credit, is outside the tutorial package, has the classic
// stars of the remote record "VIPOfferFullRemoteConfig" and has completed the record's number of
// levels since the offer was last shown. Each yes starts that count again.
struct EndGameOfferGate {
    EndGameOfferGate() = delete;

    // The facts the rule reads; Load fills them from the services (a missing service: no offer).
    struct Facts {
        bool servicesPresent = false;  // the VIP service, the remote configuration, the classic campaign
        bool isVip = true;
        bool tutorialPackage = false;
        bool holdsNoAds = false;
        bool recordPresent = false;
        int classicStars = 0;
        int starsNeeded = 0;
        int completedSinceOffer = 0;
        int offerEvery = 0;
    };
    static bool Allows(const Facts& facts);
    static Facts Load(const std::string& packageId);
    // Allows(Load(packageId)); a yes sets the count of levels without the offer back to 0.
    static bool CanShowVipOffer(const std::string& packageId);
};

}  // namespace Quintara::Nonogram
