#pragma once
#include <memory>

#include "framework/time/ITimeService.h"

namespace KVKit {

// The system clock's UTC time.
class NativeTimeService : public ITimeService {
public:
    // The shared instance, created on first use.
    static const std::shared_ptr<NativeTimeService>& Instance();

    DateTime UtcNow() const override;
};

}  // namespace KVKit
