#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/IAuthProvider.h"
#include "accounts/IKVLogin.h"
#include "content/dlc/DLCMetadata.h"
#include "content/dlc/IDLCAnalytics.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVIdleModule.h"
#include "framework/testsupport/FrameFixture.h"
#include "persistence/json/IKVObjectSerializer.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace Engine {
class AssetBundle;
class HttpClient;
class Runtime;
}  // namespace Engine

namespace Quintara::Content {
class DLCManager;
}

namespace ContentTest {

// The authentication module as the content module sees it: a game user id, and id tokens that are
// answered at once (autoAnswer) or when the test says so.
class FakeAuth : public KVKit::KVIdleModule, public Quintara::Accounts::IAuthProvider {
public:
    int AddLoggedIntoGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedIntoGameAuth(int) override {}
    int AddLoggedOffFromGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedOffFromGameAuth(int) override {}
    void LogoutGameUser() override {}
    void LogoutCrossUser() override {}
    KVKit::Promise<void> LoginWithInstallation() override;
    bool IsAnonymous() override { return true; }
    KVKit::Promise<void> LoginWithFacebook(const std::string&, const std::string&) override;
    KVKit::Promise<void> LoginWithApple(const std::string&, const std::string&) override;
    std::string GetGameUserId() override { return gameUserId; }
    std::optional<std::string> GetServerUserId() override { return std::nullopt; }
    void GetGameIdToken(Quintara::Accounts::IKVAuthResult callback, Quintara::Accounts::Providers providerId) override;
    void GetCrossAppIdToken(Quintara::Accounts::IKVAuthResult callback, Quintara::Accounts::Providers) override {
        GetGameIdToken(std::move(callback), Quintara::Accounts::Providers::Firebase);
    }

    // Answers the oldest held token request.
    void AnswerToken(bool success, const std::string& token);

    std::string gameUserId = "game-user-1";
    std::string token = "id-token-1";
    bool tokenSuccess = true;
    bool autoAnswer = true;
    int tokenRequests = 0;
    std::vector<Quintara::Accounts::IKVAuthResult> heldTokens;
};

// The login orchestrator: each login is held until the test answers it.
class FakeLogin : public KVKit::KVIdleModule, public Quintara::Accounts::IKVLogin {
public:
    std::shared_ptr<Quintara::Accounts::KVLoginUser> LoggedUser() const override { return nullptr; }
    std::shared_ptr<Quintara::Accounts::AppleSignInBridge> AppleSignIn() const override { return nullptr; }
    bool IsLoggedIn() const override { return false; }
    int AddOnLogin(Quintara::Accounts::IKVLoginResult) override { return 0; }
    void RemoveOnLogin(int) override {}
    int AddOnLogout(Quintara::Accounts::IKVLoginResult) override { return 0; }
    void RemoveOnLogout(int) override {}
    void Login(Quintara::Accounts::IKVLoginResult callback, Quintara::Accounts::Providers provider) override {
        providers.push_back(provider);
        held.push_back(std::move(callback));
    }
    void Logout(Quintara::Accounts::IKVLoginResult callback, Quintara::Accounts::Providers provider) override {
        if (callback) callback(true, "", provider);
    }
    bool IsLoggedIntoSocial() override { return false; }
    bool IsLoggedInto(Quintara::Accounts::Providers) override { return false; }
    bool CanLoginInto(Quintara::Accounts::Providers) override { return true; }

    // Answers the oldest held login.
    void Answer(bool success);

    std::vector<Quintara::Accounts::Providers> providers;
    std::vector<Quintara::Accounts::IKVLoginResult> held;
};

// The events the content module sent, as "event|name|…" lines.
class RecordingDLCAnalytics : public Quintara::Content::IDLCAnalytics {
public:
    struct MetadataDownload {
        std::string dlcName, dlcRequestId, errorCode, httpStatus;
    };
    struct ContentDownload {
        std::string dlcName;
        std::int64_t dlcSize;
        std::string httpStatus;
        float lastProgress;
    };
    void LogMetadataDownload(const std::string& dlcName, const std::string& dlcRequestId, Duration,
                             const std::string& errorCode, const std::string& httpStatus) override {
        metadata.push_back({dlcName, dlcRequestId, errorCode, httpStatus});
    }
    void LogContentError(const std::string& dlcName, const std::string&, const std::string& reason) override {
        contentErrors.push_back(dlcName + ": " + reason);
    }
    void LogContentDownload(const std::string& dlcName, std::int64_t dlcSize, Duration, const std::string& httpStatus,
                            float lastProgress) override {
        downloads.push_back({dlcName, dlcSize, httpStatus, lastProgress});
    }

    std::vector<MetadataDownload> metadata;
    std::vector<std::string> contentErrors;
    std::vector<ContentDownload> downloads;
};

// The backend stand-in of tools/ on a throw-away certificate.
class StandIn {
public:
    // Null, with `error` set, when no certificate can be made.
    static std::unique_ptr<StandIn> Start(const std::filesystem::path& scratch, std::string& error);

    // An id token of a new anonymous user of the game's project.
    std::string SignUp() const;
    // Serves the bundle file as the content; fails the test when it cannot.
    void AddContent(const std::string& dlcName, const std::filesystem::path& bundleFile);

    Tools::TestCertificate certificate;
    std::unique_ptr<Tools::BackendStandIn> server;
};

// Points the game-services setting at `baseUrl` and sends the module's requests through a client
// that trusts `caFile`, updated every frame of `runtime`; all undone when it ends.
class BackendRoute {
public:
    BackendRoute(Engine::Runtime& runtime, const std::string& baseUrl, const std::filesystem::path& caFile);
    ~BackendRoute();
    BackendRoute(const BackendRoute&) = delete;
    BackendRoute& operator=(const BackendRoute&) = delete;

    std::shared_ptr<Engine::HttpClient> client;

private:
    Engine::Runtime& runtime_;
    int hook_ = 0;
};

// Every regular file under the folder with its bytes, by path relative to it.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);

// The object serializer's JSON codec without a store.
class JsonOnlySerializer : public Quintara::Persistence::IKVObjectSerializer {
public:
    void SaveJson(const std::string&, const std::string&) override {}
    std::optional<std::string> LoadJson(const std::string&) override { return std::nullopt; }

protected:
    void LogNullObject() override {}
    void LogUnreadable(const std::string&, const std::string&) override {}
};

// A frame loop on the manual clock with the main-loop dispatcher and the lifecycle manager, over a
// fresh data folder and packaged folder, the build's resources, the fake authentication and login
// modules in the app's slots, and a downloadable-content module recording its events.
class DLCFixture : public FrameFixture {
protected:
    void SetUp() override { SetUpWith(ResourcesFolder()); }
    void SetUpWith(const std::filesystem::path& resources);
    void TearDown() override;

    // The repository's resources (the build configuration among them).
    static std::filesystem::path ResourcesFolder();
    // The packaged read-only files the module reads ("StreamingAssets").
    std::filesystem::path StreamingAssets() const;
    // The persistent store folder of cached records.
    std::filesystem::path CachedRecords() const;
    // Writes a record file.
    static void WriteRecord(const std::filesystem::path& file, const Quintara::Content::DLCMetadata& record);
    // Steps frames (of dt seconds of game time) until the condition holds, leaving other threads time
    // to answer; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 20000, double dt = 1.0 / 60.0);

    // Fetches the bundle and runs frames until the callback came; the bundle or null.
    struct Fetched {
        bool answered = false;
        int answers = 0;
        bool onMainThread = true;
        std::shared_ptr<Engine::AssetBundle> bundle;
    };
    Fetched FetchBundle(const std::string& dlcName, const std::string& variant = "", double dt = 1.0 / 60.0);

    Engine::Testing::TempDir dataDir;
    Engine::Testing::TempDir packagedDir;
    std::shared_ptr<FakeAuth> auth;
    std::shared_ptr<FakeLogin> login;
    std::shared_ptr<RecordingDLCAnalytics> analytics;
    std::shared_ptr<Quintara::Content::DLCManager> dlc;
};

}  // namespace ContentTest
