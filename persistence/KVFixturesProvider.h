#pragma once
#include <functional>
#include <memory>

#include "persistence/IFixturesProvider.h"
#include "persistence/IPlayerPrefs.h"

namespace KVKit {

// The framework's own fixtures: version 1 marks a player whose creation date was never
// recorded with the smallest date.
class KVFixturesProvider : public IFixturesProvider {
public:
    static constexpr const char* CREATION_DATE_KEY = "kv_creation_date";

    // isInstall: whether this is the first run of a new installation (from analytics).
    KVFixturesProvider(std::shared_ptr<IPlayerPrefs> playerPrefs, std::function<bool()> isInstall);

    int TargetVersion() override { return 1; }
    std::shared_ptr<std::map<int, Fixture>> GetFixturesByVersion() override;

    void SetCreationDate();

private:
    std::shared_ptr<IPlayerPrefs> playerPrefs_;
    std::function<bool()> isInstall_;
};

}  // namespace KVKit
