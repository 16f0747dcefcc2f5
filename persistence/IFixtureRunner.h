/*
 * Lets callers run a provider's fixtures under an identifier without depending on the concrete
 * runner.
 */
#pragma once
#include <memory>
#include <string>

#include "persistence/IFixturesProvider.h"

namespace KVKit {

class IFixtureRunner {
public:
    virtual ~IFixtureRunner() = default;
    virtual bool Run(const std::shared_ptr<IFixturesProvider>& fixtureProvider, const std::string& providerIdentifier) = 0;
};

}  // namespace KVKit
