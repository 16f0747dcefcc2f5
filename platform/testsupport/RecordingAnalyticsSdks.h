/*
 * Test doubles for the analytics SDK interfaces. Each call is turned into text and appended to the
 * public `calls` list of its object, so a test can compare a whole sequence at once, including the
 * order of calls. Where an event carries parameters, these go into a separate `events` list, since
 * the text holds only the name. Nothing is sent anywhere, and the lists grow until the test clears
 * them or the object goes.
 */
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics/IAttributionSdk.h"
#include "platform/analytics/IEngagementSdk.h"
#include "platform/analytics/IInstallAttributionSdk.h"
#include "platform/analytics/IMarketingSdk.h"
#include "platform/analytics/IProductAnalyticsSdk.h"

namespace Platform::Testing {

// Analytics SDKs that keep every call, in order, as one line of text each ("init <key>" ...),
// and the events with their parameters.
class RecordingProductAnalyticsSdk : public IProductAnalyticsSdk {
public:
    void SetTrackSessionEvents(bool track) override {
        // The std::string is needed: a literal and the chosen "on" or "off" are both plain
        // character pointers, which cannot be added.
        calls.push_back(std::string("sessions ") + (track ? "on" : "off"));
    }
    void SetLogging(bool enabled) override { calls.push_back(std::string("logging ") + (enabled ? "on" : "off")); }
    void Init(const std::string& apiKey) override { calls.push_back("init " + apiKey); }
    void SetUserId(const std::string& userId) override { calls.push_back("user " + userId); }
    std::vector<std::string> calls;
};

class RecordingAttributionSdk : public IAttributionSdk {
public:
    void Start(const std::string& key, const std::string& secret) override {
        calls.push_back("start " + key + " " + secret);
    }
    void SetCustomUserId(const std::string& userId) override { calls.push_back("user " + userId); }
    void Event(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        // The two lists do not share indexes, because `calls` also holds the start and user lines.
        // After one Start and one Event, the event is calls[1] but events[0].
        calls.push_back("event " + name);
        events.push_back({name, parameters});
    }
    struct Sent {
        std::string name;
        std::map<std::string, std::string> parameters;
    };
    std::vector<std::string> calls;
    std::vector<Sent> events;
};

class RecordingInstallAttributionSdk : public IInstallAttributionSdk {
public:
    void SetIsDebug(bool debug) override { calls.push_back(std::string("debug ") + (debug ? "on" : "off")); }
    void SetDevKey(const std::string& key) override { calls.push_back("key " + key); }
    void SetAppId(const std::string& appId) override { calls.push_back("app " + appId); }
    void Init(const std::string& key, const std::string& callbackObject) override {
        calls.push_back("init " + key + " " + callbackObject);
    }
    void GetConversionData(const std::string& callbackObject) override {
        calls.push_back("conversion " + callbackObject);
    }
    std::vector<std::string> calls;
};

class RecordingEngagementSdk : public IEngagementSdk {
public:
    void SetFlushEventsOnQuit(bool flush) override { calls.push_back(std::string("flush ") + (flush ? "on" : "off")); }
    void Init(int appId, const std::string& key, const EngagementConfig& configuration) override {
        calls.push_back("init " + std::to_string(appId) + " " + key);
        // A second Init replaces the configuration kept from the first, while `calls` shows both.
        config = configuration;
        initialized = true;
    }
    // False until the first Init and true from then on; code under test that asks this first can
    // therefore be tried in both states.
    bool IsInitialized() const override { return initialized; }
    void NamedEvent(const std::string& name, const Payload& payload) override {
        calls.push_back("event " + name);
        events.push_back({name, payload});
    }
    void UserUpdate(const std::map<std::string, std::string>& attributes) override {
        // One line per attribute, in the map's key order and not in the order of insertion: b=2
        // and a=1 give "user a=1", then "user b=2". An empty map leaves no trace.
        for (const auto& [name, value] : attributes) calls.push_back("user " + name + "=" + value);
    }
    void IapGooglePlay(const std::string& productId, double price, const std::string& currency,
                       const std::string& purchaseData, const std::string& signature) override {
        // std::to_string writes a double with six decimals, so a price of 1.99 appears as
        // "1.990000". The brackets keep empty purchase data or an empty signature visible as "[]".
        calls.push_back("iap " + productId + " " + std::to_string(price) + " " + currency + " [" + purchaseData +
                        "] [" + signature + "]");
    }
    struct Sent {
        std::string name;
        Payload payload;
    };
    std::vector<std::string> calls;
    std::vector<Sent> events;
    EngagementConfig config;
    bool initialized = false;
};

// Keeps the incentivized-ad reports; with `failing` set every call throws after it was counted.
class RecordingMarketingSdk : public IMarketingSdk {
public:
    void IncentivizedAdRequested(const std::string& partner) override { Note("requested " + partner); }
    void IncentivizedAdBegan(const std::string& partner) override { Note("began " + partner); }
    void IncentivizedAdFinished(const std::string& partner) override { Note("finished " + partner); }
    // "purchase <product id>" or "subscription <product id>".
    void RecordPurchase(const StoreProduct& record, MarketingPurchaseKind kind) override {
        Note((kind == MarketingPurchaseKind::Subscription ? "subscription " : "purchase ") + record.Id);
    }
    std::vector<std::string> calls;
    // May be switched during a test; it affects the calls made after that.
    bool failing = false;

private:
    // The line is stored before the throw, so a test can prove that the call was attempted even
    // though the caller got an exception.
    void Note(std::string call) {
        calls.push_back(std::move(call));
        if (failing) throw std::runtime_error("marketing SDK failure");
    }
};

}  // namespace Platform::Testing
