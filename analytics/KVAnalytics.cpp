/*
 * Takes the game's analytics calls and writes them as records to the plugged-in recorder, if there
 * is one. A second path keeps the outside services: Initialize builds the list of systems,
 * AddSystem extends it, and SetUserId passes the id on to them. Singular stands outside that list
 * and gets its events straight from SendSingularEvent, without a record. Call Initialize before
 * AddSystem, because it empties the list.
 */
#include "analytics/KVAnalytics.h"

#include <random>

#include "analytics/KVAnalyticsAppsFlyer.h"
#include "analytics/KVAnalyticsFacebook.h"
#include "analytics/KVAnalyticsFirebase.h"
#include "engine/core/Application.h"
#include "framework/errors/ArgumentException.h"
#include "framework/time/DateTime.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Analytics {
namespace {

std::shared_ptr<KVAnalytics>& Slot() {
    static std::shared_ptr<KVAnalytics> instance;
    return instance;
}

std::string MachineIdentifier() { return Engine::Application::DeviceUniqueIdentifier(); }

std::function<std::string()>& DeviceIdentifier() {
    static std::function<std::string()> provider = MachineIdentifier;
    return provider;
}

std::string ParameterText(const KVKit::AnalyticsParameter& parameter) {
    // Text wins when present; a parameter with neither text nor number is written with 0.
    if (const auto* text = parameter.Text()) return parameter.parameterKey + ": " + *text;
    return KVKit::TextFormat::Format("{0}: {1}", parameter.parameterKey, parameter.Number().value_or(0));
}

}  // namespace

KVAnalytics& KVAnalytics::Instance() { return *SharedInstance(); }

std::shared_ptr<KVAnalytics> KVAnalytics::SharedInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<KVAnalytics>();
    return slot;
}

// This drops only the slot's share: a caller holding the pointer from SharedInstance keeps the
// object alive, while a reference from Instance may dangle. The next SharedInstance call makes a
// new facade, which needs Initialize again.
void KVAnalytics::DestroyInstance() { Slot().reset(); }

// Without a recorder the record is dropped silently, so the sending methods can be called before
// one is plugged in.
void KVAnalytics::Record(AnalyticsRecorder::Record record) {
    if (recorder_) recorder_->Add(std::move(record));
}

void KVAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    Record({AnalyticsRecorder::Kind::UserProperty, propertyName, {}, {}, propertyValue});
}

void KVAnalytics::IncrementUserProperty(const std::string& propertyName, int increment) {
    Record({AnalyticsRecorder::Kind::IncrementUserProperty, propertyName, {}, {}, {}, static_cast<double>(increment)});
}

void KVAnalytics::SendEvent(const std::string& eventName,
                            const std::vector<KVKit::AnalyticsParameter>& eventParameters) {
    Record({AnalyticsRecorder::Kind::Event, eventName, eventParameters});
}

void KVAnalytics::SetDefaultPlatforms(const std::vector<std::string>&) {
    // Nothing is delivered in this edition, so the default platforms stay as they are.
}

void KVAnalytics::SendEvent(const std::string& eventName, const std::vector<KVKit::AnalyticsParameter>& eventParameters,
                            const std::vector<std::string>& platforms) {
    Record({AnalyticsRecorder::Kind::Event, eventName, eventParameters, platforms});
}

void KVAnalytics::SetScreen(const std::string& screenName) { Record({AnalyticsRecorder::Kind::Screen, screenName}); }

void KVAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue,
                                  const std::vector<std::string>& platforms) {
    Record({AnalyticsRecorder::Kind::UserProperty, propertyName, {}, platforms, propertyValue});
}

void KVAnalytics::LogPurchase(const std::string& purchaseID, float currencyAmount, const std::string& currencyCode) {
    Record({AnalyticsRecorder::Kind::Purchase, purchaseID, {}, {}, currencyCode, currencyAmount});
}

void KVAnalytics::LogPurchase(bool valid, const Platform::StoreProduct& product, const std::string& transactionId,
                              bool productFromRestore) {
    // The flags are stored as numbers: a valid, non-restored purchase has valid 1 and
    // product_from_restore 0. An invalid one is recorded too, so readers must look at valid.
    Record({AnalyticsRecorder::Kind::Purchase,
            product.Id,
            {KVKit::AnalyticsParameter("transaction_id", transactionId),
             KVKit::AnalyticsParameter("product_from_restore", productFromRestore ? 1.0 : 0.0),
             KVKit::AnalyticsParameter("valid", valid ? 1.0 : 0.0)},
            {},
            product.metadata.isoCurrencyCode,
            product.metadata.localizedPrice});
}

void KVAnalytics::Initialize(std::shared_ptr<Platform::IAttributionSdk> attributionSdk) {
    // Starting from empty lists lets Initialize run again without doubling its entries, but it
    // also discards systems added through AddSystem.
    defaultPlatforms_.clear();
    analyticsSystems_.clear();
    defaultPlatforms_.push_back(FACEBOOK_ANALYTICS_PLATFORM);
    defaultPlatforms_.push_back(FIREBASE_ANALYTICS_PLATFORM);
    auto facebook = std::make_shared<KVAnalyticsFacebook>();
    facebook->Initialize();
    analyticsSystems_.emplace_back(FACEBOOK_ANALYTICS_PLATFORM, facebook);
    auto firebase = std::make_shared<KVAnalyticsFirebase>();
    analyticsSystems_.emplace_back(FIREBASE_ANALYTICS_PLATFORM, firebase);
    firebase->Initialize();
    auto appsFlyer = std::make_shared<KVAnalyticsAppsFlyer>();
    // Registered but not pushed to the default platforms, unlike the two systems above.
    analyticsSystems_.emplace_back(APPS_FLYER_ANALYTICS_PLATFORM, appsFlyer);
    appsFlyer->Initialize();
    singular_ = std::make_shared<KVAnalyticsSingular>(std::move(attributionSdk));
    singular_->Initialize();
}

void KVAnalytics::AddSystem(const std::string& key, std::shared_ptr<IAnalyticsSystem> system, bool addToDefault) {
    // The check comes before any change, so a duplicate key throws and leaves both lists as they
    // were. A null system still takes up its key and is skipped later.
    for (const auto& entry : analyticsSystems_)
        if (entry.first == key)
            throw KVKit::ArgumentException("An item with the same key has already been added. Key: " + key);
    analyticsSystems_.emplace_back(key, system);
    if (addToDefault) defaultPlatforms_.push_back(key);
    if (system) system->Initialize();
}

void KVAnalytics::SetUserId(const std::string& userId) {
    for (const auto& [key, system] : analyticsSystems_)
        if (system) system->SetUserId(userId);
    if (singular_) singular_->SetUserId(userId);
}

void KVAnalytics::SendSingularEvent(const std::string& eventName,
                                    const std::vector<KVKit::AnalyticsParameter>& eventParameters) {
    if (!singular_) return;
    KVAnalyticsSingular::Values values;
    // The values are all gathered before sending, so a repeated key throws and nothing goes out.
    // Without a Singular adapter the method has already returned and the keys are not checked.
    for (const auto& parameter : eventParameters)
        if (!values.emplace(parameter.parameterKey, parameter.parameterValue).second)
            throw KVKit::ArgumentException("An item with the same key has already been added. Key: " +
                                           parameter.parameterKey);
    singular_->SendEvent(eventName, values);
}

std::string KVAnalytics::CreateEventLogString(const std::string& eventName,
                                              const std::vector<KVKit::AnalyticsParameter>& eventParameters) {
    std::string text = KVKit::TextFormat::Format("[{0}:", eventName);
    for (const auto& parameter : eventParameters)
        text += KVKit::TextFormat::Format("\n    {0},", ParameterText(parameter));
    // Removes the comma after the last parameter: "jump" with a = x ends as "a: x]". With no
    // parameters the last character is the colon, which the check keeps, giving "[jump:]".
    if (!eventParameters.empty()) text.pop_back();
    text += "]";
    return text;
}

std::string KVAnalytics::GenerateUniqueString() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, seeded once, so threads do not share engine state.
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 61);
    std::string text = DeviceIdentifier() ? DeviceIdentifier()() : std::string();
    text += KVKit::TextFormat::Format("{0:G}", KVKit::DateTime::Now());
    // Indexes 0 to 61 cover the 62 letters and digits and stop short of the terminating zero. The
    // ten picks tell apart strings whose device and time parts are equal; a clash is unlikely but
    // not ruled out.
    for (int i = 0; i < 10; ++i) text += kAlphabet[pick(generator)];
    return text;
}

void KVAnalytics::SetDeviceIdentifierProvider(std::function<std::string()> provider) {
    // An empty provider restores the machine identifier, so tests can undo their own. The setting
    // is shared by the whole process, and DestroyInstance does not reset it.
    DeviceIdentifier() = provider ? std::move(provider) : std::function<std::string()>(MachineIdentifier);
}

}  // namespace Quintara::Analytics
