#pragma once
#include <array>
#include <optional>
#include <vector>

namespace Quintara::Nonogram {

// The carousel's rules over what it knows of each powerup, kept apart from its scene objects.
struct PowerupSelectorRules {
    // One powerup as the carousel sees it.
    struct Facts {
        bool unlocked = false;
        int price = 0;
        int starsToUnlock = 0;
        bool infoSeen = false;
        bool used = false;
    };

    // What the activate area shows for the current powerup.
    struct ActivateStatus {
        bool activateVisible = false;    // the activate button: only while unlocked
        bool freeTagVisible = false;     // the free tag and the stroke over the price
        bool unlockInfoVisible = false;  // the stars that unlock it: only while locked
        int starsShown = 0;              // the threshold itself, not the stars still missing
        bool interactable = false;       // free, or the balance covers the price
        bool activatesDirectly = false;  // a free run skips the balance check
    };

    // Unlocked before locked; unlocked ones by price, locked ones by their stars; equal keys keep
    // their order. Returns the indexes of `powerups` in carousel order.
    static std::vector<int> SortOrder(const std::vector<Facts>& powerups);
    // The first unlocked powerup whose information was never seen; none when there is none.
    static std::optional<int> StartingIndex(const std::vector<Facts>& sorted);
    // Free in the tutorial, and the first use of each powerup.
    static bool IsFree(bool forceFreePowerups, bool used) { return forceFreePowerups || !used; }
    static ActivateStatus Status(const Facts& current, bool isFree, bool hasEnoughSoftCurrency);
    // The five icon slots, left to right: two before the current powerup to two after, wrapping.
    static std::array<int, 5> SlotIndexes(int current, int count);
    static int Next(int index, int count) { return count <= 0 ? 0 : (index + 1) % count; }
    static int Previous(int index, int count) { return count <= 0 ? 0 : (index - 1 + count) % count; }
    // The access button's alert badge: a newly unlocked powerup the player has not read about.
    static bool BadgeVisible(bool tutorialState, bool unlocked, bool infoSeen) {
        return !tutorialState && unlocked && !infoSeen;
    }
};

}  // namespace Quintara::Nonogram
