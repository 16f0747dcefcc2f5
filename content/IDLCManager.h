#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class AssetBundle;
}

namespace Quintara::Content {

class DLCRequest;

// The downloadable-content module as the game sees it (reached through KVApp::DLC).
class IDLCManager {
public:
    // Receives the fetched bundle, or null when it could not be had.
    using FetchCallback = std::function<void(std::shared_ptr<Engine::AssetBundle>)>;

    virtual ~IDLCManager() = default;

    // Fetches the bundle dlcName in the given variant; the callback (may be empty) receives it.
    virtual std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, const std::string& variant,
                                              FetchCallback callback) = 0;
    // The same with the empty variant.
    virtual std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, FetchCallback callback) = 0;
    // Evicts the cached version of the bundle and its metadata; the callback (may be empty) runs when done.
    virtual void DeleteFromCache(const std::string& dlcName, const std::string& variant,
                                 std::function<void()> callback) = 0;
    // The same with the empty variant.
    virtual void DeleteFromCache(const std::string& dlcName, std::function<void()> callback) = 0;
};

}  // namespace Quintara::Content
