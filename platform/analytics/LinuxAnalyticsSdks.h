/*
 * Lets code written against the analytics interfaces run on Linux with no null checks or platform
 * branches. The classes override their interface's pure virtual calls with empty bodies, so
 * arguments are dropped, nothing is stored and calls may come in any order. The one call here that
 * returns a value is the engagement SDK's initialisation query, and its answer is fixed.
 */
#pragma once
#include <string>

#include "platform/analytics/IAttributionSdk.h"
#include "platform/analytics/IEngagementSdk.h"
#include "platform/analytics/IInstallAttributionSdk.h"
#include "platform/analytics/IMarketingSdk.h"
#include "platform/analytics/IProductAnalyticsSdk.h"

namespace Platform {

// The analytics SDKs on Linux: none exists. Each accepts its calls and delivers nothing; the
// engagement SDK never reports itself initialised.
struct LinuxAnalyticsSdks {
    static constexpr const char* NotAvailable = "Analytics services are not available on this platform";
};

class LinuxProductAnalyticsSdk : public IProductAnalyticsSdk {
public:
    void SetTrackSessionEvents(bool) override {}
    void SetLogging(bool) override {}
    void Init(const std::string&) override {}
    void SetUserId(const std::string&) override {}
};

class LinuxAttributionSdk : public IAttributionSdk {
public:
    void Start(const std::string&, const std::string&) override {}
    void SetCustomUserId(const std::string&) override {}
    void Event(const std::string&, const std::map<std::string, std::string>&) override {}
};

class LinuxInstallAttributionSdk : public IInstallAttributionSdk {
public:
    void SetIsDebug(bool) override {}
    void SetDevKey(const std::string&) override {}
    void SetAppId(const std::string&) override {}
    void Init(const std::string&, const std::string&) override {}
    void GetConversionData(const std::string&) override {}
};

class LinuxEngagementSdk : public IEngagementSdk {
public:
    void SetFlushEventsOnQuit(bool) override {}
    // The listener pointers in the config are neither kept nor called, so no in-app message or
    // button callback comes from here.
    void Init(int, const std::string&, const EngagementConfig&) override {}
    // Init does not change this answer, so code that waits for true would wait forever.
    bool IsInitialized() const override { return false; }
    void NamedEvent(const std::string&, const Payload&) override {}
    void UserUpdate(const std::map<std::string, std::string>&) override {}
    void IapGooglePlay(const std::string&, double, const std::string&, const std::string&,
                       const std::string&) override {}
};

// Start is not overridden because the interface already gives it an empty body; the other calls
// are pure virtual and must be defined here.
class LinuxMarketingSdk : public IMarketingSdk {
public:
    void IncentivizedAdRequested(const std::string&) override {}
    void IncentivizedAdBegan(const std::string&) override {}
    void IncentivizedAdFinished(const std::string&) override {}
    void RecordPurchase(const StoreProduct&, MarketingPurchaseKind) override {}
};

}  // namespace Platform
