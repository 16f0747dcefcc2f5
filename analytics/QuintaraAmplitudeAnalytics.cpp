/*
 * Builds each product event's parameters in a fixed order and passes them to one private helper,
 * which adds the platform and calls the KVAnalytics singleton. The senders keep no state, so none
 * depends on another having run. Only the transaction event adds a value its caller did not
 * supply, an identifier from NewGuid, whose random generator is the one thing kept between calls.
 */
#include "analytics/QuintaraAmplitudeAnalytics.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "analytics/senders/AmplitudeAnalytics.h"
#include "analytics/KVAnalytics.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

namespace {

void SendToProductAnalytics(const std::string& name, const std::vector<KVKit::AnalyticsParameter>& parameters) {
    // Naming the platform here selects the three-argument overload, so these events do not depend
    // on the facade's default platforms.
    KVAnalytics::Instance().SendEvent(name, parameters, AmplitudeAnalytics::PLATFORM());
}

}  // namespace

void AdsImpression::Send(const std::string& adLocation, const std::string& /*adNetwork*/, const std::string& adType,
                         bool wasWatchedUntilEnd) {
    SendToProductAnalytics("ads_impression", {
                                                 {"ad_location", adLocation},
                                                 {"ad_type", adType},
                                                 {"view_completed", wasWatchedUntilEnd},
                                             });
}

void TutorialStepFinished::Send(const std::string& tutorialId, int tutorialVersion, int step_order,
                                const std::string& step_name, bool isLastStep) {
    SendToProductAnalytics("tutorial_step_finished", {
                                                         {"tutorial_id", tutorialId},
                                                         {"tutorial_version", tutorialVersion},
                                                         {"step_order", step_order},
                                                         {"step_name", step_name},
                                                         {"is_last_step", isLastStep},
                                                     });
}

void ShareButtonClicked::Send(int softCurrencyEarned) {
    SendToProductAnalytics("share_button_clicked", {{"softcurrency_earned", softCurrencyEarned}});
}

void ShoppingOpened::Send(const std::string& reason) {
    SendToProductAnalytics("shopping_opened", {{"reason", reason}});
}

void HowToPlayButtonClicked::Send() { SendToProductAnalytics("how_to_play_button_clicked", {}); }

void VirtualTransaction::Send(const std::string& creditName, double currentCredit, double creditDelta,
                              const std::string& creditReason) {
    SendToProductAnalytics("virtual_transaction", {
                                                      {"transaction_credit", creditName},
                                                      {"credit_current", currentCredit},
                                                      {"credit_delta", creditDelta},
                                                      {"transaction_id", NewGuid()},
                                                      {"transaction_source", creditReason},
                                                  });
}

// Draws two 64-bit numbers and lays them out as 32 hex digits, giving up six of the 128 bits to
// the fixed version and variant marks.
std::string VirtualTransaction::NewGuid() {
    // Each thread seeds its own generator on its first call, so concurrent calls share no
    // generator state and need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    // Version 4 (random) with the standard variant bits.
    const auto version = static_cast<unsigned>((high >> 16) & 0x0fff) | 0x4000u;
    // Keeps 14 drawn bits and forces the top two to binary 10: 0 becomes 8000 and 3fff becomes
    // bfff, so this group starts with 8, 9, a or b.
    const auto variant = static_cast<unsigned>((low >> 48) & 0x3fff) | 0x8000u;
    // 32 digits and 4 hyphens make 36 characters, plus the terminating null.
    char text[37];
    // The cast to unsigned long long matches %llx, because uint64_t may be a different type on
    // some platforms.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>(high & 0xffff), version, variant,
                  static_cast<unsigned long long>(low & 0xffffffffffffull));
    return text;
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
