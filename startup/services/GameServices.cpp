/*
 * Keeps the services in a function-local static, built on first use, so registration works even
 * during static initialization.
 */
#include "startup/services/GameServices.h"

namespace Quintara::ServiceLocator {

std::unordered_map<std::type_index, std::shared_ptr<void>>& GameServices::ServiceMap() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> serviceMap;
    return serviceMap;
}

void GameServices::Clear() { ServiceMap().clear(); }

}  // namespace Quintara::ServiceLocator
