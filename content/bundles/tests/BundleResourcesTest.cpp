/*
 * Runs the bundle system against a small real bundle folder and checks who holds which bundle, and
 * for how long. The fixture installs a fresh provider behind the static BundleResources calls;
 * tests load through those calls and read the cache's counts from the provider. File loads need
 * frames to finish, so tests step the runtime until their requests end, while remote downloads end
 * when a test says so. The later tests cover scenes, through BundleResources and through
 * BundleSceneSource, whose bundles must be given back when the scenes go.
 */
#include <gtest/gtest.h>

#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/bundles/BundleSceneSource.h"
#include "content/config/ConfigAssetTraits.h"
#include "content/testsupport/ContentTestSupport.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/async/Task.h"
#include "framework/errors/InvalidOperationException.h"

namespace {

using namespace Quintara::Content;
using ContentTest::Entries;

// A task awaiting one text asset load; `seen` receives the ended request.
KVKit::Task<void> AwaitText(std::string bundle, std::string asset,
                            std::shared_ptr<AssetLoadRequest<Engine::TextAsset>>* seen) {
    *seen = co_await BundleResources::LoadAssetAsync<Engine::TextAsset>(bundle, asset);
}

// A bundle folder with a campaign bundle "campaign" (configurations, texts, an icon), bundles
// "a" and "c" that both depend on "b", and the manifest; the provider reads it as the app's.
class BundleResourcesTest : public ::testing::Test {
protected:
    // The order matters: the bundles are added before the manifest is written, and the folder
    // becomes the app's content before the provider is made, because the provider's default
    // constructor takes the app's bundle folder.
    void SetUp() override {
        folder.Add("campaign",
                   {{"CampaignConfig/classic.json", ContentTest::CampaignJson("classic", {"First_Steps"})},
                    {"PackageConfig/First_Steps.json", ContentTest::PackageJson("First_Steps", "pkg-a", "First_Steps")},
                    {"PackageConfig/Easy.json", ContentTest::PackageJson("Easy")},
                    {"PackageConfig/Broken.json", R"({"Id": "Broken", "Color": "red"})"},
                    {"Localization-classic.json", R"({"en": {"k": "v"}})"},
                    {"icons/First_Steps.png", ContentTest::TinyPng()}});
        folder.Add("b", {{"b.txt", "b"}});
        folder.Add("a", {{"a.txt", "a"}}, {"b"});
        folder.Add("c", {{"c.txt", "c"}}, {"b"});
        // In the manifest but without a file, so a load of it passes as built-in and then fails
        // while reading.
        folder.List("listed-but-missing");
        folder.WriteManifest();
        folder.UseAsAppContent();
        provider = std::make_shared<BundleResourcesProvider>();
        BundleResources::SetProvider(provider);
    }

    // Runs frames until the condition holds (file loads answer from a worker thread).
    void Until(const std::function<bool()>& done) {
        // A failed ASSERT_TRUE returns from this helper only, so after a timeout the calling test
        // still runs on with the failure recorded.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, done)) << "timed out";
    }
    // Loads one bundle to its end and returns it, or null when the load failed. The reference
    // taken by the load is left to the test to give back.
    std::shared_ptr<Engine::AssetBundle> Load(const std::string& name) {
        auto request = BundleResources::LoadBundleAsync(name);
        Until([&] { return request->IsLoaded(); });
        return request->Bundle();
    }

    // Members are destroyed in reverse order, so the runtime outlives the log capture, the folder
    // and the fixture's pointer to the provider.
    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;
    ContentTest::BundleFolder folder;
    std::shared_ptr<BundleResourcesProvider> provider;
};

// Both "a" and "c" need "b", so its count goes 1, 2, then back to 1 and 0 as the two are unloaded.
// No test code loads "b" itself; its references come from its dependents alone.
TEST_F(BundleResourcesTest, ABundleHoldsItsDependenciesUntilItUnloads) {
    ASSERT_TRUE(Load("a"));
    EXPECT_EQ(provider->ReferenceCount("a"), 1);
    EXPECT_EQ(provider->ReferenceCount("b"), 1);
    ASSERT_TRUE(Load("c"));
    EXPECT_EQ(provider->ReferenceCount("b"), 2);

    BundleResources::UnloadBundle("a");
    EXPECT_FALSE(BundleResources::IsBundleLoaded("a"));
    EXPECT_TRUE(BundleResources::IsBundleLoaded("b"));  // c still needs it
    BundleResources::UnloadBundle("c");
    EXPECT_FALSE(BundleResources::IsBundleLoaded("c"));
    EXPECT_FALSE(BundleResources::IsBundleLoaded("b"));
    // A dependency given back more often than it was taken would leave this warning in the log.
    EXPECT_EQ(log.Count("already unloaded"), 0);
}

// Follows the count through every way of getting a bundle: a started load, a joined one, a cache
// hit and a synchronous load. Each owner must give back its own reference, and the bundle goes
// with the last.
TEST_F(BundleResourcesTest, EveryDeliveredLoadHoldsAReferenceJoinedAndCachedToo) {
    // Two loads before the file is read share it; a third is a cache hit; a synchronous one too.
    auto first = BundleResources::LoadBundleAsync("a");
    auto joined = BundleResources::LoadBundleAsync("a");
    Until([&] { return first->IsLoaded() && joined->IsLoaded(); });
    ASSERT_TRUE(first->Bundle());
    EXPECT_EQ(first->Bundle(), joined->Bundle());
    auto cached = BundleResources::LoadBundleAsync("a");
    // Checked without running a frame: a cache hit ends its request before LoadBundleAsync
    // returns.
    EXPECT_TRUE(cached->IsLoaded());
    EXPECT_EQ(BundleResources::LoadBundle("a"), first->Bundle());
    // Four loads delivered "a", hence 4. "b" stays at 1 because a loaded bundle holds one
    // reference on a dependency, however often it is itself referenced.
    EXPECT_EQ(provider->ReferenceCount("a"), 4);
    EXPECT_EQ(provider->ReferenceCount("b"), 1);

    // Three of the four references go back here, taking the count from 4 to 1, and both bundles
    // must stay loaded throughout.
    for (int owner = 0; owner < 3; ++owner) {
        BundleResources::UnloadBundle("a");
        EXPECT_TRUE(BundleResources::IsBundleLoaded("a")) << owner;
        EXPECT_TRUE(BundleResources::IsBundleLoaded("b")) << owner;
    }
    BundleResources::UnloadBundle("a");
    EXPECT_FALSE(BundleResources::IsBundleLoaded("a"));
    EXPECT_FALSE(BundleResources::IsBundleLoaded("b"));
    // The request still points to the bundle object, but its content has been unloaded; holding
    // the pointer does not replace holding a reference.
    EXPECT_TRUE(first->Bundle()->isUnloaded());

    // One unload too many only warns. The list is compared whole, so this also proves that the
    // four proper unloads gave no warning.
    BundleResources::UnloadBundle("a");
    EXPECT_EQ(log.Texts(Engine::LogType::Warning), std::vector<std::string>{"a is already unloaded!"});

    // A synchronous load while the file is being read keeps its copy; the waiter gets that one.
    auto pending = BundleResources::LoadBundleAsync("c");
    // The synchronous load does not wait for the read in progress. Both callers must end up with
    // the same bundle and one reference each, which makes 2, and the late file result must not
    // cause an error.
    auto now = BundleResources::LoadBundle("c");
    Until([&] { return pending->IsLoaded(); });
    EXPECT_EQ(pending->Bundle(), now);
    EXPECT_EQ(provider->ReferenceCount("c"), 2);
    EXPECT_TRUE(log.Texts(Engine::LogType::Error).empty());
}

// A load that fails must still end for everybody who waits on it, whether by polling, by handler,
// in a task or in a frame routine. Otherwise the waiting code would hang.
TEST_F(BundleResourcesTest, WaitersOnAFailedLoadGetTheFailure) {
    auto first = BundleResources::LoadBundleAsync("listed-but-missing");
    auto second = BundleResources::LoadBundleAsync("listed-but-missing");
    int handled = 0;
    second->OnComplete([&](const std::shared_ptr<Engine::AssetBundle>& bundle) {
        EXPECT_EQ(bundle, nullptr);
        ++handled;
    });
    Until([&] { return first->IsLoaded() && second->IsLoaded(); });
    EXPECT_EQ(first->Bundle(), nullptr);
    // The handler was added before the load ended, so it has to be told about the failure, and
    // just once.
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(BundleResources::IsBundleLoaded("listed-but-missing"));

    // An awaiting task goes on with no asset.
    std::shared_ptr<AssetLoadRequest<Engine::TextAsset>> seen;
    auto task = AwaitText("listed-but-missing", "x", &seen);
    Until([&] { return task.IsCompleted(); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Asset(), nullptr);
    // A bundle failure leaves isAssetLoaded false although the request is done. An asset missing
    // from a loaded bundle gives true with a null asset instead, as the "Nope" load in the next
    // test shows.
    EXPECT_FALSE(seen->isAssetLoaded());
    EXPECT_TRUE(seen->IsDone());

    // So does a frame routine yielding on the requests.
    struct Host : Engine::Behaviour {};
    auto* host = Engine::GameObject::Create("host")->AddComponent<Host>();
    bool routineEnded = false;
    // The flag is passed as a parameter, not captured: captures live in the lambda object, a
    // temporary that is gone when the routine resumes, while the parameter is kept in the
    // coroutine's frame.
    host->StartRoutine([](bool& ended) -> Engine::Routine {
        co_await BundleResources::LoadBundleAsync("listed-but-missing");
        co_await BundleResources::LoadAllAssetsAsync<Engine::TextAsset>("listed-but-missing");
        ended = true;
    }(routineEnded));
    Until([&] { return routineEnded; });
}

// Starts five typed loads on one bundle before any has ended, so they share its file load, then
// repeats two of them synchronously.
TEST_F(BundleResourcesTest, TypedLoadsReadConfigurationsTextsAndSprites) {
    auto campaigns = BundleResources::LoadAllAssetsAsync<CampaignConfig>("campaign");
    auto package = BundleResources::LoadAssetAsync<PackageConfig>("campaign", "First_Steps");
    auto packages = BundleResources::LoadAllAssetsAsync<PackageConfig>("campaign");
    auto texts = BundleResources::LoadAssetAsync<Engine::TextAsset>("campaign", "Localization-classic");
    auto absent = BundleResources::LoadAssetAsync<PackageConfig>("campaign", "Nope");
    Until([&] {
        return campaigns->IsDone() && package->IsDone() && packages->IsDone() && texts->IsDone() && absent->IsDone();
    });

    ASSERT_TRUE(campaigns->Asset());
    EXPECT_EQ(campaigns->Asset()->Id, "classic");
    ASSERT_TRUE(package->Asset());
    EXPECT_EQ(package->Asset()->Id, "First_Steps");
    // The sprite is made from the one-pixel-wide PNG packed in the same bundle.
    ASSERT_TRUE(package->Asset()->Icon.Sprite);
    EXPECT_EQ(package->Asset()->Icon.Sprite->width(), 1);
    // The malformed record is left out and logged; the others come in bundle order.
    ASSERT_TRUE(packages->AllAssets);
    std::vector<std::string> ids;
    for (const auto& p : *packages->AllAssets) ids.push_back(p->Id);
    // The expected order is the order in which the files were added; sorting by name would put
    // "Easy" first.
    EXPECT_EQ(ids, (std::vector<std::string>{"First_Steps", "Easy"}));
    EXPECT_EQ(log.Count("Could not read PackageConfig/Broken.json as PackageConfig"), 1);
    ASSERT_TRUE(texts->Asset());
    EXPECT_NE(texts->Asset()->text().find("\"k\""), std::string::npos);
    // The bundle did load, so the request counts as loaded; the missing name shows as a null
    // asset.
    EXPECT_TRUE(absent->isAssetLoaded());
    EXPECT_EQ(absent->Asset(), nullptr);

    // The same through the synchronous path.
    EXPECT_EQ(BundleResources::LoadAsset<CampaignConfig>("campaign", "classic")->Id, "classic");
    EXPECT_EQ(BundleResources::LoadAllAssets<PackageConfig>("campaign").size(), 2u);
    // Five asynchronous and two synchronous loads make 7. The load of the absent asset counts too,
    // since its bundle was delivered.
    EXPECT_EQ(provider->ReferenceCount("campaign"), 7);
}

// Covers the late subscriber on both request kinds: the handler must run inside OnComplete itself.
TEST_F(BundleResourcesTest, HandlersAddedToFinishedRequestsRunAtOnceAndOnce) {
    auto bundle = BundleResources::LoadBundleAsync("b");
    auto asset = BundleResources::LoadAssetAsync<Engine::TextAsset>("b", "b");
    Until([&] { return bundle->IsLoaded() && asset->IsDone(); });
    int bundleCalls = 0, assetCalls = 0;
    bundle->OnComplete([&](const std::shared_ptr<Engine::AssetBundle>& b) {
        EXPECT_TRUE(b);
        ++bundleCalls;
    });
    asset->OnComplete([&](const std::shared_ptr<Engine::TextAsset>& a) {
        EXPECT_TRUE(a);
        ++assetCalls;
    });
    EXPECT_EQ(bundleCalls, 1);
    EXPECT_EQ(assetCalls, 1);
    // The extra frames would reveal a handler that was also queued and run a second time.
    Engine::Testing::StepFrames(runtime, 3);
    EXPECT_EQ(bundleCalls, 1);
    EXPECT_EQ(assetCalls, 1);
}

TEST_F(BundleResourcesTest, ARemoteBundleIsDownloadedOnceForEveryoneWaiting) {
    Engine::Testing::TempDir scratch;
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    // An entry in this map makes the scripted provider claim the name as a remote bundle.
    remote->remote["pkg-far"] = 1;
    BundleResources::SetRemoteProvider(remote);

    auto first = BundleResources::LoadAssetAsync<Engine::TextAsset>("pkg-far", "far");
    auto second = BundleResources::LoadAllAssetsAsync<Engine::TextAsset>("pkg-far");
    // Two different typed loads have asked by now, yet a single download was started. It stays
    // open until the test ends it by hand.
    ASSERT_EQ(remote->downloads["pkg-far"].size(), 1u);
    remote->Last("pkg-far")->End(ContentTest::BundleFolder::Make(scratch, "pkg-far", {{"far.txt", "far"}}));
    Until([&] { return first->IsDone() && second->IsDone(); });
    ASSERT_TRUE(first->Asset());
    EXPECT_EQ(first->Asset()->text(), "far");
    EXPECT_EQ(second->AllAssets->size(), 1u);
    // Sharing the download does not share the reference: each of the two loads holds its own.
    EXPECT_EQ(provider->ReferenceCount("pkg-far"), 2);

    // A failed attempt leaves nothing behind, tells every waiter, and the next load asks again.
    remote->remote["pkg-gone"] = 1;
    auto a = BundleResources::LoadBundleAsync("pkg-gone");
    auto b = BundleResources::LoadBundleAsync("pkg-gone");
    remote->Last("pkg-gone")->End(nullptr);
    // No frames are run here, as the end of the download reaches both waiters within the End call.
    EXPECT_TRUE(a->IsLoaded() && b->IsLoaded());
    EXPECT_EQ(a->Bundle(), nullptr);
    EXPECT_EQ(b->Bundle(), nullptr);
    // The failed attempt must have been forgotten. If it were still listed as running, this load
    // would join it and the number of downloads would stay at 1.
    BundleResources::LoadBundleAsync("pkg-gone");
    EXPECT_EQ(remote->downloads["pkg-gone"].size(), 2u);
}

// A task that keeps its request (and a marker) while it awaits it, as the content steps do.
KVKit::Task<void> HoldAndAwait(std::string bundle, std::shared_ptr<int> marker) {
    auto request = BundleResources::LoadAllAssetsAsync<Engine::TextAsset>(bundle);
    co_await request;
    ++*marker;
}

// Uses a weak pointer to see whether a suspended task is really freed. The download is never
// ended, so only AbandonPendingRequests can release the waiting task.
TEST_F(BundleResourcesTest, ALoadThatNeverEndsLetsGoOfItsWaitersWhenTheGameEnds) {
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    remote->remote["pkg-slow"] = 1;
    BundleResources::SetRemoteProvider(remote);
    auto marker = std::make_shared<int>(0);
    std::weak_ptr<int> held = marker;
    // Moving the marker leaves the task as its sole owner, so the weak pointer expires exactly
    // when the task's frame lets go of it.
    auto waiting = HoldAndAwait("pkg-slow", std::move(marker));
    // A second request that has ended before the call, to show that abandoning touches pending
    // requests alone.
    auto plain = BundleResources::LoadAssetAsync<Engine::TextAsset>("campaign", "Localization-classic");
    Until([&] { return plain->IsDone(); });
    // The task and its request keep each other alive while the download goes on.
    ASSERT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(held.expired());

    BundleResources::AbandonPendingRequests();
    // The Task object is still in scope here, so the frame must be freed by the abandoning itself
    // and not by the end of the test.
    EXPECT_TRUE(held.expired()) << "the waiting task was not freed";
    EXPECT_TRUE(plain->isAssetLoaded()) << "an ended request is left as it was";
}

// The names try a parent folder, an absolute path, a space and a question mark, among others. Each
// one ends at once with null on the asynchronous path and gives null on the synchronous one.
TEST_F(BundleResourcesTest, UnsafeNamesAreRefusedBeforeAnyFileOrDownload) {
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    BundleResources::SetRemoteProvider(remote);
    for (const char* name : {"../campaign", "/etc/passwd", "a b", "x?y", ""}) {
        auto request = BundleResources::LoadBundleAsync(name);
        EXPECT_TRUE(request->IsLoaded()) << name;
        EXPECT_EQ(request->Bundle(), nullptr) << name;
        EXPECT_EQ(BundleResources::LoadBundle(name), nullptr) << name;
    }
    // Both records stay empty: a refused name does not reach the remote provider even as a
    // question.
    EXPECT_TRUE(remote->asked.empty());
    EXPECT_TRUE(remote->downloads.empty());
}

// "a" still has an outstanding reference when UnloadAll is called and is unloaded regardless,
// along with its dependency "b".
TEST_F(BundleResourcesTest, UnloadAllEmptiesTheCacheAndKeepsTheRemoteProvider) {
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    BundleResources::SetRemoteProvider(remote);
    auto a = Load("a");
    BundleResources::UnloadAll();
    EXPECT_FALSE(BundleResources::IsBundleLoaded("a"));
    EXPECT_FALSE(BundleResources::IsBundleLoaded("b"));
    EXPECT_TRUE(a->isUnloaded());
    EXPECT_TRUE(BundleResources::IsBuiltInBundle("a"));  // the manifest was read again
    remote->remote["pkg-far"] = 1;
    BundleResources::LoadBundleAsync("pkg-far");
    // The provider was set before UnloadAll and not again, so this download proves that it was
    // kept.
    EXPECT_EQ(remote->downloads["pkg-far"].size(), 1u);
}

// Goes through the provider's own scene calls: first a scene whose bundle is not in the manifest,
// then one of the shipped bundle "b", and last an unload that cannot start.
TEST_F(BundleResourcesTest, ScenesOfBundlesThatAreNotShippedLoadFromTheirBuilders) {
    Engine::SceneManager::RegisterScene("scenes-in-code", "Menu",
                                        [](Engine::Scene&) { Engine::GameObject::Create("Menu"); });
    Engine::SceneManager::RegisterScene("b", "Inside", [](Engine::Scene&) { Engine::GameObject::Create("Inside"); });
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    // The remote provider claims this name on purpose. Without that, the empty download list below
    // would not show that scene loads leave it alone.
    remote->remote["scenes-in-code"] = 1;
    BundleResources::SetRemoteProvider(remote);

    auto request = BundleResources::LoadScene("scenes-in-code", "Menu", Engine::LoadSceneMode::Single);
    Until([&] { return request->IsDone(); });
    ASSERT_TRUE(request->asyncOperation());
    EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("Menu"));
    EXPECT_TRUE(remote->downloads.empty());
    int calls = 0;
    // The request has already ended, so the handler runs inside this call.
    request->OnComplete([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    // A shipped bundle's scene holds its bundle until the scene is unloaded.
    auto inside = BundleResources::LoadScene("b", "Inside", Engine::LoadSceneMode::Additive);
    Until([&] { return inside->IsDone(); });
    EXPECT_TRUE(BundleResources::IsBundleLoaded("b"));
    auto unload = BundleResources::UnloadScene("b", "Inside");
    Until([&] { return unload->IsDone(); });
    EXPECT_FALSE(BundleResources::IsBundleLoaded("b"));

    // The message is compared in full because it has to name the scene and give the possible
    // reasons. FAIL covers the case where nothing is thrown.
    try {
        BundleResources::UnloadScene("b", "NeverLoaded");
        FAIL() << "no error";
    } catch (const KVKit::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(),
                     "Failed to unload scene: 'NeverLoaded'. The scene was either not fully loaded or it was the last "
                     "remaining scene");
    }
}

// Follows one reference on "b" through a load, a replacement, a reload and an unload, with
// BundleSceneSource doing the bookkeeping.
TEST_F(BundleResourcesTest, TheSceneSourceHoldsShippedBundlesOnlyWhileTheirScenesAreLoaded) {
    Engine::SceneManager::RegisterScene("scenes-in-code", "Menu",
                                        [](Engine::Scene&) { Engine::GameObject::Create("Menu"); });
    Engine::SceneManager::RegisterScene("b", "Inside", [](Engine::Scene&) { Engine::GameObject::Create("Inside"); });
    auto remote = std::make_shared<ContentTest::ScriptedRemoteProvider>();
    remote->remote["scenes-in-code"] = 1;
    BundleResources::SetRemoteProvider(remote);
    BundleSceneSource source;

    auto inside = source.LoadScene("b", "Inside", Engine::LoadSceneMode::Single);
    ASSERT_TRUE(inside);
    Until([&] { return inside->IsDone(); });
    EXPECT_TRUE(BundleResources::IsBundleLoaded("b"));
    EXPECT_EQ(source.HeldBundleCount(), 1);

    // A single load of a scene registered in code replaces it: the next call gives "b" back.
    auto menu = source.LoadScene("scenes-in-code", "Menu", Engine::LoadSceneMode::Single);
    ASSERT_TRUE(menu);
    Until([&] { return menu->IsDone(); });
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("Inside"));
    // This call first drops the stale entry and then takes a new reference, so both counts below
    // are 1. Without that release they would be 2.
    auto again = source.LoadScene("b", "Inside", Engine::LoadSceneMode::Additive);
    Until([&] { return again->IsDone(); });
    EXPECT_EQ(source.HeldBundleCount(), 1);
    EXPECT_EQ(provider->ReferenceCount("b"), 1);
    EXPECT_TRUE(remote->downloads.empty());

    auto unload = source.UnloadScene("b", "Inside");
    ASSERT_TRUE(unload);
    Until([&] { return unload->IsDone(); });
    // The reference went back when the unload ended, and it was the last one, so the bundle is
    // gone too.
    EXPECT_FALSE(BundleResources::IsBundleLoaded("b"));
    // With the scene gone the engine starts no unload, and the source answers null where
    // BundleResources::UnloadScene throws.
    EXPECT_EQ(source.UnloadScene("b", "Inside"), nullptr);
}

}  // namespace
