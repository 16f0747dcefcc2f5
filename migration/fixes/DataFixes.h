#pragma once
#include <filesystem>
#include <optional>

#include "economy/credits/ICredits.h"
#include "framework/async/Task.h"

namespace Quintara::Migration {

// Marks July 2020's daily levels without a record time not completed (and bought for the days
// already past when it runs in that month); once.
class FixCompletedJulyDailies {
public:
    static constexpr const char* FixtureDoneKey = "FixCompletedJulyDailies";
    static constexpr int RELATIVE_TO_YEAR = 2020;
    static constexpr int RELATIVE_TO_MONTH = 7;

    static bool FixtureDone();
    // Without a daily campaign or its July 2020 package it ends without setting the flag.
    static KVKit::Task<void> Run();
};

// Copies the lifetime-offer credit of the previous generation's device save; once.
class VipLifetimeOfferMigrationFixture {
public:
    static constexpr const char* FixtureDoneKey = "LifetimeMigrationFixtureDone";

    static bool FixtureDone();
    // A value that is not an integer, or a save that cannot be opened, fails and leaves the flag unset.
    static void Run(const std::optional<std::filesystem::path>& legacyFolder, Economy::ICredits* credits);
};

}  // namespace Quintara::Migration
