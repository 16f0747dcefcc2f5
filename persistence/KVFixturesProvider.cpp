/*
 * Supplies a single fixture, number 1, which fills in a missing creation date for players who are
 * not new.
 */
#include "persistence/KVFixturesProvider.h"

#include "framework/DateTime.h"

namespace KVKit {

KVFixturesProvider::KVFixturesProvider(std::shared_ptr<IPlayerPrefs> playerPrefs, std::function<bool()> isInstall)
    : playerPrefs_(std::move(playerPrefs)), isInstall_(std::move(isInstall)) {}

std::shared_ptr<std::map<int, IFixturesProvider::Fixture>> KVFixturesProvider::GetFixturesByVersion() {
    // The stored lambda captures this, so the provider must outlive the map.
    auto fixtures = std::make_shared<std::map<int, Fixture>>();
    (*fixtures)[1] = [this] { SetCreationDate(); };
    return fixtures;
}

void KVFixturesProvider::SetCreationDate() {
    if (playerPrefs_->HasKey(CREATION_DATE_KEY)) return;
    // An empty isInstall counts as not a new installation.
    if (isInstall_ && isInstall_()) return;
    playerPrefs_->Set<DateTime>(CREATION_DATE_KEY, DateTime{});  // 0001-01-01 00:00:00, unspecified
}

}  // namespace KVKit
