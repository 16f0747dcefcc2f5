#pragma once
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/async/Task.h"

namespace Quintara::Content {

class CampaignConfig;
class PackageConfig;
class CampaignResourcesProviderAwaiter;

// One campaign bundle's configurations as the game reads them: the campaign configuration and its
// package configurations (each with its remote override applied), from the campaign bundle or its
// shipped fallback. Main thread only.
class ICampaignResourcesProvider {
public:
    virtual ~ICampaignResourcesProvider() = default;

    // The campaign configuration in use; null until a download run produced one.
    virtual std::shared_ptr<CampaignConfig> Config() const = 0;
    // Whether Config came from the fallback bundle.
    virtual bool IsFallback() const = 0;
    // Whether the last download run obtained everything it asked for.
    virtual bool AllDownloadsWereSuccessful() const = 0;
    // The outcome of each download of the last run, by bundle name.
    virtual const std::map<std::string, bool>& PackageDownloadStatus() const = 0;
    // One package configuration, from the cache or the bundle; null when the bundle has none.
    virtual KVKit::Task<std::shared_ptr<PackageConfig>> LoadPackageConfig(const std::string& packageId) = 0;
    // Loads every package configuration of the bundle into the cache.
    virtual KVKit::Task<void> CacheAllPackageConfigs() = 0;
    // Starts the download run and returns at once; the awaiter tells when it ended.
    virtual void DownloadDependencies() = 0;
    virtual float GetProgress() const = 0;
    // No run in progress and a configuration present.
    virtual bool IsReady() const = 0;
    virtual CampaignResourcesProviderAwaiter GetAwaiter() = 0;
    // Drops the configuration and unloads the bundles the provider read.
    virtual void Dispose() = 0;
};

// Lets a task wait for a provider: `co_await provider.GetAwaiter()` goes on at once when it is
// ready, otherwise (through MainThread::Post) when its current download run ends, also when that
// run found no configuration (then Config() is null and the caller reports it). The provider must
// outlive the wait.
class CampaignResourcesProviderAwaiter {
public:
    // Runs the continuation once, when the provider's current download run has ended.
    using WhenRunEnds = std::function<void(std::function<void()>)>;

    // Complete when the provider IsReady().
    CampaignResourcesProviderAwaiter(ICampaignResourcesProvider& provider, WhenRunEnds whenRunEnds)
        : CampaignResourcesProviderAwaiter(provider, {}, std::move(whenRunEnds)) {}
    // Complete when `isCompleted` holds (a provider whose last run ended without a configuration
    // is not ready, yet has nothing more to wait for).
    CampaignResourcesProviderAwaiter(ICampaignResourcesProvider& provider, std::function<bool()> isCompleted,
                                     WhenRunEnds whenRunEnds)
        : campaignResources_(&provider), isCompleted_(std::move(isCompleted)), whenRunEnds_(std::move(whenRunEnds)) {}

    bool IsCompleted() const { return isCompleted_ ? isCompleted_() : campaignResources_->IsReady(); }
    ICampaignResourcesProvider& GetResult() const { return *campaignResources_; }
    // At once when complete, otherwise when the run ends.
    void OnCompleted(std::function<void()> continuation) {
        if (IsCompleted())
            continuation();
        else
            whenRunEnds_(std::move(continuation));
    }

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) {
        auto resumer = std::make_shared<KVKit::TaskDetail::Resumer>(handle);
        whenRunEnds_([resumer] { KVKit::MainThread::Post([resumer] { resumer->Resume(); }); });
    }
    ICampaignResourcesProvider& await_resume() const { return *campaignResources_; }

private:
    ICampaignResourcesProvider* campaignResources_;
    std::function<bool()> isCompleted_;
    WhenRunEnds whenRunEnds_;
};

}  // namespace Quintara::Content
