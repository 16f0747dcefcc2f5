/*
 * Exercises the configuration records through their public functions, with JSON written inline.
 * Package builds authored configurations without parsing, and ScriptedRemoteConfig stands in for
 * the remote service with a map of texts. The parsing tests pass no bundle, so icon sprites are
 * not loaded here. The remote override test also captures the log, because a refused override
 * shows itself only there and in the unchanged fields.
 */
#include <gtest/gtest.h>

#include <map>

#include "content/config/CampaignConfig.h"
#include "content/config/CampaignTypeInfo.h"
#include "content/config/ContentNames.h"
#include "content/config/ContentParseError.h"
#include "content/config/PackageConfig.h"
#include "content/config/PackageRemoteConfig.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/remoteconfig/IRemoteConfig.h"

namespace {

using namespace Quintara::Content;

class ScriptedRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::map<std::string, std::string> values;
    std::string GetValue(const std::string& key) override { return GetRemoteValue(key); }
    std::string GetRemoteValue(const std::string& key) override {
        auto it = values.find(key);
        // An unknown key gives an empty text, which Apply takes as no override.
        return it == values.end() ? std::string() : it->second;
    }
};

PackageConfig Package(std::string id, std::vector<std::string> levelIds = {}) {
    PackageConfig config;
    config.Id = std::move(id);
    config.LevelIds = std::move(levelIds);
    // A fixed bundle name lets the override test tell an authored list from a replaced one.
    config.DependentAssetBundles = {"pkg-authored"};
    return config;
}

TEST(PackageConfigTest, TitleKeyDropsEveryUnderscore) {
    // The id "___" loses all its characters, leaving just the prefix and the suffix; "A_b_C_"
    // shrinks to "AbC" with its letter case kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"First_Steps", "ContentLobbyFirstStepsTitleLocaleKey"},
        {"Easy", "ContentLobbyEasyTitleLocaleKey"},
        {"___", "ContentLobbyTitleLocaleKey"},
        {"A_b_C_", "ContentLobbyAbCTitleLocaleKey"},
    };
    for (const auto& [id, key] : cases) EXPECT_EQ(Package(id).GetTitleLocaleKey(), key) << id;
}

TEST(PackageConfigTest, LevelIndexIsExactAndCaseSensitive) {
    const auto config = Package("P", {"levelId_1", "levelId_2", "LevelId_3"});
    // "levelid_1" and "levelId_3" differ from listed ids only in the case of one letter, so a
    // lookup that ignored case would return 0 and 2 instead of -1.
    const std::vector<std::pair<std::string, int>> cases = {{"levelId_1", 0},  {"levelId_2", 1},  {"LevelId_3", 2},
                                                            {"levelid_1", -1}, {"levelId_3", -1}, {"", -1}};
    for (const auto& [id, index] : cases) EXPECT_EQ(config.GetLevelIndex(id), index) << id;
    EXPECT_TRUE(config.GetLevelIdsReferences().empty());
    EXPECT_EQ(config.ToString(), "P");
}

TEST(PackageConfigTest, ParsesTheContentRecord) {
    auto config = PackageConfig::Parse(R"({"Id": "First_Steps", "DependentAssetBundles": ["pkg-first-steps"],
        "Color": [0.5, 0.25, 1.0, 1.0], "LevelIds": ["levelId_1", "levelId_2"], "Icon": "First_Steps",
        "Price": 3, "StarsToUnlock": 7})");
    EXPECT_EQ(config->Id, "First_Steps");
    EXPECT_EQ(config->DependentAssetBundles, std::vector<std::string>{"pkg-first-steps"});
    // These channel values are exact in binary floating point, so comparing for equality is sound.
    EXPECT_EQ(config->Color, (Engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(config->LevelIds.size(), 2u);
    EXPECT_EQ(config->Icon.Name, "First_Steps");
    EXPECT_EQ(config->Icon.Sprite, nullptr);  // no bundle to resolve it from
    EXPECT_EQ(config->Price, 3);
    EXPECT_EQ(config->StarsToUnlock, 7);
    // IsVip is not read from the record, so it keeps its default after parsing.
    EXPECT_FALSE(config->IsVip);
}

TEST(PackageConfigTest, RefusesMalformedRecordsAndUnsafeNames) {
    // The entries fail at different stages: the first two in ParseObject, the third for its
    // missing Id, the next three on the name check, and the last three on a short color, a price
    // given as text and numeric level ids.
    const std::vector<std::string> bad = {
        "not json",
        "[1]",
        R"({"LevelIds": []})",
        R"({"Id": "P", "DependentAssetBundles": ["../etc/passwd"]})",
        R"({"Id": "P", "DependentAssetBundles": ["http://x.example/a"]})",
        R"({"Id": "../P"})",
        R"({"Id": "P", "Color": [1, 1]})",
        R"({"Id": "P", "Price": "free"})",
        R"({"Id": "P", "LevelIds": [1, 2]})",
    };
    for (const auto& text : bad) EXPECT_THROW(PackageConfig::Parse(text), ContentParseError) << text;
}

TEST(CampaignConfigTest, ParsesAndClonesWithTheDefaultVersion) {
    auto config = CampaignConfig::Parse(
        R"({"Id": "classic", "CampaignPackageIds": ["First_Steps", "Easy"], "ExtraPackageIds": ["Bonus"],
            "ProgressionVersion": 4})");
    EXPECT_EQ(config->Id, "classic");
    EXPECT_EQ(config->ProgressionVersion, 4);
    auto copy = config->Clone();
    // Clone must return a separate object, not another pointer to the same one.
    EXPECT_NE(copy.get(), config.get());
    EXPECT_EQ(copy->Id, "classic");
    EXPECT_EQ(copy->CampaignPackageIds, config->CampaignPackageIds);
    EXPECT_EQ(copy->ExtraPackageIds, config->ExtraPackageIds);
    // The source holds version 4, so a 1 here shows that the version was not carried over.
    EXPECT_EQ(copy->ProgressionVersion, 1);
    // Emptying the source's list afterwards proves that the copy owns its own.
    config->CampaignPackageIds.clear();
    EXPECT_EQ(copy->CampaignPackageIds.size(), 2u);

    // An id alone is a valid campaign: the lists may be absent and the version falls back to 1.
    EXPECT_EQ(CampaignConfig::Parse(R"({"Id": "c"})")->ProgressionVersion, 1);
    EXPECT_THROW(CampaignConfig::Parse(R"({"Id": "c", "CampaignPackageIds": ["a/b"]})"), ContentParseError);
    EXPECT_THROW(CampaignConfig::Parse(R"({"Id": ""})"), ContentParseError);
}

TEST(CampaignTypeInfoTest, NamesEveryTypeButErased) {
    using Quintara::Campaign::CampaignType;
    EXPECT_EQ(CampaignTypeInfo::Names.at(CampaignType::Classic), "Classic");
    EXPECT_EQ(CampaignTypeInfo::Names.at(CampaignType::Special), "Special");
    // Five entries with Erased not among them; a type added to the map has to be counted here as
    // well.
    EXPECT_EQ(CampaignTypeInfo::Names.size(), 5u);
    EXPECT_EQ(CampaignTypeInfo::Names.count(CampaignType::Erased), 0u);
}

TEST(ContentNamesTest, OnlyPlainNamesAreSafe) {
    for (const char* name : {"classic", "classic-fallback", "pkg-first-steps", "First_Steps", "pkg-x-v1", "a.b"})
        EXPECT_TRUE(IsSafeBundleName(name)) << name;
    // Covers an empty name, leading dots, both path separators, a space, address punctuation, a
    // percent escape and a line break.
    for (const char* name : {"", ".", "..", ".hidden", "a/b", "a\\b", "a b", "a?b=1", "a%2f", "a:b", "a\nb"})
        EXPECT_FALSE(IsSafeBundleName(name)) << name;
    // One character over the limit of 128.
    EXPECT_FALSE(IsSafeBundleName(std::string(129, 'a')));
}

TEST(PackageRemoteConfigTest, OverrideReplacesBothListsOrIsLoggedAndIgnored) {
    ScriptedRemoteConfig remote;
    remote.values["Applied"] = R"({"DependentAssetBundles": ["pkg-new"], "LevelIds": ["levelId_9"]})";
    remote.values["Malformed"] = R"({"LevelIds": "levelId_9"})";
    // The level list here is well formed, yet the bad bundle name must keep it from being applied
    // as well.
    remote.values["Unsafe"] = R"({"DependentAssetBundles": ["../../x"], "LevelIds": []})";

    struct Case {
        std::string id;
        std::vector<std::string> bundles;
        std::vector<std::string> levels;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"Applied", {"pkg-new"}, {"levelId_9"}, false},
        {"Absent", {"pkg-authored"}, {"levelId_1"}, false},
        {"Malformed", {"pkg-authored"}, {"levelId_1"}, true},
        {"Unsafe", {"pkg-authored"}, {"levelId_1"}, true},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the errors of one case out of the next one's count.
        Engine::Testing::LogCapture log;
        auto config = Package(c.id, {"levelId_1"});
        PackageRemoteConfig::Apply(config, &remote);
        EXPECT_EQ(config.DependentAssetBundles, c.bundles) << c.id;
        EXPECT_EQ(config.LevelIds, c.levels) << c.id;
        const auto errors = log.Texts(Engine::LogType::Error);
        if (c.logged) {
            // ASSERT stops the test here when the count is wrong, since errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u) << c.id;
            // Searching backwards from position 0 can match only at the start, so this compares
            // the prefix and leaves the parser's own message open.
            EXPECT_EQ(errors[0].rfind("Failed to parse remote config from package: " + c.id + ", error message: ", 0),
                      0u)
                << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.id;
        }
    }
    // No remote configuration at all keeps the authored fields.
    auto config = Package("Applied", {"levelId_1"});
    // The id is one that has an override in the scripted service, so only the null pointer
    // explains why the authored levels stay.
    PackageRemoteConfig::Apply(config, nullptr);
    EXPECT_EQ(config.LevelIds, std::vector<std::string>{"levelId_1"});
}

}  // namespace
