#pragma once
#include <optional>
#include <string>

namespace Quintara::Economy {

// The soft-currency amounts, from the remote record "SoftCurrencyRemoteConfig". Every number is
// read (from a JSON number or quoted text, in the invariant culture) and checked when the record
// loads, so a loaded record holds only sound values.
struct SoftCurrencyConfig {
    struct EndGameSourceConfig {
        int MinimumAmount = 5;
        std::string AmountPerPixel = "0.1";
        // AmountPerPixel as a number, read in the invariant culture.
        float AmountPerPixelProxy() const;
    };
    struct EndGameRewardedConfig {
        int Constant = 10;
        float Multiplier = 2.0f;
    };

    EndGameSourceConfig EndGameSource;
    EndGameRewardedConfig EndGameRewarded;
    int VideoRewardAmount = 50;
    int DailyRewardAmount = 100;
    int InitialValue = 300;

    // The record read from JSON text (an absent field keeps the value above); nothing, with the
    // reason in error, when the text is not a JSON object or a field is not a number, not whole
    // where it must be, or below 0.
    static std::optional<SoftCurrencyConfig> Parse(const std::string& text, std::string* error = nullptr);

    // The effective record of the registered remote configuration. A record that does not parse
    // is logged as an error naming it, and the built-in default text is used instead (and, should
    // that fail too, the values above); without a remote configuration, the built-in default.
    static SoftCurrencyConfig Load();
};

}  // namespace Quintara::Economy
