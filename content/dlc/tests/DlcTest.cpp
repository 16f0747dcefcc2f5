/*
 * Follows a bundle name from the shipped tables to a loaded asset. DlcConfig turns a plain name
 * into a versioned one, and DlcProvider uses it with the list of local bundles to decide what may
 * be fetched. FakeDLCManager holds each fetch until Answer is called, so the tests can look at a
 * request before and after it completes. The last tests go through BundleResources, whose provider
 * is process-wide, and read both tables from a manifest bundle on disk.
 */
#include <gtest/gtest.h>

#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/config/ContentParseError.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/DlcConfigError.h"
#include "content/dlc/DlcProvider.h"
#include "content/dlc/DlcRequest.h"
#include "content/dlc/LocalAssetBundles.h"
#include "content/dlc/ShippedContent.h"
#include "content/testsupport/ContentTestSupport.h"
#include "engine/assets/TextAsset.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/async/Task.h"
#include "startup/services/GameServices.h"
#include "startup/services/IDlcRequestService.h"

namespace {

using namespace Quintara::Content;

// Returns the message so that a test can compare its exact text. Without an exception the result
// is 'no error', which fails the comparison readably; an exception of an unrelated type passes
// through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DlcConfigError& error) {
        return error.what();
    }
    return "no error";
}

// Errors from both steps reach the caller. Names are already checked by Parse, which is why the
// bad-name checks below call it without Init.
std::shared_ptr<DlcConfig> Config(const std::string& json) {
    auto config = DlcConfig::Parse(json);
    config->Init();
    return config;
}

TEST(DlcConfigTest, VersionedNamesAndTheirErrors) {
    auto config = Config(R"({"dlcNames": [{"AssetBundleName": "pkg-easy", "Version": 3},
                                          {"AssetBundleName": "classic", "Version": 1}]})");
    EXPECT_TRUE(config->Contains("pkg-easy"));
    EXPECT_FALSE(config->Contains("PKG-EASY"));
    EXPECT_EQ(config->GetAssetBundleWithVersion("pkg-easy"), "pkg-easy-v3");
    EXPECT_EQ(config->DlcNamesWithVersion(), (std::vector<std::string>{"pkg-easy-v3", "classic-v1"}));
    config->AddNewBundle("pkg-new", 2);
    EXPECT_EQ(config->GetAssetBundleWithVersion("pkg-new"), "pkg-new-v2");
    EXPECT_EQ(config->DLCNames().size(), 3u);

    EXPECT_EQ(ErrorOf([&] { config->GetAssetBundleWithVersion("nope"); }),
              "Trying to get nonexistent versioned assetBundle 'nope'");
    // A listed bundle keeps its version: adding 'classic' as version 4 is an error, not an upgrade
    // from version 1.
    EXPECT_EQ(ErrorOf([&] { config->AddNewBundle("classic", 4); }),
              "Trying to insert the same versioned assetBundle 'classic' multiple times");
    EXPECT_EQ(ErrorOf([] { Config(R"({"dlcNames": [{"AssetBundleName": "zero", "Version": 0}]})"); }),
              "DLC 'zero' has invalid version '0'");
    // The versions differ, yet the name alone is the key, so a lookup of 'twice' would have two
    // answers.
    EXPECT_EQ(ErrorOf([] {
                  Config(R"({"dlcNames": [{"AssetBundleName": "twice", "Version": 1},
                                          {"AssetBundleName": "twice", "Version": 2}]})");
              }),
              "DlcConfig lists the bundle 'twice' twice");
    // A name that could steer a file or an address is refused when the table is read.
    EXPECT_THROW(DlcConfig::Parse(R"({"dlcNames": [{"AssetBundleName": "../up", "Version": 1}]})"), ContentParseError);
    EXPECT_THROW(DlcConfig::Parse(R"({"dlcNames": [{"AssetBundleName": "a?b=c", "Version": 1}]})"), ContentParseError);
}

// Observer of the requests, as start-up's size reporter.
class CountingRequestService : public Quintara::Initialization::IDlcRequestService {
public:
    void MetadataFetched(const Quintara::Initialization::DLCMetadata&) override { ++metadata; }
    void DLCFetched(const std::shared_ptr<Quintara::Initialization::DlcAssetBundle>&) override { ++fetched; }
    int metadata = 0;
    int fetched = 0;
};

class DlcProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        local->allAssetBundleNames = {"classic", "Bundles"};
        provider = std::make_shared<DlcProvider>(
            Config(R"({"dlcNames": [{"AssetBundleName": "pkg-easy", "Version": 3}]})"), local, manager);
    }
    // The service locator is process-wide; without this the observer registered by one test would
    // hear the requests of the next.
    void TearDown() override { Quintara::ServiceLocator::GameServices::Clear(); }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDir scratch;
    std::shared_ptr<LocalAssetBundles> local = std::make_shared<LocalAssetBundles>();
    std::shared_ptr<ContentTest::FakeDLCManager> manager = std::make_shared<ContentTest::FakeDLCManager>();
    std::shared_ptr<DlcProvider> provider;
};

TEST_F(DlcProviderTest, OnlyTheAllowListIsFetchedUnderItsVersionedName) {
    EXPECT_FALSE(provider->IsRemoteBundle("classic"));
    // Remote means no more than absent from the local list, compared with case. 'Classic'
    // therefore counts as remote although no table lists it, and DownloadBundle has to check
    // DlcConfig as well.
    EXPECT_TRUE(provider->IsRemoteBundle("Classic"));
    EXPECT_TRUE(provider->IsRemoteBundle("pkg-easy"));

    auto listed = provider->DownloadBundle("pkg-easy");
    EXPECT_EQ(manager->fetched, std::vector<std::string>{"pkg-easy-v3"});
    // The fake has not answered yet, and a pending request does not count as failed.
    EXPECT_FALSE(listed->HasFailed());

    // Neither shipped nor listed: refused at once, nothing asked of the module.
    for (const char* name : {"pkg-unknown", "../../etc", "x?y"}) {
        // A refusal still returns a request, already failed, so callers need no null check for it.
        auto refused = provider->DownloadBundle(name);
        EXPECT_TRUE(refused->HasFailed()) << name;
        EXPECT_EQ(refused->Bundle(), nullptr);
    }
    EXPECT_EQ(manager->fetched.size(), 1u);
    EXPECT_EQ(log.Count("is neither shipped nor listed in DlcConfig"), 3);
}

TEST_F(DlcProviderTest, ARequestCompletesOnceAndTellsTheObserver) {
    auto service = std::make_shared<CountingRequestService>();
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Initialization::IDlcRequestService>(service);
    auto request = std::dynamic_pointer_cast<DlcRequest>(provider->DownloadBundle("pkg-easy"));
    ASSERT_TRUE(request);
    int completed = 0;
    request->Completed().Subscribe([&] { ++completed; });
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->HasFailed());
    EXPECT_EQ(request->Progress(), 0.0f);

    std::shared_ptr<Engine::AssetBundle> awaited;
    bool resumed = false;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine frame, while captures would live in the lambda object, a temporary that is
    // gone before the answer resumes the body.
    auto task = [](std::shared_ptr<DlcRequest> r, std::shared_ptr<Engine::AssetBundle>* out,
                   bool* flag) -> KVKit::Task<void> {
        *out = co_await r->GetAwaiter();
        *flag = true;
    }(request, &awaited, &resumed);
    EXPECT_FALSE(resumed);

    auto bundle = ContentTest::BundleFolder::Make(scratch, "pkg-easy-v3", {{"x.txt", "x"}});
    // Answer runs the stored callback directly, so the awaiting coroutine and the Completed
    // subscriber have both run when it returns, and no frame is needed.
    manager->Answer(bundle);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(awaited, bundle);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(request->HasFailed());
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(service->fetched, 1);

    // Awaiting a completed request goes on at once with its bundle.
    std::shared_ptr<Engine::AssetBundle> again;
    bool resumedAgain = false;
    // The returned task is dropped at once. That works because the request is complete, so the
    // body runs to its end within the call.
    [](std::shared_ptr<DlcRequest> r, std::shared_ptr<Engine::AssetBundle>* out, bool* flag) -> KVKit::Task<void> {
        *out = co_await r->GetAwaiter();
        *flag = true;
    }(request, &again, &resumedAgain);
    EXPECT_TRUE(resumedAgain);
    EXPECT_EQ(again, bundle);

    // A fetch without a bundle fails the request.
    auto failing = provider->DownloadBundle("pkg-easy");
    manager->Answer(nullptr);
    EXPECT_TRUE(failing->HasFailed());
    // The observer is told of the fetch that brought no bundle too, so the count goes from 1 to 2.
    EXPECT_EQ(service->fetched, 2);
}

TEST_F(DlcProviderTest, TheBundleLoaderDownloadsThroughIt) {
    ContentTest::BundleFolder folder;
    folder.Add("classic", {{"here.txt", "here"}});
    folder.WriteManifest();
    auto bundles = std::make_shared<BundleResourcesProvider>(folder.Folder());
    BundleResources::SetProvider(bundles);
    BundleResources::SetRemoteProvider(provider);

    auto shipped = BundleResources::LoadAssetAsync<Engine::TextAsset>("classic", "here");
    auto remote = BundleResources::LoadAssetAsync<Engine::TextAsset>("pkg-easy", "far");
    // This load starts while the first download of pkg-easy is still pending and joins it, so the
    // manager sees one fetch for two loads.
    auto joined = BundleResources::LoadAssetAsync<Engine::TextAsset>("pkg-easy", "far");
    EXPECT_EQ(manager->fetched, std::vector<std::string>{"pkg-easy-v3"});
    manager->Answer(ContentTest::BundleFolder::Make(scratch, "pkg-easy-v3", {{"far.txt", "far"}}));
    EXPECT_TRUE(remote->IsDone() && joined->IsDone());
    ASSERT_TRUE(remote->Asset());
    EXPECT_EQ(remote->Asset()->text(), "far");
    EXPECT_TRUE(shipped->IsDone());
    ASSERT_TRUE(shipped->Asset());
    // Each of the two loads holds its own reference. They are counted under the plain name,
    // although the bundle was fetched as pkg-easy-v3.
    EXPECT_EQ(bundles->ReferenceCount("pkg-easy"), 2);
}

TEST(ShippedContentTest, ReadsBothListsFromTheManifestBundle) {
    ContentTest::BundleFolder folder;
    folder.Add("classic", {{"x.txt", "x"}});
    folder.WriteManifest({{"DlcConfig.json", R"({"dlcNames": [{"AssetBundleName": "classic", "Version": 1}]})"},
                          {"LocalAssetBundles.json",
                           R"({"AssetBundleNames": ["classic"], "allAssetBundleNames": ["classic", "Bundles"]})"}});
    BundleResources::SetProvider(std::make_shared<BundleResourcesProvider>(folder.Folder()));
    auto content = ShippedContent::Read();
    EXPECT_EQ(content.dlcConfig->GetAssetBundleWithVersion("classic"), "classic-v1");
    EXPECT_TRUE(content.localAssetBundles->Contains("classic"));
    EXPECT_FALSE(content.localAssetBundles->Contains("CLASSIC"));
    // Reading must release the manifest bundle again, both here and after the failed read below.
    EXPECT_FALSE(BundleResources::IsBundleLoaded("Bundles"));

    // This manifest bundle carries neither list, which is an error rather than an empty table.
    ContentTest::BundleFolder bare;
    bare.WriteManifest();
    BundleResources::SetProvider(std::make_shared<BundleResourcesProvider>(bare.Folder()));
    EXPECT_THROW(ShippedContent::Read(), ContentParseError);
    EXPECT_FALSE(BundleResources::IsBundleLoaded("Bundles"));
}

}  // namespace
