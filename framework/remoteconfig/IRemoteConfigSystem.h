#pragma once
#include <string>

#include "framework/util/Event.h"

namespace KVKit {

// A remote source of configuration values (a hosted remote-configuration client).
class IRemoteConfigSystem {
public:
    virtual ~IRemoteConfigSystem() = default;

    // Raised when a fetch has ended, whatever its outcome.
    Event<> OnCompleteFetch;

    virtual void Initialize() = 0;
    virtual void LoadAndSetRemoteConfigDefaultValues() = 0;
    virtual void Fetch() = 0;
    virtual void ApplyFetchedData() = 0;
    virtual void SetDeveloperMode() = 0;
    virtual bool HasKeyValue(const std::string& key) = 0;
    virtual std::string GetStringValue(const std::string& key) = 0;
    virtual bool GetBooleanValue(const std::string& key) = 0;
    virtual double GetDoubleValue(const std::string& key) = 0;
};

}  // namespace KVKit
