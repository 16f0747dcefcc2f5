#pragma once
#include <string>

// The product-analytics catalogue: one small class per event, each building its parameters in a
// fixed order and handing them to the analytics facade addressed to AmplitudeAnalytics::PLATFORM.
// The user properties that read game state live beside the state they read
// (presentation/analytics/QuintaraAmplitudeStateAnalytics.h).
namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// "ads_impression": "ad_location", "ad_type" ("VideoReward" or "Interstitial"), "view_completed".
// The network is not sent.
struct AdsImpression {
    static void Send(const std::string& adLocation, const std::string& adNetwork, const std::string& adType,
                     bool wasWatchedUntilEnd);
};

// "tutorial_step_finished": "tutorial_id", "tutorial_version", "step_order", "step_name", "is_last_step".
struct TutorialStepFinished {
    static void Send(const std::string& tutorialId, int tutorialVersion, int step_order, const std::string& step_name,
                     bool isLastStep);
};

// "share_button_clicked": "softcurrency_earned".
struct ShareButtonClicked {
    static void Send(int softCurrencyEarned);
};

// "shopping_opened": "reason".
struct ShoppingOpened {
    struct Reasons {
        static constexpr const char* BUTTON_CLICKED = "ShopButtonClicked";
        static constexpr const char* NOT_ENOUGH_SC = "NotEnoughSC";
    };
    static void Send(const std::string& reason);
};

// "how_to_play_button_clicked", without parameters.
struct HowToPlayButtonClicked {
    static void Send();
};

// "virtual_transaction": "transaction_credit", "credit_current", "credit_delta", "transaction_id"
// (a new GUID), "transaction_source".
struct VirtualTransaction {
    static void Send(const std::string& creditName, double currentCredit, double creditDelta,
                     const std::string& creditReason);
    // A random GUID in its 36-character text form.
    static std::string NewGuid();
};

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
