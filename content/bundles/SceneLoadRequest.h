#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class AsyncOperation;
}

namespace Quintara::Content {

// The load of one scene out of a bundle. It ends once the scene load has finished, or when it
// could not be started (then asyncOperation() stays null). Main thread only.
class SceneLoadRequest : public std::enable_shared_from_this<SceneLoadRequest> {
public:
    using Handler = std::function<void()>;

    SceneLoadRequest() = default;
    SceneLoadRequest(const SceneLoadRequest&) = delete;
    SceneLoadRequest& operator=(const SceneLoadRequest&) = delete;

    // The engine's scene load; null until it was started, and for good when it could not be.
    const std::shared_ptr<Engine::AsyncOperation>& asyncOperation() const { return asyncOperation_; }
    bool IsDone() const { return done_; }
    bool keepWaiting() const { return !done_; }

    // Runs the handler once when the request ends, or at once when it already has.
    void OnComplete(Handler handler);

    // Used by the loader (on a shared request): the scene load started (null: it could not be),
    // and ends the request when that load finishes.
    void Start(std::shared_ptr<Engine::AsyncOperation> operation);

private:
    void Finish();

    std::shared_ptr<Engine::AsyncOperation> asyncOperation_;
    bool done_ = false;
    std::vector<Handler> onComplete_;
};

}  // namespace Quintara::Content
