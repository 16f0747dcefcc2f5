/*
 * Reports failure to the listener from inside Initialize, without reading the configuration.
 */
#include "platform/store/LinuxStoreService.h"

namespace Platform {

void LinuxStoreService::Initialize(IStoreListener& listener, const ConfigurationBuilder&) {
    listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
}

}  // namespace Platform
