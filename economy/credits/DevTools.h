#pragma once
#include <memory>
#include <utility>

#include "economy/credits/ICredits.h"

namespace Quintara::Economy {

// The shop library's developer entry: the credit store's developer operations.
class DevTools {
public:
    explicit DevTools(std::shared_ptr<IDevCredits> devCredits) : Credits(std::move(devCredits)) {}
    std::shared_ptr<IDevCredits> Credits;
};

}  // namespace Quintara::Economy
