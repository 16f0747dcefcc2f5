/*
 * Checks the decision functions behind the powerup carousel on plain values, with no scene,
 * storage or runtime set up. The table tests build Facts by hand, call static functions of
 * PowerupSelectorRules and compare the answers, printing the case's name on a mismatch. Results
 * that name a powerup are positions in the list that was passed in, so SortOrder answers with a
 * permutation of its input, while StartingIndex is given lists already in carousel order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/powerups/PowerupSelectorRules.h"

namespace {

using Quintara::Nonogram::PowerupSelectorRules;
using Facts = PowerupSelectorRules::Facts;

// Facts are filled by position: unlocked, price, stars, information seen, used. The defaults
// describe a powerup already read about and used, so a case spells out only what differs.
Facts Unlocked(int price, bool seen = true, bool used = true) { return {true, price, 0, seen, used}; }
Facts Locked(int stars) { return {false, 100, stars, false, false}; }

// Prices 30, 10, 20, 10 give 1, 3, 2, 0: positions 1 and 3 tie at 10 and must keep their input
// order, so the sort has to be stable.
TEST(PowerupSelectorRules, TheCarouselOrderPutsUnlockedPowerupsFirstByPriceAndLockedOnesByTheirStars) {
    struct Case {
        const char* name;
        std::vector<Facts> powerups;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"by price, equal prices keep their order",
         {Unlocked(30), Unlocked(10), Unlocked(20), Unlocked(10)},
         {1, 3, 2, 0}},
        {"a locked one after every unlocked one, however cheap", {Locked(5), Unlocked(250), Unlocked(100)}, {2, 1, 0}},
        {"locked ones by stars, not by price", {Locked(20), Locked(10), Locked(15), Locked(5)}, {3, 1, 2, 0}},
        {"the game's four at 12 stars", {Unlocked(100), Unlocked(150), Locked(15), Locked(20)}, {0, 1, 2, 3}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PowerupSelectorRules::SortOrder(c.powerups), c.order) << c.name;
}

// Locked() leaves the information unseen, so the second case would answer 1 if the rule looked at
// the seen flag alone.
TEST(PowerupSelectorRules, TheCarouselStartsOnTheFirstUnlockedPowerupWhoseInformationWasNotSeen) {
    struct Case {
        const char* name;
        std::vector<Facts> sorted;
        // Empty means that no powerup claims the start and the carousel keeps its position.
        std::optional<int> start;
    };
    const Case cases[] = {
        {"newly unlocked second one", {Unlocked(100, true), Unlocked(150, false), Locked(15)}, 1},
        {"a locked unseen one does not count", {Unlocked(100, true), Locked(15)}, std::nullopt},
        {"every one seen: where the player left off", {Unlocked(100), Unlocked(150)}, std::nullopt},
        {"the first unseen of two", {Unlocked(100, false), Unlocked(150, false)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PowerupSelectorRules::StartingIndex(c.sorted), c.start) << c.name;
}

// Coins decide whether the button can be pressed only when the use is not free. The stars are
// reported in every state, even while the unlock information is hidden.
TEST(PowerupSelectorRules, TheActivateAreaShowsThePriceOrTheFreeTagWhileUnlockedAndTheStarsWhileLocked) {
    struct Case {
        const char* name;
        Facts powerup;
        bool forceFree;
        bool enoughCoins;
        bool activate, freeTag, unlockInfo, interactable, direct;
        int stars;
    };
    const Case cases[] = {
        {"first use is free, even with no coins",
         {true, 100, 5, true, false},
         false,
         false,
         true,
         true,
         false,
         true,
         true,
         5},
        {"used and affordable", {true, 100, 5, true, true}, false, true, true, false, false, true, false, 5},
        {"used and short of coins: shown, not pressable",
         {true, 100, 5, true, true},
         false,
         false,
         true,
         false,
         false,
         false,
         false,
         5},
        {"tutorial makes a used one free", {true, 100, 5, true, true}, true, false, true, true, false, true, true, 5},
        {"locked: the threshold, no button",
         {false, 200, 15, false, false},
         false,
         true,
         false,
         false,
         true,
         true,
         true,
         15},
    };
    for (const auto& c : cases) {
        // The locked case was never used, so it counts as free here too: it activates directly,
        // yet its free tag stays hidden because the tag also needs an unlocked powerup.
        const bool free = PowerupSelectorRules::IsFree(c.forceFree, c.powerup.used);
        const auto s = PowerupSelectorRules::Status(c.powerup, free, c.enoughCoins);
        EXPECT_EQ(s.activateVisible, c.activate) << c.name;
        EXPECT_EQ(s.freeTagVisible, c.freeTag) << c.name;
        EXPECT_EQ(s.unlockInfoVisible, c.unlockInfo) << c.name;
        EXPECT_EQ(s.activatesDirectly, c.direct) << c.name;
        EXPECT_EQ(s.starsShown, c.stars) << c.name;
        // A locked powerup has no button to press; its flag only matters while shown.
        if (c.activate) {
            EXPECT_EQ(s.interactable, c.interactable) << c.name;
        }
    }
}

// Slot 2 is the current powerup and slot i holds current + i - 2, wrapped by the count. With
// current 0 of 4 the first slot is -2, which must become 2; with fewer than five powerups some of
// them repeat.
TEST(PowerupSelectorRules, TheFiveSlotsWrapAroundTheCurrentPowerup) {
    struct Case {
        int current, count;
        std::array<int, 5> slots;
    };
    const Case cases[] = {
        {0, 4, {2, 3, 0, 1, 2}}, {3, 4, {1, 2, 3, 0, 1}}, {1, 2, {1, 0, 1, 0, 1}}, {0, 1, {0, 0, 0, 0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(PowerupSelectorRules::SlotIndexes(c.current, c.count), c.slots) << c.current << "/" << c.count;
    EXPECT_EQ(PowerupSelectorRules::Next(3, 4), 0);
    EXPECT_EQ(PowerupSelectorRules::Previous(0, 4), 3);
}

// The arguments are tutorial, unlocked and seen. Each negative check flips exactly one of them
// from the visible case.
TEST(PowerupSelectorRules, TheAlertBadgeMarksAnUnlockedPowerupNotReadAboutOutsideTheTutorial) {
    EXPECT_TRUE(PowerupSelectorRules::BadgeVisible(false, true, false));
    EXPECT_FALSE(PowerupSelectorRules::BadgeVisible(true, true, false)) << "tutorial";
    EXPECT_FALSE(PowerupSelectorRules::BadgeVisible(false, false, false)) << "locked";
    EXPECT_FALSE(PowerupSelectorRules::BadgeVisible(false, true, true)) << "seen";
}

}  // namespace
