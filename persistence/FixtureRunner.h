#pragma once
#include <memory>

#include "persistence/IFixtureRunner.h"
#include "persistence/IPlayerPrefs.h"

namespace KVKit {

// Runs a provider's fixtures above the version stored under "<identifier>FixVersion", in
// ascending order, storing each version as it succeeds. A new installation (no stored
// version) runs nothing and stores the target version.
class FixtureRunner : public IFixtureRunner {
public:
    static constexpr const char* FIXTURE_VERSION_PLAYER_PREF_SUFFIX = "FixVersion";

    // Throws ArgumentNullException("playerPrefs") when missing.
    explicit FixtureRunner(std::shared_ptr<IPlayerPrefs> playerPrefs);

    // False when a fixture fails (logged; it runs again next start). A version without a
    // fixture throws InvalidOperationException.
    bool Run(const std::shared_ptr<IFixturesProvider>& fixtureProvider, const std::string& providerIdentifier) override;

private:
    std::shared_ptr<IPlayerPrefs> playerPrefs_;
};

}  // namespace KVKit
