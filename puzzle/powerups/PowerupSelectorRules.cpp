/*
 * Works on plain facts and indexes and keeps no state, so a result depends on the arguments alone.
 * SortOrder gives the carousel order; StartingIndex expects facts already put in that order, so
 * its result is a carousel position and not an index into the unsorted list.
 */
#include "puzzle/powerups/PowerupSelectorRules.h"

#include <algorithm>
#include <numeric>

namespace Quintara::Nonogram {

std::vector<int> PowerupSelectorRules::SortOrder(const std::vector<Facts>& powerups) {
    std::vector<int> order(powerups.size());
    std::iota(order.begin(), order.end(), 0);
    // Moves indexes, not facts: locked with 5 stars, unlocked at price 30, unlocked at price 10
    // gives 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Facts& x = powerups[a];
        const Facts& y = powerups[b];
        if (x.unlocked != y.unlocked) return x.unlocked;
        return x.unlocked ? x.price < y.price : x.starsToUnlock < y.starsToUnlock;
    });
    return order;
}

std::optional<int> PowerupSelectorRules::StartingIndex(const std::vector<Facts>& sorted) {
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        if (sorted[i].unlocked && !sorted[i].infoSeen) return i;
    return std::nullopt;
}

PowerupSelectorRules::ActivateStatus PowerupSelectorRules::Status(const Facts& current, bool isFree,
                                                                  bool hasEnoughSoftCurrency) {
    ActivateStatus status;
    status.activateVisible = current.unlocked;
    status.freeTagVisible = current.unlocked && isFree;
    status.unlockInfoVisible = !current.unlocked;
    status.starsShown = current.starsToUnlock;
    status.interactable = hasEnoughSoftCurrency || status.freeTagVisible;
    status.activatesDirectly = isFree;
    return status;
}

// With few powerups the slots repeat: current 0 of 3 gives 1, 2, 0, 1, 2.
std::array<int, 5> PowerupSelectorRules::SlotIndexes(int current, int count) {
    const int p = Previous(current, count);
    const int n = Next(current, count);
    return {Previous(p, count), p, current, n, Next(n, count)};
}

}  // namespace Quintara::Nonogram
