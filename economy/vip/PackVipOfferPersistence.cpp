/*
 * Reads and writes two kinds of rows: the offers, found by trigger package or state, and the
 * package progress that records purchases. Changes follow one pattern: fetch the whole row, alter
 * one field and store it again with InsertData, the call that also stores new rows. Nothing is
 * cached, so each read asks the database.
 */
#include "economy/vip/PackVipOfferPersistence.h"

#include "content/config/PackageConfig.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/IDatabase.h"

namespace Quintara::Economy::Vip {

using Persistence::PackProgressDao;
using Persistence::PackVipBundleOfferDao;
using Persistence::PackVipBundleOfferState;

PackVipOfferPersistence::PackVipOfferPersistence(std::shared_ptr<Persistence::IDatabase> gameDatabase)
    : database_(std::move(gameDatabase)) {}

// The row comes back even when there is no database to store it, so the caller can still use it as
// its current offer.
PackVipBundleOfferDao PackVipOfferPersistence::CreateOffer(const std::string& triggerPackId,
                                                           const std::string& bundleId,
                                                           const KVKit::DateTime& expireDate) {
    PackVipBundleOfferDao row;
    row.TriggerPackId = triggerPackId;
    row.BundleID = bundleId;
    row.ExpireDate = expireDate;
    row.State = PackVipBundleOfferState::Active;
    if (database_) database_->InsertData(row);
    return row;
}

// An unknown trigger package changes nothing; no row is made for it.
void PackVipOfferPersistence::UpdateOfferState(const std::string& triggerPackId, PackVipBundleOfferState newState) {
    auto row = GetOfferById(triggerPackId);
    if (!row) return;
    row->State = newState;
    UpdateOfferState(row);
}

void PackVipOfferPersistence::UpdateOfferState(const std::optional<PackVipBundleOfferDao>& offer) {
    if (offer && database_) database_->InsertData(*offer);
}

std::optional<PackVipBundleOfferDao> PackVipOfferPersistence::GetOfferById(const std::string& triggerPackId) {
    if (!database_) return std::nullopt;
    return database_->GetObjectOrDefault<PackVipBundleOfferDao>("TriggerPackId", triggerPackId);
}

// The query compares the enum's number, so renumbering PackVipBundleOfferState changes which
// stored rows match. It sets no sort order, so callers can't count on the newest row coming first.
std::vector<PackVipBundleOfferDao> PackVipOfferPersistence::GetOffersByState(PackVipBundleOfferState state) {
    if (!database_) return {};
    return database_->ReadQuery<PackVipBundleOfferDao>("SELECT * FROM PackVipBundleOfferDao WHERE State = ?", "{0}",
                                                       {static_cast<int>(state)});
}

void PackVipOfferPersistence::BuyPackage(const std::string& packId) {
    if (!database_ || packId.empty()) return;
    auto row = database_->GetObjectOrDefault<PackProgressDao>("Id", packId);
    if (!row) {
        // A package never opened has no row yet: the purchase makes it, so it is not lost.
        row = PackProgressDao{};
        row->Id = packId;
    }
    // The other fields of an existing row go back as they were read, which keeps the player's
    // progress. Buying a package twice just sets the flag again.
    row->Bought = true;
    database_->InsertData(*row);
}

// Null entries are skipped, and each package is stored by its own read and write.
void PackVipOfferPersistence::BuyPackages(const std::vector<std::shared_ptr<const Content::PackageConfig>>& packs) {
    for (const auto& pack : packs)
        if (pack) BuyPackage(pack->Id);
}

bool PackVipOfferPersistence::PackageIsBought(const std::string& packageId) {
    if (!database_) return false;
    const auto row = database_->GetObjectOrDefault<PackProgressDao>("Id", packageId);
    // A package without a progress row counts as not bought.
    return row && row->Bought;
}

}  // namespace Quintara::Economy::Vip
