#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/async/MainThread.h"
#include "framework/async/Task.h"

namespace Quintara::Content {

template <class T>
class AssetLoadRequest;

// Lets a task wait for an asset request: `auto request = co_await BundleResources::LoadAssetAsync<T>(…)`.
// It goes on (through MainThread::Post) when the request has ended, also when the bundle could not
// be had: then `Asset()` is null and `isAssetLoaded()` false.
template <class T>
class AssetLoadRequestAwaiter {
public:
    explicit AssetLoadRequestAwaiter(std::shared_ptr<AssetLoadRequest<T>> request)
        : assetLoadRequest_(std::move(request)) {}

    bool IsCompleted() const { return assetLoadRequest_->IsDone(); }
    const std::shared_ptr<AssetLoadRequest<T>>& GetResult() const { return assetLoadRequest_; }

    bool await_ready() const { return IsCompleted(); }
    // While it waits the awaiting coroutine does not hold the request: the request (through its
    // continuation) holds the coroutine, so a request dropped unsettled, when the game closes during
    // a load, frees the coroutine instead of keeping it in a cycle. The request comes back with the
    // continuation.
    void await_suspend(std::coroutine_handle<> handle) {
        auto resumer = std::make_shared<KVKit::TaskDetail::Resumer>(handle);
        auto request = std::exchange(assetLoadRequest_, nullptr);
        std::weak_ptr<AssetLoadRequest<T>> weak = request;
        auto ended = ended_;
        request->OnComplete([resumer, weak, ended](const std::shared_ptr<T>&) {
            *ended = weak.lock();
            KVKit::MainThread::Post([resumer] { resumer->Resume(); });
        });
    }
    std::shared_ptr<AssetLoadRequest<T>> await_resume() const {
        return assetLoadRequest_ ? assetLoadRequest_ : *ended_;
    }

private:
    std::shared_ptr<AssetLoadRequest<T>> assetLoadRequest_;
    // Set by the continuation once the request has ended.
    std::shared_ptr<std::shared_ptr<AssetLoadRequest<T>>> ended_ =
        std::make_shared<std::shared_ptr<AssetLoadRequest<T>>>();
};

// The load of one asset, or of every asset of a type, from one bundle. It ends once: with the
// assets read (isAssetLoaded), or without them when the bundle could not be had. Main thread only.
template <class T>
class AssetLoadRequest {
public:
    using Handler = std::function<void(const std::shared_ptr<T>&)>;

    AssetLoadRequest() = default;
    AssetLoadRequest(const AssetLoadRequest&) = delete;
    AssetLoadRequest& operator=(const AssetLoadRequest&) = delete;

    // The assets in bundle order; absent until they were read (and for good after a failed load).
    std::optional<std::vector<std::shared_ptr<T>>> AllAssets;

    bool isAssetLoaded() const { return AllAssets.has_value(); }
    // The request has ended, with or without assets. A frame routine may co_await the shared
    // request and goes on then, also when the bundle could not be had.
    bool IsDone() const { return done_; }
    bool keepWaiting() const { return !done_; }
    // The first asset, or null.
    std::shared_ptr<T> Asset() const { return AllAssets && !AllAssets->empty() ? AllAssets->front() : nullptr; }

    // Runs the handler once with Asset() when the request ends, or at once when it already has.
    void OnComplete(Handler handler) {
        if (!handler) return;
        if (done_)
            handler(Asset());
        else
            onComplete_.push_back(std::move(handler));
    }

    AssetLoadRequestAwaiter<T> GetAwaiter(const std::shared_ptr<AssetLoadRequest>& self) const {
        return AssetLoadRequestAwaiter<T>(self);
    }

    // Drops the waiting handlers without running them: a coroutine awaiting the request is freed
    // with its handler. For the end of the game, when the load will never end.
    void Abandon() {
        auto dropped = std::move(onComplete_);
        onComplete_.clear();
    }

    // Used by the loader: ends the request with the assets read, or without (nullopt).
    void Complete(std::optional<std::vector<std::shared_ptr<T>>> assets) {
        if (done_) return;
        done_ = true;
        AllAssets = std::move(assets);
        auto handlers = std::move(onComplete_);
        onComplete_.clear();
        for (auto& handler : handlers) handler(Asset());
    }

private:
    bool done_ = false;
    std::vector<Handler> onComplete_;
};

template <class T>
AssetLoadRequestAwaiter<T> operator co_await(std::shared_ptr<AssetLoadRequest<T>> request) {
    return AssetLoadRequestAwaiter<T>(std::move(request));
}

}  // namespace Quintara::Content
