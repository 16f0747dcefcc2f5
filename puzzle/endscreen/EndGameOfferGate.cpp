/*
 * Decides whether the full VIP offer may be shown, in three stages: Load gathers the facts from
 * the services, Allows judges them without side effects, and CanShowVipOffer joins the two and
 * restarts the count of levels on a yes. Asking is therefore not free: a yes uses up the offer's
 * turn.
 */
#include "puzzle/endscreen/EndGameOfferGate.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/vip/VipOfferFullRemoteConfig.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

bool EndGameOfferGate::Allows(const Facts& f) {
    // A record that failed to load leaves both thresholds at 0, which the comparisons below would
    // pass, so its presence is checked here.
    if (!f.servicesPresent || f.isVip || f.tutorialPackage || f.holdsNoAds || !f.recordPresent) return false;
    return f.classicStars >= f.starsNeeded && f.completedSinceOffer >= f.offerEvery;
}

EndGameOfferGate::Facts EndGameOfferGate::Load(const std::string& packageId) {
    Facts f;
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    auto remote = GameServices::GetService<KVKit::IRemoteConfig>();
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    f.servicesPresent = vip && remote && classic;
    // The early return keeps the defaults, and Allows refuses on servicesPresent alone.
    if (!f.servicesPresent) return f;
    f.isVip = vip->IsVip();
    f.tutorialPackage = packageId == Constants::TutorialConstants::TutorialPackageId;
    if (auto credits = Economy::KVShop::Credits()) {
        try {
            f.holdsNoAds = credits->GetCreditValue(Economy::CreditsNames::NoAds) > 0;
        } catch (const std::exception&) {
            f.holdsNoAds = false;  // a credit store without the no-ads credit
        }
    }
    f.classicStars = classic->CurrentStars();
    f.completedSinceOffer = NonogramEndGame::completedLevelsCountWithoutVipOffer();
    if (const auto record = Economy::Vip::VipOfferFullRemoteConfig::Load()) {
        f.recordPresent = true;
        f.starsNeeded = record->LevelsToShowOfferAfterFirstSession;
        f.offerEvery = record->ShowSubscriptionOfferAtPlaysMultipleOf;
    }
    return f;
}

bool EndGameOfferGate::CanShowVipOffer(const std::string& packageId) {
    if (!Allows(Load(packageId))) return false;
    // Reset before the caller shows anything. With offerEvery 3, a count of 3 gives yes and a
    // second call straight after gives no.
    NonogramEndGame::SetCompletedLevelsCountWithoutVipOffer(0);
    return true;
}

}  // namespace Quintara::Nonogram
