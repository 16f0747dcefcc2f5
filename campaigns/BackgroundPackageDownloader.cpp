/*
 * Keeps one process-wide state, a queue of packages and a report per package, and feeds packages
 * from the queue to a single background chain. Play rebuilds the queue and starts RunChain on the
 * persistent host object; each cycle takes one package from the front, loads it and waits before
 * the next. The chain, DownloadPriorityPackages and DownloadNow pass their loads through
 * LoadAndReport, which turns success or failure into a report. Init has to receive the bundle
 * lists before the other entry points run, since these call it without arguments and the first
 * call wins. The connectivity and offline checks leave queue and reports alone.
 */
#include "campaigns/BackgroundPackageDownloader.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/ContentNames.h"
#include "content/config/PackageConfig.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/LocalAssetBundles.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVSettings.h"
#include "framework/async/AsyncRoutine.h"
#include "framework/async/AsyncRoutineExtension.h"
#include "framework/async/Promise.h"
#include "framework/errors/ExceptionText.h"
#include "framework/net/WebRequests.h"
#include "persistence/files/KVFile.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Campaign {

using KVKit::AsyncRoutine;
using KVKit::AsyncSteps;
using KVKit::AsyncYield;
using PackagePtr = std::shared_ptr<PackageResourcesProvider>;

namespace {

// The host is held through a Ref, whose Get() gives null when there is no host to use; Instance()
// then makes a new one.
Engine::Ref<BackgroundPackageDownloader>& InstanceRef() {
    static Engine::Ref<BackgroundPackageDownloader> instance;
    return instance;
}

}  // namespace

BackgroundPackageDownloader::State& BackgroundPackageDownloader::state() {
    static State current;
    return current;
}

// The chain is cancelled before the state is replaced, because the assignment drops the only
// handle kept here. Clearing the reference makes the next Instance() call build a fresh host.
void BackgroundPackageDownloader::ResetForTesting() {
    if (auto& chain = state().chain) chain->Cancel();
    state() = State{};
    InstanceRef() = nullptr;
}

std::shared_ptr<IClassicCampaignProgression> BackgroundPackageDownloader::Classic() {
    // Looked up at each use, so that the campaigns a restart creates are the ones loaded.
    return ServiceLocator::GameServices::GetService<IClassicCampaignProgression>();
}

// Creates the host on first use and again whenever the reference has gone null, so callers need no
// null check. DontDestroyOnLoad keeps the host, and with it the chain, across scene changes.
BackgroundPackageDownloader* BackgroundPackageDownloader::Instance() {
    if (auto* instance = InstanceRef().Get()) return instance;
    auto* object = Engine::GameObject::Create("BackgroundPackageDownloader");
    Engine::DontDestroyOnLoad(object);
    auto* instance = object->AddComponent<BackgroundPackageDownloader>();
    InstanceRef() = Engine::Ref<BackgroundPackageDownloader>(instance);
    return instance;
}

void BackgroundPackageDownloader::Init(std::shared_ptr<const Content::LocalAssetBundles> localBundles,
                                       std::shared_ptr<const Content::DlcConfig> dlcConfig) {
    auto& s = state();
    // The first call fixes both lists, even when they are null. Play and DownloadPriorityPackages
    // call Init() without arguments, so a call that brings real lists has to come before them.
    if (s.isInit) return;
    Instance();
    s.localBundles = std::move(localBundles);
    s.dlcConfig = std::move(dlcConfig);
    s.isInit = true;
}

// Reports are keyed by the provider pointer, not by its id, and the map keeps each provider alive.
// An existing report is returned unchanged: a package queued again after a failure still shows
// Error until its next load ends.
PackDownloadReport& BackgroundPackageDownloader::ReportOf(const PackagePtr& pack) {
    auto& reports = state().reports;
    auto it = reports.find(pack);
    if (it == reports.end()) it = reports.emplace(pack, PackDownloadReport(pack, DLCStatus::InQueue)).first;
    return it->second;
}

std::vector<PackagePtr> BackgroundPackageDownloader::GetPriorityPackages(const PackagePtr& lastUnlockedPackage,
                                                                         const std::vector<std::string>& packageIds,
                                                                         int nextLimit, int previousLimit) {
    std::vector<PackagePtr> selected;
    auto classic = Classic();
    if (!classic) return selected;
    auto consider = [&](const std::string& id) {
        auto pack = classic->GetPackageResourcesProvider(id);
        // Ids without a provider and packages already loaded are passed over but still use up
        // their place in the limits, so the result can be shorter than the limits allow. The find
        // keeps a repeated id from being selected twice.
        if (pack && !pack->IsPreloaded() && std::find(selected.begin(), selected.end(), pack) == selected.end())
            selected.push_back(pack);
    };
    const int count = static_cast<int>(packageIds.size());
    // Both a null package and one whose id is not in the list give p == count, which selects the
    // fallback below. With ids A, B, C, D, the package B and limits 1 and 1, p is 1 and the result
    // is B, C, A.
    const int p = lastUnlockedPackage
                      ? static_cast<int>(std::find(packageIds.begin(), packageIds.end(), lastUnlockedPackage->Id) -
                                         packageIds.begin())
                      : count;
    if (p < count) {
        // Counting starts at 0 for the package itself, so this loop considers up to nextLimit + 1
        // ids; the next one starts at 1 so as not to meet it again.
        for (int i = 0; i <= nextLimit && p + i < count; ++i) consider(packageIds[p + i]);
        for (int i = 1; i <= previousLimit && p - i >= 0; ++i) consider(packageIds[p - i]);
    } else {
        for (int i = 0; i < nextLimit && i < count; ++i) consider(packageIds[i]);
    }
    return selected;
}

// The order of ExtraPackageIds decides, and ids without a provider are skipped. Null also stands
// for a missing service or configuration, so callers treat both cases as nothing to load.
PackagePtr BackgroundPackageDownloader::GetLastUnlockedClassicVipPackage() {
    auto classic = Classic();
    auto config = classic ? classic->CampaignConfig() : nullptr;
    if (!config) return nullptr;
    for (const auto& id : config->ExtraPackageIds) {
        auto pack = classic->GetPackageResourcesProvider(id);
        if (pack && !pack->IsCompleted()) return pack;
    }
    return nullptr;
}

// Catches whatever the load throws, so awaiting this task does not fail because of a failed load,
// and the chain and the priority loop go on to their next package.
KVKit::Task<void> BackgroundPackageDownloader::LoadAndReport(PackagePtr pack, KVKit::Task<void> load) {
    ReportOf(pack);
    try {
        co_await load;
        // The report is looked up again after the wait instead of keeping a reference across it:
        // ResetForTesting may have replaced the whole map meanwhile. A load that ends without an
        // exception but leaves the package unloaded is reported as NotLoaded, not as an error.
        auto& report = ReportOf(pack);
        report.Status = pack->IsPreloaded() ? DLCStatus::Preloaded : DLCStatus::NotLoaded;
        report.Error.reset();
    } catch (...) {
        auto& report = ReportOf(pack);
        report.Status = DLCStatus::Error;
        report.Error = KVKit::ExceptionText::Message(std::current_exception());
        Engine::Debug::LogError("[BackgroundPackageDownloader] Package " + pack->Id +
                                " failed to load: " + *report.Error);
    }
}

KVKit::Task<void> BackgroundPackageDownloader::DownloadPriorityPackages() {
    Init();
    auto classic = Classic();
    if (!classic) co_return;
    auto config = classic->CampaignConfig();
    if (!config) co_return;
    auto packages = GetPriorityPackages(classic->GetLastUnlockedPackageResourcesProvider(), config->CampaignPackageIds,
                                        DownloadNextFreePackagesAmount, DownloadPreviousFreePackagesAmount);
    // With every extra package completed there is none to get ready.
    if (auto extra = GetLastUnlockedClassicVipPackage()) {
        for (auto& pack : GetPriorityPackages(extra, config->ExtraPackageIds, DownloadNextVipPackagesAmount, 0))
            if (std::find(packages.begin(), packages.end(), pack) == packages.end()) packages.push_back(pack);
    }
    std::vector<KVKit::Task<void>> loads;
    // LoadPack is called for every package before the first await. Merging the two loops would
    // make each load wait for the one before it.
    for (auto& pack : packages) loads.push_back(pack->LoadPack());
    for (size_t i = 0; i < packages.size(); ++i) co_await LoadAndReport(packages[i], loads[i]);
}

// Builds the queue in order of urgency: packages near the player, then the nearby extra ones, then
// the rest of both lists. Append drops what is already queued, so the full lists can be added at
// the end without moving the nearby packages from the front.
void BackgroundPackageDownloader::UpdateDownloadQueue() {
    auto& queue = state().queue;
    queue.clear();
    auto classic = Classic();
    auto config = classic ? classic->CampaignConfig() : nullptr;
    if (!config) return;
    auto append = [&](const PackagePtr& pack) {
        if (!pack || pack->IsPreloaded() || std::find(queue.begin(), queue.end(), pack) != queue.end()) return;
        queue.push_back(pack);
        ReportOf(pack);
    };
    for (auto& pack :
         GetPriorityPackages(classic->GetLastUnlockedPackageResourcesProvider(), config->CampaignPackageIds,
                             DownloadNextFreePackagesAmount, DownloadPreviousFreePackagesAmount))
        append(pack);
    // The extra packages are a VIP player's: queued only when the VIP service says so (every
    // player is VIP in this edition).
    auto vip = ServiceLocator::GameServices::GetService<Economy::Vip::IVipService>();
    const bool vipPlayer = vip && vip->IsVip();
    if (auto extra = vipPlayer ? GetLastUnlockedClassicVipPackage() : nullptr) {
        for (auto& pack : GetPriorityPackages(extra, config->ExtraPackageIds, DownloadNextVipPackagesAmount, 0))
            append(pack);
    }
    for (const auto& id : config->CampaignPackageIds) append(classic->GetPackageResourcesProvider(id));
    if (vipPlayer)
        for (const auto& id : config->ExtraPackageIds) append(classic->GetPackageResourcesProvider(id));
}

// The chain's own body clears the flag, so a chain that vanished with its host would leave it set.
// Checking the host as well lets Play start a new chain in that case.
bool BackgroundPackageDownloader::ChainRunning() { return state().chainActive && InstanceRef(); }

AsyncSteps BackgroundPackageDownloader::RunChain() {
    // The values yielded are named: a yielded temporary must not own what the wait reads.
    const AsyncYield nextFrame = AsyncYield::NextFrame();
    const AsyncYield pause = AsyncYield::WaitForSeconds(IntervalBetweenDownloads);
    // Every step runs on the main thread, where the queue and the reports live.
    co_yield AsyncRoutine::JumpToMain;
    while (true) {
        auto& queue = state().queue;
        // An empty queue still costs one frame before the chain ends. If Play or another call
        // changes the state within that frame, the checks at the end of the cycle see it.
        if (queue.empty()) {
            co_yield nextFrame;
        } else {
            auto pack = queue.front();
            queue.pop_front();
            // The package may have been loaded by another path since it was queued, for example by
            // DownloadPriorityPackages; then only its report is brought up to date.
            if (pack->IsPreloaded()) {
                ReportOf(pack).Status = DLCStatus::Preloaded;
            } else {
                // The task is shared with the wait's condition, which is polled across frames and
                // must find it alive. LoadAndReport handles the load's failure, so the wait only
                // has to ask for completion.
                const auto load = std::make_shared<KVKit::Task<void>>(LoadAndReport(pack, pack->LoadPack()));
                AsyncYield untilLoaded = AsyncYield::WaitUntil([load] { return load->IsCompleted(); });
                co_yield untilLoaded;
            }
        }
        // The end of a cycle: the next one starts after the pause while downloading and queued.
        auto& s = state();
        // With the last package taken, downloading ends here without a final pause. For two queued
        // packages the sequence is load, pause, load, end.
        if (s.isDownloading && s.queue.empty()) s.isDownloading = false;
        if (!s.isDownloading) {
            s.chainActive = false;
            co_return;
        }
        co_yield pause;
    }
}

void BackgroundPackageDownloader::Play() {
    Init();
    auto& s = state();
    if (s.isDownloading) return;
    // The queue is rebuilt before the flag is set and before the chain starts, so the first cycle
    // already sees the player's present surroundings.
    UpdateDownloadQueue();
    s.isDownloading = true;
    // A chain stopped while finishing its cycle goes on by itself: never a second one.
    if (ChainRunning()) return;
    s.chainActive = true;
    KVKit::AsyncRoutineExtension::StartRoutineAsync(*Instance(), RunChain(), &s.chain);
}

// Only lowers a flag that RunChain reads after its load, so a load under way is not cut off. A
// Play before that point raises it again and the same chain continues with the rebuilt queue.
void BackgroundPackageDownloader::Stop() { state().isDownloading = false; }

KVKit::Task<void> BackgroundPackageDownloader::DownloadNow(PackagePtr packageResourceProvider) {
    if (!packageResourceProvider) co_return;
    auto& queue = state().queue;
    // Taken out of the queue first, so that the background chain does not pick up the same package
    // while it loads here.
    queue.erase(std::remove(queue.begin(), queue.end(), packageResourceProvider), queue.end());
    ReportOf(packageResourceProvider);
    KVKit::Task<void> load = KVKit::Task<void>::FromResult();
    try {
        // LoadPack may throw before it returns a task. Turning that into a failed task sends both
        // kinds of failure through LoadAndReport and into the report.
        load = packageResourceProvider->LoadPack();
    } catch (...) {
        load = KVKit::Task<void>::FromException(std::current_exception());
    }
    co_await LoadAndReport(packageResourceProvider, load);
}

KVKit::Task<bool> BackgroundPackageDownloader::CheckInternetConnection() {
    std::string host = state().pingHost;
    // The address set by SetPingHost comes before the setting. Which kind of address is used is
    // decided before the fallback fills host, because it determines what counts as an answer.
    if (host.empty()) host = KVKit::KVSettings::Get(PingHostSetting).value_or("");
    // Without a test address the backend the packages come from is asked: reachable is online.
    const bool anyAnswer = host.empty();
    if (anyAnswer) {
        try {
            host = KVKit::WebRequests::GetKVServerUrl(KVKit::BuildConfig::Get().IsServerDevEnvironment());
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("[BackgroundPackageDownloader] No build configuration: ") +
                                      error.what());
        }
    }
    if (host.empty()) {
        Engine::Debug::LogWarning(std::string("[BackgroundPackageDownloader] No connectivity test address: set ") +
                                  PingHostSetting + " or the game-services backend's address");
        co_return false;
    }
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> draw(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The parameter joins an existing query with "&" and starts a new one with "?": an address
    // without a query gets "?rnd=-42", one ending in "?a=1" gets "&rnd=-42". The changing value
    // keeps a cache from answering in place of the network.
    const std::string url =
        host + (host.find('?') == std::string::npos ? "?" : "&") + "rnd=" + std::to_string(draw(random));
    KVKit::Promise<bool> answer;
    try {
        KVKit::WebRequests::GetRequest(
            url, {},
            [answer, anyAnswer](Engine::HttpRequest& request) mutable {
                const long status = request.Result().statusCode;
                // A 404 counts as online from the backend but not from a test address; a 204
                // counts from both. A transport error or a status below 100 means no answer came.
                const bool answered = !request.Result().HasTransportError() && status >= 100;
                answer.Resolve(answered && (anyAnswer || (status >= 200 && status < 300)));
            },
            PingTimeout);
    } catch (const std::exception&) {
        co_return false;
    }
    try {
        co_return co_await answer;
    } catch (const std::exception&) {
        co_return false;
    }
}

namespace {

// Whether the download cache holds the metadata file of the bundle: the download names it after
// the versioned name it fetched ("pkg-x-v1") for a bundle the downloadable list holds.
bool InDownloadCache(const std::string& bundle, const Content::DlcConfig* dlcConfig) {
    try {
        // For version 1 of "pkg-x" this looks for "pkg-x-v1.json" first and then for "pkg-x.json".
        // The error_code overload of exists gives false on a file system error, so the catch is
        // left for failures in building the name or path.
        std::error_code error;
        if (dlcConfig && dlcConfig->Contains(bundle) &&
            std::filesystem::exists(
                Persistence::KVFile::GetPersistentFilePath(dlcConfig->GetAssetBundleWithVersion(bundle) + ".json"),
                error))
            return true;
        return std::filesystem::exists(Persistence::KVFile::GetPersistentFilePath(bundle + ".json"), error);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[BackgroundPackageDownloader] No download cache to look in: ") +
                                  e.what());
        return false;
    }
}

}  // namespace

// Asks the cheapest sources first and loads the package only when none of them can decide.
KVKit::Task<bool> BackgroundPackageDownloader::IsPackageDownloaded(const ICampaignProgression& campaign,
                                                                   const Content::PackageConfig& config) {
    auto pack = campaign.GetPackageResourcesProvider(config.Id);
    if (!pack) co_return false;
    if (pack->IsPreloaded()) co_return true;
    const auto& bundles = config.DependentAssetBundles;
    // The first bundle stands for the whole package. Its name becomes part of a file path, so a
    // name that IsSafeBundleName rejects is not looked up and the load decides instead.
    if (!bundles.empty() && Content::IsSafeBundleName(bundles.front())) {
        if (InDownloadCache(bundles.front(), state().dlcConfig.get())) co_return true;
        // With a shipped list its answer is final, also when it is false; no load is tried.
        if (const auto& local = state().localBundles) co_return local->Contains(bundles.front());
    }
    co_await pack->LoadPack();
    co_return pack->IsPreloaded();
}

}  // namespace Quintara::Campaign
