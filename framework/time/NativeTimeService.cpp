/*
 * Answers time queries from the system clock through one shared instance, whose creation the
 * language makes thread-safe.
 */
#include "framework/time/NativeTimeService.h"

namespace KVKit {

const std::shared_ptr<NativeTimeService>& NativeTimeService::Instance() {
    static const std::shared_ptr<NativeTimeService> INSTANCE = std::make_shared<NativeTimeService>();
    return INSTANCE;
}

DateTime NativeTimeService::UtcNow() const { return DateTime::UtcNow(); }

}  // namespace KVKit
