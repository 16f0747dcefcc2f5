/*
 * Tests the provider against real bundle files in a temporary app content folder, with a scripted
 * remote provider standing in for downloads. The fixture installs fresh bundle providers and a
 * provider for "classic"; tests start runs and pump frames until a condition holds, because loads
 * finish asynchronously. They check the configuration, the texts, the log and the bundle's
 * reference count, which shows whether the provider holds and returns exactly one reference.
 */
#include <gtest/gtest.h>

#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/campaigns/CampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "content/testsupport/ContentTestSupport.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"

namespace {

using namespace Quintara::Content;

// Sets the flag after the wait, so a test can see whether the awaiter let the coroutine go on at
// once or held it back.
KVKit::Task<void> AwaitProvider(ICampaignResourcesProvider& provider, bool* resumed) {
    co_await provider.GetAwaiter();
    *resumed = true;
}

// A campaign bundle "classic" and its fallback (told apart by their main paths and texts), read
// as the app's bundles; "classic" is remote when `remote` claims it.
class CampaignResourcesProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Add("classic", Campaign("First_Steps", "downloaded"));
        folder.Add("classic-fallback", Campaign("Fallback_Path", "fallback"));
        // Listed but never added, so a run for "special" finds neither the bundle nor its
        // fallback.
        folder.List("special");
        folder.WriteManifest();
        folder.UseAsAppContent();
        // A new instance for each test, so reference counts do not carry over from one to the
        // next.
        bundles = std::make_shared<BundleResourcesProvider>();
        BundleResources::SetProvider(bundles);
        BundleResources::SetRemoteProvider(remote);
        provider = Make("classic");
    }

    // The campaign lists are {firstPackage, "Both"} and the extra {"Bonus", "Both"}, so the first
    // package is regular, "Bonus" is extra and "Both" is on the two lists. The first package and
    // the text differ between the bundles and show which one was read.
    static ContentTest::Entries Campaign(const std::string& firstPackage, const std::string& text) {
        return {{"CampaignConfig/classic.json",
                 ContentTest::CampaignJson("classic", {firstPackage, "Both"}, {"Bonus", "Both"})},
                {"PackageConfig/" + firstPackage + ".json", ContentTest::PackageJson(firstPackage)},
                {"PackageConfig/Both.json", ContentTest::PackageJson("Both")},
                {"PackageConfig/Bonus.json", ContentTest::PackageJson("Bonus")},
                {"Localization-classic.json", R"({"en": {"source": ")" + text + R"("}})"}};
    }

    // The sink keeps the texts it receives, so tests can count the deliveries and see which bundle
    // they came from.
    std::shared_ptr<CampaignResourcesProvider> Make(const std::string& name) {
        return std::make_shared<CampaignResourcesProvider>(
            name, remote, [this](const Engine::TextAsset& text) { texts.push_back(text.text()); });
    }

    // A fatal assertion needs a function returning void, which is why Await waits through this
    // one. On a timeout it leaves just this helper, and the caller goes on.
    void Until(const std::function<bool()>& done) {
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, done)) << "timed out";
    }
    // Waits for the awaiter's condition rather than IsReady, so a run that finds no configuration
    // would end the wait as well.
    void Run(CampaignResourcesProvider& p) {
        p.DownloadDependencies();
        Until([&] { return p.GetAwaiter().IsCompleted(); });
    }
    // Takes the task by value, which keeps it alive until its result has been read.
    template <class T>
    T Await(KVKit::Task<T> task) {
        Until([&] { return task.IsCompleted(); });
        return task.Result();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;
    ContentTest::BundleFolder folder;
    std::shared_ptr<BundleResourcesProvider> bundles;
    std::shared_ptr<ContentTest::ScriptedRemoteProvider> remote =
        std::make_shared<ContentTest::ScriptedRemoteProvider>();
    std::shared_ptr<CampaignResourcesProvider> provider;
    std::vector<std::string> texts;
};

TEST_F(CampaignResourcesProviderTest, ARunReadsTheCampaignBundleAndEndsOnce) {
    int ended = 0;
    provider->CompletedDownloads.Subscribe([&] { ++ended; });
    // Before a run there is no downloader to ask, hence zero.
    EXPECT_EQ(provider->GetProgress(), 0.0f);
    EXPECT_FALSE(provider->IsReady());

    provider->DownloadDependencies();
    EXPECT_EQ(provider->GetProgress(), 0.0f);  // the configuration is still loading
    bool resumed = false;
    auto waiting = AwaitProvider(*provider, &resumed);
    // The run is suspended in its first load, so the awaiter is not complete yet.
    EXPECT_FALSE(resumed);
    Until([&] { return resumed; });

    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(provider->IsReady());
    EXPECT_FALSE(provider->IsFallback());
    ASSERT_TRUE(provider->Config());
    EXPECT_EQ(provider->Config()->CampaignPackageIds.front(), "First_Steps");
    // The campaign configuration accounts for 0.3 of the progress, and the provider adds nothing
    // to it at the end of the run.
    EXPECT_FLOAT_EQ(provider->GetProgress(), 0.3f);
    EXPECT_TRUE(provider->AllDownloadsWereSuccessful());
    EXPECT_EQ(provider->PackageDownloadStatus(), (std::map<std::string, bool>{{"classic", true}}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("downloaded"), std::string::npos);
    // However many loads it made, the provider holds the bundle once.
    EXPECT_EQ(bundles->ReferenceCount("classic"), 1);

    // Taken after the run, an awaiter goes on at once.
    bool late = false;
    // The task can be dropped here, as it has finished by the time the call returns.
    AwaitProvider(*provider, &late);
    EXPECT_TRUE(late);
}

TEST_F(CampaignResourcesProviderTest, AFailedDownloadFallsBackToTheShippedCopy) {
    // Makes "classic" a remote bundle, so the run waits for a download that the test ends itself.
    remote->remote["classic"] = 1;
    provider->DownloadDependencies();
    ASSERT_TRUE(remote->Last("classic"));
    // Ending the download with null means no bundle was obtained, which sends the run to the
    // fallback.
    remote->Last("classic")->End(nullptr);
    Until([&] { return provider->IsReady(); });

    EXPECT_TRUE(provider->IsFallback());
    EXPECT_EQ(provider->Config()->CampaignPackageIds.front(), "Fallback_Path");
    EXPECT_EQ(log.Count("Using fallback config for classic campaign"), 1);
    // The failed download itself is logged as a plain message, so the fallback notice is the first
    // warning.
    EXPECT_EQ(log.Texts(Engine::LogType::Warning).front(), "Using fallback config for classic campaign");
    // The texts are the campaign's own, read from the fallback bundle.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("fallback"), std::string::npos);
    EXPECT_FALSE(provider->AllDownloadsWereSuccessful());
    EXPECT_EQ(provider->PackageDownloadStatus().at("classic"), false);
    // Progress looks at the campaign bundle's request alone; a configuration from the fallback
    // does not count.
    EXPECT_EQ(provider->GetProgress(), 0.0f);

    // Package loads follow the bundle in use: "Fallback_Path" exists just in the fallback,
    // "First_Steps" just in the campaign bundle.
    auto fromFallback = Await(provider->LoadPackageConfig("Fallback_Path"));
    ASSERT_TRUE(fromFallback);
    EXPECT_EQ(Await(provider->LoadPackageConfig("First_Steps")), nullptr);
}

TEST_F(CampaignResourcesProviderTest, WithNeitherBundleTheRunStillEndsWithoutAConfiguration) {
    auto special = Make("special");
    int ended = 0;
    special->CompletedDownloads.Subscribe([&] { ++ended; });
    bool resumed = false;
    special->DownloadDependencies();
    // The awaiter must resume here although IsReady never becomes true; it hangs on the end of the
    // run.
    auto waiting = AwaitProvider(*special, &resumed);
    Until([&] { return resumed; });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(special->Config(), nullptr);
    EXPECT_FALSE(special->IsReady());
    // The flag tells that the fallback was tried, not that it held a configuration.
    EXPECT_TRUE(special->IsFallback());
    EXPECT_FALSE(special->AllDownloadsWereSuccessful());
    EXPECT_EQ(log.Count("No campaign configuration in special nor in special-fallback"), 1);
    EXPECT_TRUE(texts.empty());
}

TEST_F(CampaignResourcesProviderTest, PackageConfigurationsComeFlaggedFromTheBundleOrTheCache) {
    Run(*provider);

    auto first = Await(provider->LoadPackageConfig("First_Steps"));
    auto second = Await(provider->LoadPackageConfig("First_Steps"));
    ASSERT_TRUE(first && second);
    // Different pointers show that a single load leaves the cache untouched.
    EXPECT_NE(first, second);  // not cached: loaded twice
    EXPECT_FALSE(first->IsVip);
    EXPECT_TRUE(Await(provider->LoadPackageConfig("Bonus"))->IsVip);
    EXPECT_TRUE(Await(provider->LoadPackageConfig("Both"))->IsVip);  // on both lists

    // An unknown id gives null and one logged error, not an exception.
    EXPECT_EQ(Await(provider->LoadPackageConfig("Nope")), nullptr);
    EXPECT_EQ(log.Count("CampaignResourcesProvider:LoadPackageConfig(Nope) -> Requested asset is null"), 1);

    auto cache = provider->CacheAllPackageConfigs();
    Until([&] { return cache.IsCompleted(); });
    // A failed load would surface here, as CacheAllPackageConfigs throws.
    ASSERT_TRUE(cache.IsCompletedSuccessfully());
    auto cached = Await(provider->LoadPackageConfig("Bonus"));
    EXPECT_TRUE(cached->IsVip);
    // The same pointer twice shows that the answer now comes from the cache.
    EXPECT_EQ(Await(provider->LoadPackageConfig("Bonus")), cached);
    // Caching sets the flag per package, so a regular one stays unflagged.
    EXPECT_FALSE(Await(provider->LoadPackageConfig("First_Steps"))->IsVip);

    // A second pass does not fail on the keys of the first, and keeps them.
    auto again = provider->CacheAllPackageConfigs();
    Until([&] { return again.IsCompleted(); });
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(Await(provider->LoadPackageConfig("Bonus")), cached);
    // After the run, the single loads and two cache passes there is still one reference.
    EXPECT_EQ(bundles->ReferenceCount("classic"), 1);
}

TEST_F(CampaignResourcesProviderTest, DisposeGivesBackOnlyTheProvidersOwnReference) {
    Run(*provider);
    // Loaded past the provider, so this reference belongs to the test and raises the count from 1
    // to 2.
    auto other = BundleResources::LoadBundleAsync("classic");  // a second owner
    ASSERT_TRUE(other->Bundle());
    EXPECT_EQ(bundles->ReferenceCount("classic"), 2);

    provider->Dispose();
    EXPECT_EQ(provider->Config(), nullptr);
    EXPECT_FALSE(provider->IsReady());
    // The second owner keeps the bundle loaded after the provider has let go.
    EXPECT_TRUE(BundleResources::IsBundleLoaded("classic"));
    EXPECT_EQ(bundles->ReferenceCount("classic"), 1);
    provider->Dispose();  // nothing more to give back
    EXPECT_EQ(bundles->ReferenceCount("classic"), 1);
    // Gives back the test's own reference, the last one, and with it the bundle goes.
    BundleResources::UnloadBundle("classic");
    EXPECT_FALSE(BundleResources::IsBundleLoaded("classic"));
    // No reference was returned more often than it was taken.
    EXPECT_EQ(log.Count("already unloaded"), 0);
}

}  // namespace
