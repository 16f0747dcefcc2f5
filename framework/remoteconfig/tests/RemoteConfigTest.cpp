/*
 * Tests the configuration module, its loader and its merge rule, mostly through small assets
 * written to a temporary folder that SetUp makes the resources root. A test writes its assets with
 * Asset and then calls Started, which loads them and initialises a module; this order matters
 * because the loader caches its first result. Log lines serve as evidence for errors and for reads
 * that leave no other trace. The merge rule is checked as a plain table without the fixture, and
 * the final test turns to the shipped assets instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/testsupport/TempDir.h"
#include "framework/remoteconfig/KVRemoteConfig.h"
#include "framework/remoteconfig/RemoteConfigFallbackStrategy.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

// A record read the way the game's serializer reads one: numbers may arrive as quoted text.
struct SkipRecord {
    bool IsEnabled = false;
    int TimeToTriggerPopupInSeconds = 0;
};

}  // namespace

// A specialisation must stand in a namespace enclosing KVKit and come before any use that would
// instantiate the primary template, so the unnamed namespace is closed around it.
template <>
struct KVKit::RemoteConfigRecordReader<SkipRecord> {
    // Bad text leaves here as an exception: parse throws on malformed JSON, and at throws on a
    // missing member. The test of the Broken key relies on the caller turning that into nothing.
    static std::optional<SkipRecord> Read(const std::string& text) {
        const auto json = nlohmann::json::parse(text);
        // Accepts both 600 and "600", since the default text form writes numbers in quotes.
        auto number = [&](const char* key) {
            const auto& v = json.at(key);
            return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
        };
        SkipRecord record;
        // Booleans also arrive as quoted text, so this reads a string and compares it; a bare JSON
        // true would throw a type error.
        record.IsEnabled = json.at("IsEnabled").get<std::string>() == "true";
        record.TimeToTriggerPopupInSeconds = number("TimeToTriggerPopupInSeconds");
        return record;
    }
};

namespace {

using KVKit::LogLevel;

// Keeps the properties in the order they were sent, so a test can check both the count and the
// sequence. Increments are dropped.
class RecordingProperties : public KVKit::IUserPropertyManager {
public:
    void SetUserProperty(const std::string& name, const std::string& value) override { set.emplace_back(name, value); }
    void IncrementUserProperty(const std::string&, int) override {}
    std::vector<std::pair<std::string, std::string>> set;
};

class RemoteConfigTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::filesystem::create_directories(dir / "KVRemoteConfig");
        // Only the root changes here. The cached defaults are cleared by the reset hooks after
        // each test, so the first load in a test sees its own folder.
        Engine::Resources::SetRoot(dir.Path());
    }
    void Asset(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir / "KVRemoteConfig" / (name + ".json")) << text;
    }
    // No remote source is registered, so the module is already initialised when this returns and
    // the experiments have been sent to the given properties.
    std::shared_ptr<KVKit::KVRemoteConfig> Started(std::shared_ptr<RecordingProperties> properties = nullptr) {
        auto config = std::make_shared<KVKit::KVRemoteConfig>(properties);
        config->Initialize();
        return config;
    }

    Engine::Testing::TempDir dir;
};

// Pins the exact spacing as well as the values: a comma and a space between members, nothing after
// the colon, and a space inside each array bracket.
TEST_F(RemoteConfigTest, DefaultsKeepTheirJsonTextAndScalarsTurnIntoQuotedText) {
    Asset("a", R"({"Record": {"On": true, "Count": 3, "Rate": 0.5, "Name": "x\"y\n", "List": [1, "b", {"k": null}]},
                  "Plain": "hello", "Number": 42, "Empty": {}})");
    auto config = Started();
    // Start-up itself reads experiment_1 and logs this same line once, so that count is
    // subtracted: six lines after the loop minus one leaves the five cases.
    const int readsAtStart = CountLogged("key not found in remote falling back to default");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Record", R"({"On":"true", "Count":"3", "Rate":"0.5", "Name":"x\"y\n", "List":[ "1", "b", {"k":null} ]})"},
        {"Plain", R"("hello")"},
        {"Number", R"("42")"},
        {"Empty", "{}"},
        {"Missing", ""},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(config->GetValue(key), expected) << key;
    EXPECT_TRUE(Logged(LogLevel::Error, "Missing key not found in default values!"));
    // Every read writes one Verbose line.
    EXPECT_EQ(CountLogged("key not found in remote falling back to default") - readsAtStart,
              static_cast<int>(cases.size()));
}

// The names sort a_first before b_second, so the record with 600 is stored and the second one is
// dropped whole, not merged member by member. Other shows that the rest of the second asset is
// still loaded.
TEST_F(RemoteConfigTest, TheFirstAssetLoadedWinsADuplicatedKey) {
    Asset("a_first", R"({"SkipLevelRemoteConfig": {"IsEnabled": true, "TimeToTriggerPopupInSeconds": 600}})");
    Asset("b_second",
          R"({"SkipLevelRemoteConfig": {"IsEnabled": false, "TimeToTriggerPopupInSeconds": 1}, "Other": 1})");
    auto config = Started();
    const auto record = config->GetValue<SkipRecord>("SkipLevelRemoteConfig");
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->IsEnabled);
    EXPECT_EQ(record->TimeToTriggerPopupInSeconds, 600);
    EXPECT_EQ(CountLogged("Remote config: key [SkipLevelRemoteConfig] is duplicated in default values!"), 1);
    EXPECT_EQ(config->GetValue("Other"), "\"1\"");
}

// Covers two ways to get nothing: a key without any text, and a text that parses but lacks
// TimeToTriggerPopupInSeconds, which makes the reader throw after IsEnabled was read.
TEST_F(RemoteConfigTest, ARecordWithoutDefaultIsNothingWithTheErrorAndTheAssertion) {
    Asset("a", R"({"Broken": {"IsEnabled": "true"}})");
    auto config = Started();
    EXPECT_FALSE(config->GetValue<SkipRecord>("NoSuchKey").has_value());
    EXPECT_TRUE(Logged(LogLevel::Error, "NoSuchKey key not found in default values!"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Cant get key NoSuchKey on"));
    // A text that does not describe the record is nothing as well, never an exception.
    EXPECT_FALSE(config->GetValue<SkipRecord>("Broken").has_value());
    EXPECT_TRUE(Logged(LogLevel::Error, "Cant get key Broken on"));
}

TEST_F(RemoteConfigTest, TheModuleIsReadyDuringInitializeAndItsTimeLimitLaterChangesNothing) {
    Asset("a", R"({"K": 1})");
    auto config = Started();
    EXPECT_TRUE(config->Initialized());
    EXPECT_TRUE(Logged(LogLevel::Verbose, "Fetch Completed. Timeout: False."));
    EXPECT_TRUE(Logged(LogLevel::Verbose, "Initialized: True"));
    const auto before = KVKit::LogManagement::Records().size();
    // 110 frames of 0.1 seconds make 11 seconds, past the 10-second limit. Initialize leaves the
    // timer running when there are no sources, so its callback does come due here, and it must
    // return before logging anything.
    Frames(11 * 10, 0.1);
    EXPECT_EQ(KVKit::LogManagement::Records().size(), before);
    EXPECT_FALSE(Logged(LogLevel::Warning, "[KVRemoteConfig] Timeout, move on."));
    // A restart runs Initialize again on the same object.
    config->Shutdown();
    // Shutdown does nothing and the module stays initialised, so this second call mainly checks
    // that the defaults are filled again and remain readable.
    config->Initialize();
    EXPECT_TRUE(config->Initialized());
    EXPECT_EQ(config->GetValue("K"), "\"1\"");
}

// The two bad assets fail at different steps: b_broken lacks its closing braces and does not
// parse, while c_array parses but is no object. Each adds one entry to the error list, and a_good
// loads as usual.
TEST_F(RemoteConfigTest, ABrokenDefaultAssetIsAClearErrorAndStartUpGoesOnWithTheOthers) {
    Asset("a_good", R"({"Good": {"A": 1}})");
    Asset("b_broken", R"({"Bad": {"A": 1)");
    Asset("c_array", R"([1, 2])");
    auto config = Started();
    EXPECT_TRUE(config->Initialized());
    EXPECT_EQ(config->GetValue("Good"), R"({"A":"1"})");
    EXPECT_TRUE(Logged(LogLevel::Error, "[KVRemoteConfig/b_broken] is not valid JSON"));
    EXPECT_TRUE(Logged(LogLevel::Error, "[KVRemoteConfig/c_array] is not a JSON object"));
    EXPECT_EQ(KVKit::RemoteConfigSystem::LoadErrors().size(), 2u);
}

// With experiment_2 missing, the loop logs its error once and stops, so experiment_3 is never read
// although it has a default.
TEST_F(RemoteConfigTest, ExperimentsAreSentUntilTheFirstMissingOne) {
    Asset("a", R"({"experiment_1": "groupA", "experiment_3": "groupC"})");
    auto properties = std::make_shared<RecordingProperties>();
    // The returned module can be dropped at once, because the properties were sent during
    // Initialize.
    Started(properties);
    ASSERT_EQ(properties->set.size(), 1u);
    EXPECT_EQ(properties->set[0].first, "experiment_1");
    // The value keeps its quotes, since the text form of a default string includes them.
    EXPECT_EQ(properties->set[0].second, "\"groupA\"");
    EXPECT_EQ(CountLogged("experiment_2 key not found in default values!"), 1);
    EXPECT_EQ(CountLogged("experiment_3"), 0);
}

TEST(RemoteConfigFallbackStrategyTest, RemoteValuesMergeOntoTheirDefaults) {
    using KVKit::RemoteConfigFallbackStrategy;
    struct Case {
        std::optional<std::string> remote, fallback, expected;
    };
    // Rows that return one side show its text unchanged, as with {"a":2}, while merged rows have
    // their scalars quoted. In the nested row x takes the remote 5, y is filled with 2, and r
    // stays ahead of the appended d. In the last row a remote null counts as a mismatch, so the
    // default text comes back as written.
    const std::vector<Case> cases = {
        {std::nullopt, R"({"a":"1"})", R"({"a":"1"})"},
        {"", R"({"a":"1"})", ""},
        {R"({"a":2})", std::nullopt, R"({"a":2})"},
        // Members missing remotely come from the default, recursively; remote-only members stay.
        {R"({"a":{"x":5},"r":1})", R"({"a":{"x":1,"y":2},"d":3})", R"({"a":{"x":"5", "y":"2"}, "r":"1", "d":"3"})"},
        // Arrays of the remote side win; a kind mismatch keeps the default node.
        {R"({"l":[9],"n":{"k":1}})", R"({"l":[1,2],"n":7})", R"({"l":[ "9" ], "n":"7"})"},
        {"not json", R"({"a":1})", R"({"a":1})"},
        {R"({"a":1})", "not json", R"({"a":1})"},
        {"not json", "also not", std::nullopt},
        {"null", R"({"a":1})", R"({"a":1})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteConfigFallbackStrategy::Complement(c.remote, c.fallback), c.expected)
            << c.remote.value_or("<none>") << " onto " << c.fallback.value_or("<none>");
}

// The shipped defaults: every key the game reads has a default that parses.
TEST_F(RemoteConfigTest, EveryKeyTheGameReadsHasAShippedDefaultThatParses) {
    // Replaces the temporary root set by SetUp, so the assets read are those shipped with the
    // program.
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    // Drops anything already cached from another root, so the next call has to read this one.
    KVKit::RemoteConfigSystem::ResetCache();
    const auto& defaults = KVKit::RemoteConfigSystem::GetDefaultValues();
    // Shows that each asset that was read is a JSON object; a duplicated key would not show up
    // here, as it is only logged.
    EXPECT_TRUE(KVKit::RemoteConfigSystem::LoadErrors().empty());
    const std::vector<std::string> keys = {"SoftCurrencyRemoteConfig",
                                           "ShopRemoteConfig",
                                           "DefaultCredits",
                                           "PopupRatingRemoteConfig",
                                           "ExpertRemoteConfig",
                                           "SurveyRemoteConfig",
                                           "DailyPurchaseRemoteConfig",
                                           "VIPOfferFullRemoteConfig",
                                           "VipLifetimeOfferRemoteConfig",
                                           "SurpriseLevelRemoteConfig",
                                           "EndGameRemoteConfig",
                                           "FeatureToggleRemoteConfig",
                                           "PackOfferTestRemoteConfig",
                                           "VipGiverRemoteConfig",
                                           "AdvertisementRemoteConfig",
                                           "DailyRewardedAdRemoteConfig",
                                           "ProgressionAdLockRemoteConfig",
                                           "PackVipOfferRemoteConfig",
                                           "SpecialCampaignOffersRemoteConfig",
                                           "PackCostRemoteConfig",
                                           "PackReleaseDateRemoteConfig",
                                           "UserSupportRemoteConfig",
                                           "SkipLevelRemoteConfig",
                                           "ErasedLevelRemoteConfig",
                                           "AskDLCDownloadRemoteConfig",
                                           "ScatterRevealRemoteConfig",
                                           "RandomLineRemoteConfig",
                                           "ChooseLineRemoteConfig",
                                           "ErrorScanRemoteConfig",
                                           "DefeatConditionRemoteConfig"};
    for (const auto& key : keys) {
        const auto found = defaults.find(key);
        // The assertion has to end the test on a missing key, because the iterator is dereferenced
        // next.
        ASSERT_NE(found, defaults.end()) << key;
        nlohmann::json parsed;
        EXPECT_NO_THROW(parsed = nlohmann::json::parse(found->second)) << key;
        // A scalar default would parse as a string and fail here, so each listed key needs an
        // object. After a failed parse the value is still null, which fails as well.
        EXPECT_TRUE(parsed.is_object()) << key;
    }
}

}  // namespace
