#pragma once
#include <functional>
#include <memory>

#include "persistence/FixtureManager.h"

namespace KVKit {

class FixtureManagerFactory {
public:
    // A manager whose runner keeps versions in the app's typed preferences (KVPlayerPrefs).
    static std::shared_ptr<FixtureManager> Create(std::shared_ptr<IFixturesProvider> gameFixturesProvider,
                                                  std::function<bool()> isInstall = nullptr);
};

}  // namespace KVKit
