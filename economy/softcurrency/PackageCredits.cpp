/*
 * Answers whether a level package is owned by turning its id into a credit name and reading that
 * credit's value. Both IsCreditAboveZero overloads end in the same check, and an unknown package,
 * a null store or a credit the store does not hold all read as not owned.
 */
#include "economy/softcurrency/PackageCredits.h"

#include <stdexcept>

#include "economy/KVShop.h"
#include "economy/credits/ICredits.h"
#include "economy/softcurrency/CreditsNames.h"

namespace Quintara::Economy {

// The map is built on the first call and lives until the program ends, so the returned reference
// and iterators into it stay valid.
const std::map<std::string, std::string>& PackageCredits::All() {
    using N = CreditsNames;
    static const std::map<std::string, std::string> credits = {
        {"Movies", N::PackageMovies},
        {"Food", N::PackageFood},
        {"TV_Shows", N::PackageTVShows},
        {"Art", N::PackageArt},
        {"Mythology", N::PackageMythology},
        {"Super_Heroes_B", N::PackageSuperHeroesB},
        {"Independence_Day", N::PackageJuly_4th},
        {"Movies2_B", N::PackageMovies2Plus},
        {"Fantasy", N::PackageFantasy},
        {"Princes", N::PackagePrincess},
        {"Spring", N::PackageSpring},
        {"Cartoon_B", N::PackCartoonPlus},
        {"Emmy_2020", N::PackageEmmy2020},
        {"Tourism_Day", N::PackageTourismDay},
        {"Comic_Con_2020", N::PackageComicCon2020},
        {"Halloween", N::PackageHalloween},
        {"ChildrensDay", N::PackageChildrensDay},
        {"ThanksGiving", N::PackageThanksGiving},
        {"Christmas", N::PackageChristmas},
        {"Magicians", N::PackageMagiciansDay},
        {"AmericanFootball", N::PackageAmericanFootball},
        {"Valentine", N::PackageValentine},
        {"SaintPatrick", N::PackageSaintPatrick},
        {"AprilFool", N::PackageAprilFool},
        {"Easter", N::PackageEaster},
    };
    return credits;
}

std::optional<std::string> PackageCredits::GetPackageCreditName(const std::string& packageId) {
    const auto it = All().find(packageId);
    if (it == All().end()) return std::nullopt;
    return it->second;
}

bool PackageCredits::IsCreditAboveZero(const std::string& packageId, const ICredits* credits) {
    const auto creditName = GetPackageCreditName(packageId);
    if (!creditName || !credits) return false;
    // GetCreditValue reports a credit it does not hold by throwing std::out_of_range, which counts
    // as not owned here. Other exceptions pass on to the caller.
    try {
        return credits->GetCreditValue(*creditName) > 0;
    } catch (const std::out_of_range&) {
        return false;
    }
}

bool PackageCredits::IsCreditAboveZero(const std::string& packageId) {
    // An empty pointer from KVShop becomes null here and gives false through the check in the
    // other overload.
    return IsCreditAboveZero(packageId, KVShop::Credits().get());
}

}  // namespace Quintara::Economy
