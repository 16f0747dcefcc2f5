/*
 * Turns bundle files or bytes into AssetBundle objects and answers look-ups in them. Every load
 * produces a ReadOutcome, on the calling thread or a worker, and passes it to Finish, which logs a
 * failure or builds the bundle. Reads started early wait in the list behind Ahead until
 * LoadFromFile takes them, while asynchronous loads are polled by a job given to RunUntilDone.
 * Asset look-ups, immediate or deferred, all go through Find and All, which return nothing once
 * Unload has run.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/BundleReader.h"
#include "engine/assets/DeferredWork.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace Engine {

namespace {

// Carries a read's result between threads. The contents count only when ok is true; otherwise
// error holds the reason.
struct ReadOutcome {
    BundleContents contents;
    std::string error;
    bool ok = false;
};

// Gives "level_001" for "levels/level_001.json". Without a slash, rfind returns npos and adding 1
// wraps to 0, so the whole path is the file name. A name whose only dot comes first, such as
// ".cfg", is kept whole.
std::string FileStem(std::string_view path) {
    std::string_view file = path.substr(path.rfind('/') + 1);
    std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

ReadOutcome ReadBundleFile(const std::filesystem::path& file, std::uint32_t crc) {
    ReadOutcome out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "the file cannot be opened";
        return out;
    }
    // Read in one piece of the file's size: no growing buffer and no copy of it.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // On failure file_size returns the largest possible value, so the error is checked before the
    // size is used to allocate.
    std::string bytes(ec ? 0 : static_cast<std::size_t>(size), '\0');
    // A file that has become shorter since its size was taken fails here, because read reports an
    // error when it gets fewer bytes than asked for. An empty file passes and is left for
    // BundleReader to judge.
    if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        out.error = "the file cannot be read";
        return out;
    }
    out.ok = BundleReader::Read(bytes, crc, out.contents, out.error);
    return out;
}

// The one place where a read becomes a bundle or a logged failure. The caller's error string is
// cleared on success, so an old message does not linger.
std::shared_ptr<AssetBundle> Finish(const std::string& where, std::string name, ReadOutcome outcome,
                                    std::string* error) {
    if (!outcome.ok) {
        // Logged before the next line moves the text away.
        Debug::LogError("[AssetBundle] Failed to load bundle '" + where + "': " + outcome.error);
        if (error) *error = std::move(outcome.error);
        return nullptr;
    }
    if (error) error->clear();
    return std::make_shared<AssetBundle>(std::move(name), std::move(outcome.contents));
}

// The reads ahead not taken yet (main thread only); reading touches nothing of the main thread's
// and logs nothing, a failure is logged where the read is taken.
struct PendingRead {
    std::filesystem::path file;
    std::uint32_t crc = 0;
    std::future<ReadOutcome> read;
};

std::vector<PendingRead>& Ahead() {
    // A read that is not taken keeps its contents here until the program ends. Destroying a future
    // made by std::async waits for its thread, so exit also waits for a read still running.
    static std::vector<PendingRead> reads;
    return reads;
}

}  // namespace

void AssetBundle::ReadAhead(const std::filesystem::path& file, std::uint32_t crc) {
    // Paths are compared as written, so two spellings of one file count as two reads, as do two
    // different CRCs for one file.
    auto& reads = Ahead();
    for (const auto& ahead : reads)
        if (ahead.file == file && ahead.crc == crc) return;  // one read under way is enough
    try {
        // The worker gets its own copies of the path and CRC, since the caller's may be gone
        // before it runs.
        reads.push_back({file, crc, std::async(std::launch::async, [file, crc] { return ReadBundleFile(file, crc); })});
    } catch (const std::system_error&) {
        // No thread: the load reads it itself.
    }
}

AssetBundle::AssetBundle(std::string name, BundleContents contents)
    : name_(std::move(name)),
      assets_(std::move(contents.assets)),
      scenePaths_(std::move(contents.scenePaths)),
      alive_(std::make_shared<bool>(true)) {}

// Jobs queued by Later hold only a weak reference to this flag, so they can tell that the bundle
// is gone before touching it.
AssetBundle::~AssetBundle() { *alive_ = false; }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::uint32_t crc,
                                                       std::string* error) {
    auto& reads = Ahead();
    const auto ahead =
        std::find_if(reads.begin(), reads.end(), [&](const auto& r) { return r.file == file && r.crc == crc; });
    ReadOutcome outcome;
    if (ahead == reads.end()) {
        outcome = ReadBundleFile(file, crc);
    } else {
        // Blocks until the worker is done. A future gives its result only once, so the entry must
        // go; after a failed read the next load therefore reads the file afresh.
        outcome = ahead->read.get();
        reads.erase(ahead);  // taken once
    }
    return Finish(file.string(), file.filename().string(), std::move(outcome), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string name, std::uint32_t crc,
                                                         std::string* error) {
    ReadOutcome outcome;
    outcome.ok = BundleReader::Read(bytes, crc, outcome.contents, outcome.error);
    // Copied first because name is moved from in the same call, and the order in which arguments
    // are evaluated is not fixed.
    std::string where = name;
    return Finish(where, std::move(name), std::move(outcome), error);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file,
                                                                         std::uint32_t crc) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The frame loop is woken when the read is done, so the next frame takes the bundle at once.
    std::shared_ptr<FrameWaker> waker = Runtime::Current() ? Runtime::Current()->Waker() : nullptr;
    // A future cannot be copied, so it is held through a shared pointer that the polling job can
    // capture. This always starts its own read and does not look among those begun by ReadAhead.
    auto future = std::make_shared<std::future<ReadOutcome>>(std::async(std::launch::async, [file, crc, waker] {
        ReadOutcome outcome = ReadBundleFile(file, crc);
        if (waker) waker->Wake();
        return outcome;
    }));
    Detail::RunUntilDone([request, future, file](bool mustFinish) {
        // Waiting zero seconds only asks whether the result is there, so the frame is not held up.
        // With mustFinish the check is skipped and get below blocks until the read ends.
        if (!mustFinish && future->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        std::string error;
        auto bundle = Finish(file.string(), file.filename().string(), future->get(), &error);
        request->Complete(std::move(bundle), std::move(error));
        return true;
    });
    return request;
}

bool AssetBundle::Contains(std::string_view assetName) const { return Find(assetName, nullptr) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (unloaded_) return names;
    for (const auto& asset : assets_) names.push_back(asset->path());
    return names;
}

// A scene "scenes/menu.unity" is found by that full path or by "menu", but not by "menu.unity".
bool AssetBundle::HasScene(std::string_view sceneName) const {
    if (unloaded_) return false;
    for (const auto& path : scenePaths_)
        if (path == sceneName || FileStem(path) == sceneName) return true;
    return false;
}

std::shared_ptr<Asset> AssetBundle::Find(std::string_view assetName, Filter filter) const {
    if (unloaded_ || assetName.empty()) return nullptr;
    auto accepts = [&](const Asset& a) { return !filter || filter(a); };
    // Full paths are tried over all entries before short names. With "a/x.json" listed before
    // "x.json", asking for "x.json" gives the second entry, although the first also has that file
    // name. An entry the filter rejects is passed over, so a later one of the same name can still
    // match.
    for (const auto& asset : assets_)
        if (asset->path() == assetName && accepts(*asset)) return asset;
    for (const auto& asset : assets_) {
        std::string_view file = std::string_view(asset->path()).substr(asset->path().rfind('/') + 1);
        if ((file == assetName || asset->name() == assetName) && accepts(*asset)) return asset;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::All(Filter filter) const {
    std::vector<std::shared_ptr<Asset>> out;
    if (unloaded_) return out;
    for (const auto& asset : assets_)
        if (!filter || filter(*asset)) out.push_back(asset);
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::Later(std::string assetName, Filter filter, bool all) const {
    auto request = std::make_shared<AssetBundleRequest>();
    std::weak_ptr<bool> alive = alive_;
    // The look-up happens when the job runs, not when the request is made, so a bundle unloaded in
    // between gives an empty result. The captured this may dangle by then and is used only after
    // the alive check.
    Detail::RunUntilDone([this, request, alive, assetName = std::move(assetName), filter, all](bool) {
        std::vector<std::shared_ptr<Asset>> found;
        auto isAlive = alive.lock();
        if (isAlive && *isAlive) {
            if (all) {
                found = All(filter);
            } else if (auto asset = Find(assetName, filter)) {
                found.push_back(std::move(asset));
            }
        }
        // Completed even when the bundle is gone, with an empty list, so whoever waits on the
        // request is not left hanging.
        request->Complete(std::move(found));
        return true;
    });
    return request;
}

std::shared_ptr<AsyncOperation> AssetBundle::LoadSceneAsync(std::string_view sceneName, LoadSceneMode mode) {
    if (unloaded_) {
        Debug::LogError("[AssetBundle] Cannot load scene '" + std::string(sceneName) + "': bundle '" + name_ +
                        "' is unloaded");
        return nullptr;
    }
    if (!HasScene(sceneName)) {
        Debug::LogError("[AssetBundle] Bundle '" + name_ + "' holds no scene '" + std::string(sceneName) + "'");
        return nullptr;
    }
    std::string scene(sceneName);
    // Scenes are requested from the scene manager by short name, so a full entry path is cut down
    // to its stem; a short name passes through unchanged.
    for (const auto& path : scenePaths_)
        if (path == sceneName) scene = FileStem(path);
    return SceneManager::LoadSceneAsync(name_, scene, mode);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Only the first call counts: after Unload(false), a later Unload(true) does not reach the
    // assets, as the bundle no longer holds them.
    if (unloaded_) return;
    unloaded_ = true;
    if (unloadAllLoadedObjects)
        for (auto& asset : assets_) asset->Unload();
    // Drops only the bundle's own references, so it must follow the loop above; assets held
    // elsewhere live on through their shared pointers.
    assets_.clear();
    scenePaths_.clear();
}

}  // namespace Engine
