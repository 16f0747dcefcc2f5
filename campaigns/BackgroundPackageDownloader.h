#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/PackDownloadReport.h"
#include "engine/core/Behaviour.h"
#include "framework/async/Task.h"

namespace KVKit {
class AsyncRoutine;
class AsyncSteps;
}  // namespace KVKit

namespace Quintara::Content {
class DlcConfig;
class LocalAssetBundles;
class PackageConfig;
}  // namespace Quintara::Content

namespace Quintara::Campaign {

class ICampaignProgression;
class IClassicCampaignProgression;

// Loads the classic campaign's packages before the player needs them: at start-up the packages
// around the player's position, and while the map is open every package not loaded yet, one per
// cycle with a pause between cycles, the nearby packages first. Also loads one package at once, tests
// the connection and tells whether a package opens without the network. One downloader per app: the
// state is static and hosted by a persistent object "BackgroundPackageDownloader". Everything, the
// queue and the reports included, is main-thread data.
class BackgroundPackageDownloader : public Engine::Behaviour {
public:
    static constexpr int DownloadNextFreePackagesAmount = 1;
    static constexpr int DownloadPreviousFreePackagesAmount = 1;
    static constexpr int DownloadNextVipPackagesAmount = 1;
    static constexpr float IntervalBetweenDownloads = 1.0f;
    // Seconds the connectivity test waits for its answer.
    static constexpr int PingTimeout = 10;
    // The run-time setting that holds the connectivity test's address (a highly available page
    // answering 2xx); the test adds "rnd=<random number>" to its query. Unset, the test asks the
    // game-services backend, where the packages come from (see CheckInternetConnection).
    static constexpr const char* PingHostSetting = "QUINTARA_CONNECTIVITY_PROBE_URL";

    // Once per app: makes the persistent host object and keeps the list of bundles shipped with
    // the app and the downloadable ones with their versions (null: unknown). Later calls return at
    // once.
    static void Init(std::shared_ptr<const Content::LocalAssetBundles> localBundles = nullptr,
                     std::shared_ptr<const Content::DlcConfig> dlcConfig = nullptr);
    // Loads, all at once, the classic path's last unlocked package, the next and the previous one,
    // and the first unfinished extra package and the one after it.
    static KVKit::Task<void> DownloadPriorityPackages();
    // Rebuilds the queue from where the player is and starts the background chain, unless it runs.
    static void Play();
    // Lets the cycle in progress finish its package and starts no further one; the queue stays.
    static void Stop();
    // Loads one package now (taking it out of the queue). Never fails: the outcome is its report.
    static KVKit::Task<void> DownloadNow(std::shared_ptr<PackageResourcesProvider> packageResourceProvider);
    // A GET of the test address within PingTimeout seconds: true for a 2xx answer, false otherwise.
    // Without a test address the game-services backend's address is asked, and any HTTP answer
    // from it counts (its root is no page that promises 2xx; what matters is that it answers). No
    // address at all: false.
    static KVKit::Task<bool> CheckInternetConnection();
    // Whether the package opens without the network: loaded, in the download cache (the metadata
    // file of its first bundle, named as the download wrote it: "<bundle>-v<version>.json" for a
    // listed downloadable bundle), or shipped with the app; without a shipped list, it is loaded to
    // find out.
    static KVKit::Task<bool> IsPackageDownloaded(const ICampaignProgression& campaign,
                                                 const Content::PackageConfig& config);

    static bool IsDownloading() { return state().isDownloading; }
    static int DownloadQueueCount() { return static_cast<int>(state().queue.size()); }
    static const std::deque<std::shared_ptr<PackageResourcesProvider>>& PackageDownloadQueue() { return state().queue; }
    static const std::map<std::shared_ptr<PackageResourcesProvider>, PackDownloadReport>& DLCDownloadReports() {
        return state().reports;
    }

    // The classic campaign's packages around a position of `packageIds`: the package itself and up
    // to nextLimit after it, then up to previousLimit before it; without a package the first
    // nextLimit. Only packages with a model that are not loaded yet.
    static std::vector<std::shared_ptr<PackageResourcesProvider>> GetPriorityPackages(
        const std::shared_ptr<PackageResourcesProvider>& lastUnlockedPackage,
        const std::vector<std::string>& packageIds, int nextLimit, int previousLimit);
    // The first extra package of the classic campaign that is not completed, or null.
    static std::shared_ptr<PackageResourcesProvider> GetLastUnlockedClassicVipPackage();

    // Replaces the test address of the setting (empty: the setting again).
    static void SetPingHost(std::string address) { state().pingHost = std::move(address); }
    // Forgets everything, as at the start of the app (tests).
    static void ResetForTesting();

private:
    struct State {
        bool isDownloading = false;
        bool isInit = false;
        std::map<std::shared_ptr<PackageResourcesProvider>, PackDownloadReport> reports;
        std::shared_ptr<const Content::LocalAssetBundles> localBundles;
        std::shared_ptr<const Content::DlcConfig> dlcConfig;
        std::deque<std::shared_ptr<PackageResourcesProvider>> queue;
        std::string pingHost;
        std::shared_ptr<KVKit::AsyncRoutine> chain;
        // From the start of the background chain until its body ends.
        bool chainActive = false;
    };
    static State& state();

    static std::shared_ptr<IClassicCampaignProgression> Classic();
    static BackgroundPackageDownloader* Instance();
    static bool ChainRunning();
    static KVKit::AsyncSteps RunChain();
    static void UpdateDownloadQueue();
    static PackDownloadReport& ReportOf(const std::shared_ptr<PackageResourcesProvider>& pack);
    // Waits for a package's load and writes the outcome into its report.
    static KVKit::Task<void> LoadAndReport(std::shared_ptr<PackageResourcesProvider> pack, KVKit::Task<void> load);
};

}  // namespace Quintara::Campaign
