#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/IDLCManager.h"
#include "content/bundles/IRemoteBundleProvider.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/Application.h"
#include "engine/testsupport/TempDir.h"
#include "framework/util/Event.h"

namespace ContentTest {

using Entries = std::vector<Engine::BundleWriter::Entry>;

// A bundle folder in a temporary folder: bundle files, and the manifest bundle "Bundles" listing
// them with their dependencies (plus any extra entries, such as DlcConfig.json).
class BundleFolder {
public:
    BundleFolder() { std::filesystem::create_directories(Folder()); }

    std::filesystem::path Folder() const { return dir / "bundles"; }

    // Writes the bundle file and lists it in the manifest.
    void Add(const std::string& name, const Entries& entries, std::vector<std::string> dependencies = {}) {
        Write(Folder() / name, entries);
        manifest[name] = std::move(dependencies);
    }
    // Lists a bundle in the manifest without writing its file.
    void List(const std::string& name, std::vector<std::string> dependencies = {}) {
        manifest[name] = std::move(dependencies);
    }
    // A bundle in memory, as a download delivers it.
    static std::shared_ptr<Engine::AssetBundle> Make(const Engine::Testing::TempDir& scratch, const std::string& name,
                                                     const Entries& entries) {
        Write(scratch / name, entries);
        return Engine::AssetBundle::LoadFromFile(scratch / name);
    }

    // Writes "Bundles"; call after the last Add.
    void WriteManifest(Entries extra = {}) {
        std::string json = R"({"bundles": {)";
        bool first = true;
        for (const auto& [name, dependencies] : manifest) {
            json += (first ? "\"" : ", \"") + name + R"(": {"dependencies": [)";
            for (std::size_t i = 0; i < dependencies.size(); ++i) json += (i ? ", \"" : "\"") + dependencies[i] + "\"";
            json += "]}";
            first = false;
        }
        json += "}}";
        extra.push_back({"AssetBundleManifest.json", json});
        Write(Folder() / "Bundles", extra);
    }

    // Makes the folder the app's packaged bundle folder.
    void UseAsAppContent() const {
        Engine::ApplicationOptions options;
        options.packagedDataDir = dir.Path();
        Engine::Application::Configure(options);
    }

    Engine::Testing::TempDir dir;
    std::map<std::string, std::vector<std::string>> manifest;

private:
    static void Write(const std::filesystem::path& file, const Entries& entries) {
        std::string error;
        ASSERT_TRUE(Engine::BundleWriter::Write(file, entries, error)) << error;
    }
};

inline std::string CampaignJson(const std::string& id, const std::vector<std::string>& main,
                                const std::vector<std::string>& extra = {}) {
    auto list = [](const std::vector<std::string>& names) {
        std::string out = "[";
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", \"" : "\"") + names[i] + "\"";
        return out + "]";
    };
    return R"({"Id": ")" + id + R"(", "CampaignPackageIds": )" + list(main) + R"(, "ExtraPackageIds": )" + list(extra) +
           "}";
}

inline std::string PackageJson(const std::string& id, const std::string& bundle = "pkg-x",
                               const std::string& icon = "") {
    return R"({"Id": ")" + id + R"(", "DependentAssetBundles": [")" + bundle +
           R"("], "Color": [1, 0.5, 0, 1], "LevelIds": ["levelId_1", "levelId_2"], "Icon": ")" + icon +
           R"(", "Price": 0, "StarsToUnlock": 0})";
}

// The smallest valid PNG (1x1).
std::string TinyPng();

// A download that ends when the test says so.
class ScriptedDownload : public Quintara::Content::IBundleDownloadRequest {
public:
    bool HasFailed() const override { return ended && !bundle; }
    KVKit::Event<>& Completed() override { return completed; }
    std::shared_ptr<Engine::AssetBundle> Bundle() const override { return bundle; }

    void End(std::shared_ptr<Engine::AssetBundle> delivered) {
        bundle = std::move(delivered);
        ended = true;
        completed.Invoke();
    }

    bool ended = false;
    std::shared_ptr<Engine::AssetBundle> bundle;
    KVKit::Event<> completed;
};

// A remote provider claiming the names in `remote`, recording every download it starts.
class ScriptedRemoteProvider : public Quintara::Content::IRemoteBundleProvider {
public:
    bool IsRemoteBundle(const std::string& bundleName) override {
        ++asked[bundleName];
        return remote.count(bundleName) > 0;
    }
    std::shared_ptr<Quintara::Content::IBundleDownloadRequest> DownloadBundle(const std::string& bundleName) override {
        auto download = std::make_shared<ScriptedDownload>();
        downloads[bundleName].push_back(download);
        return download;
    }
    // The latest download of a name.
    std::shared_ptr<ScriptedDownload> Last(const std::string& bundleName) {
        auto& list = downloads[bundleName];
        return list.empty() ? nullptr : list.back();
    }

    std::map<std::string, int> remote;  // names claimed (the value is unused)
    std::map<std::string, int> asked;
    std::map<std::string, std::vector<std::shared_ptr<ScriptedDownload>>> downloads;
};

// The downloadable-content module, answering each fetch when the test says so.
class FakeDLCManager : public Quintara::Content::IDLCManager {
public:
    std::shared_ptr<Quintara::Content::DLCRequest> Fetch(const std::string& dlcName, const std::string& variant,
                                                         FetchCallback callback) override {
        fetched.push_back(dlcName + (variant.empty() ? "" : "/" + variant));
        pending.push_back(std::move(callback));
        return nullptr;
    }
    std::shared_ptr<Quintara::Content::DLCRequest> Fetch(const std::string& dlcName, FetchCallback callback) override {
        return Fetch(dlcName, "", std::move(callback));
    }
    void DeleteFromCache(const std::string&, const std::string&, std::function<void()> callback) override {
        if (callback) callback();
    }
    void DeleteFromCache(const std::string& dlcName, std::function<void()> callback) override {
        DeleteFromCache(dlcName, "", std::move(callback));
    }
    // Answers the oldest pending fetch.
    void Answer(std::shared_ptr<Engine::AssetBundle> bundle) {
        ASSERT_FALSE(pending.empty());
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        if (callback) callback(std::move(bundle));
    }

    std::vector<std::string> fetched;
    std::vector<FetchCallback> pending;
};

}  // namespace ContentTest
