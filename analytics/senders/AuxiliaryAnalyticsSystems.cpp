/*
 * Builds the product-analytics sender and fills in its whitelists of events and user properties.
 * The caller receives it not yet started: Initialize still has to be called on it before it
 * forwards anything.
 */
#include "analytics/senders/AuxiliaryAnalyticsSystems.h"

#include "analytics/AmplitudeAnalyticsPermissions.h"
#include "analytics/senders/KVAnalyticsSwrve.h"

namespace Quintara::Analytics {

std::shared_ptr<AmplitudeAnalytics> AuxiliaryAnalyticsSystems::Initialize(
    AmplitudeIapPostProcess iapRequestPostProcess, AmplitudeIapPostProcess iapPurchasePostProcess) {
    KVAnalyticsSwrve engagement;
    auto amplitude =
        std::make_shared<AmplitudeAnalytics>(std::move(iapRequestPostProcess), std::move(iapPurchasePostProcess));
    amplitude->EventPermissionMode = PermissionMode::Whitelist;
    const auto& events = AmplitudeAnalyticsPermissions::EventsWhiteList();
    // Copies the list into the sender's own set, so repeated names collapse into one.
    amplitude->EventPermissionEntities = {events.begin(), events.end()};
    amplitude->UserPropertiesPermissionMode = PermissionMode::Whitelist;
    const auto& properties = AmplitudeAnalyticsPermissions::UserPropertiesWhiteList();
    amplitude->UserPropertiesPermissionEntities = {properties.begin(), properties.end()};
    return amplitude;
}

}  // namespace Quintara::Analytics
