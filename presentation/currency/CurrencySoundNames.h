#pragma once

namespace Quintara::Currency {

// The sounds of the coin flights and the counters.
struct CurrencySoundNames {
    static constexpr const char* CoinCollectSound = "snd_coin_collect";
    static constexpr const char* CounterUpdateSound = "snd_coin_counter";
};

}  // namespace Quintara::Currency
