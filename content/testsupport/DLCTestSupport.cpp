/*
 * Builds the surroundings that content tests run in. StandIn creates a certificate and a local
 * HTTPS server that uses it, and BackendRoute points the app's web requests at such a server and
 * updates the client from the runtime's poll hook. DLCFixture configures the folders, installs the
 * fake login objects and creates the DLCManager. FetchBundle then starts a fetch and runs frames
 * until its callback answers.
 */
#include "content/testsupport/DLCTestSupport.h"

#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <thread>

#include "content/dlc/DLCManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "framework/app/KVApp.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/net/WebRequests.h"
#include "persistence/files/PersistentDataFolder.h"

namespace ContentTest {

namespace fs = std::filesystem;
using Quintara::Accounts::KVAuthResult;
using Quintara::Accounts::Providers;

KVKit::Promise<void> FakeAuth::LoginWithInstallation() { return KVKit::Promise<void>::Resolved(); }
KVKit::Promise<void> FakeAuth::LoginWithFacebook(const std::string&, const std::string&) {
    return KVKit::Promise<void>::Resolved();
}
KVKit::Promise<void> FakeAuth::LoginWithApple(const std::string&, const std::string&) {
    return KVKit::Promise<void>::Resolved();
}

// Answers within the call, or keeps the callback for AnswerToken when autoAnswer is off. The
// request is counted in both cases; a failed answer carries neither token nor user id.
void FakeAuth::GetGameIdToken(Quintara::Accounts::IKVAuthResult callback, Providers providerId) {
    ++tokenRequests;
    if (!autoAnswer) {
        heldTokens.push_back(std::move(callback));
        return;
    }
    callback(KVAuthResult(tokenSuccess, tokenSuccess ? "" : "no user", tokenSuccess ? token : "",
                          tokenSuccess ? gameUserId : "", providerId));
}

// Answers the oldest held request and does nothing when there is none. The callback leaves the
// list before it runs, because it may ask for another token and so change the list.
void FakeAuth::AnswerToken(bool success, const std::string& answer) {
    if (heldTokens.empty()) return;
    auto callback = std::move(heldTokens.front());
    heldTokens.erase(heldTokens.begin());
    callback(KVAuthResult(success, success ? "" : "no user", answer, success ? gameUserId : "", Providers::Firebase));
}

void FakeLogin::Answer(bool success) {
    if (held.empty()) return;
    auto callback = std::move(held.front());
    held.erase(held.begin());
    if (callback) callback(success, success ? "" : "login failed", Providers::Firebase);
}

std::unique_ptr<StandIn> StandIn::Start(const fs::path& scratch, std::string& error) {
    auto standIn = std::make_unique<StandIn>();
    std::error_code made;
    fs::create_directories(scratch, made);
    if (!Tools::MakeTestCertificate(scratch, standIn->certificate, error)) return nullptr;
    Tools::BackendStandInOptions options;
    options.certificate = standIn->certificate.certificate;
    options.privateKey = standIn->certificate.privateKey;
    standIn->server = std::make_unique<Tools::BackendStandIn>(options);
    return standIn;
}

std::string StandIn::SignUp() const {
    httplib::SSLClient client("127.0.0.1", server->Port());
    // The server's own certificate serves as the authority, so verification can stay on without
    // touching the system's trust store.
    client.set_ca_cert_path(certificate.certificate.c_str());
    client.enable_server_certificate_verification(true);
    auto answer = client.Post("/identity/v1/projects/" + server->Options().gameProjectId + "/signup-anonymous",
                              httplib::Headers{{"X-Api-Key", "key"}}, "{}", "application/json");
    // A failed connection and a status other than 200 both give an empty token, so callers must
    // check for it.
    if (!answer || answer->status != 200) return {};
    return nlohmann::json::parse(answer->body).at("id_token").get<std::string>();
}

void StandIn::AddContent(const std::string& dlcName, const fs::path& bundleFile) {
    std::string error;
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(server->AddContent(dlcName, bundleFile, error)) << error;
}

BackendRoute::BackendRoute(Engine::Runtime& runtime, const std::string& baseUrl, const fs::path& caFile)
    : client(std::make_shared<Engine::HttpClient>()), runtime_(runtime) {
    client->SetCaFile(caFile);
    KVKit::WebRequests::SetHttpClient(client);
    setenv(KVKit::WebRequests::DevServerUrlSetting, baseUrl.c_str(), 1);
    // The hook holds a weak pointer, so it does not keep the client alive and does nothing once
    // the client is gone.
    std::weak_ptr<Engine::HttpClient> weak = client;
    hook_ = runtime_.AddPollHook([weak] {
        if (auto c = weak.lock()) c->Update();
    });
}

// Undoes the constructor's process-wide changes. The runtime is held by reference and must outlive
// this object.
BackendRoute::~BackendRoute() {
    runtime_.RemoveHook(hook_);
    unsetenv(KVKit::WebRequests::DevServerUrlSetting);
    KVKit::WebRequests::SetHttpClient(nullptr);
}

std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error_code forms do not throw: a missing folder gives an empty map, and an error on the
    // way ends the walk with the files read so far. Keys are relative to the folder, such as
    // 'google/pkg-a.json'.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[fs::relative(it->path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void DLCFixture::SetUpWith(const fs::path& resources) {
    FrameFixture::SetUp();
    Engine::GameObject::Create("MainLoopDispatcher")->AddComponent<KVKit::MainLoopDispatcher>();
    Engine::ApplicationOptions options;
    options.dataDir = dataDir.Path();
    options.packagedDataDir = packagedDir.Path();
    Engine::Application::Configure(options);
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot(resources);
    auth = std::make_shared<FakeAuth>();
    login = std::make_shared<FakeLogin>();
    KVKit::KVApp::Auth = auth;
    KVKit::KVApp::Login = login;
    analytics = std::make_shared<RecordingDLCAnalytics>();
    // The counter lives in the lambda, so each new manager numbers its requests from 'request-1'.
    dlc =
        std::make_shared<Quintara::Content::DLCManager>(std::make_shared<JsonOnlySerializer>(), analytics,
                                                        [n = 0]() mutable { return "request-" + std::to_string(++n); });
}

void DLCFixture::TearDown() {
    // The manager goes first, while the runtime it worked with is still up.
    dlc.reset();
    FrameFixture::TearDown();
}

fs::path DLCFixture::ResourcesFolder() { return fs::path(QUINTARA_SOURCE_ASSETS) / "resources"; }

fs::path DLCFixture::StreamingAssets() const { return packagedDir / "StreamingAssets"; }

fs::path DLCFixture::CachedRecords() const { return dataDir / "google"; }

void DLCFixture::WriteRecord(const fs::path& file, const Quintara::Content::DLCMetadata& record) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << JsonOnlySerializer().SerializeToJson(record);
}

bool DLCFixture::RunUntil(const std::function<bool()>& condition, int maxFrames, double dt) {
    // A few milliseconds of real time a frame keep the download watchdog's game time close to the
    // time the other side needs, also on a busy machine.
    return Engine::Testing::RunUntilAnswered(runtime, condition, maxFrames, dt, std::chrono::milliseconds(5));
}

DLCFixture::Fetched DLCFixture::FetchBundle(const std::string& dlcName, const std::string& variant, double dt) {
    // Shared with the callback, because an answer that comes after the frame limit would otherwise
    // write to a local that no longer exists.
    auto fetched = std::make_shared<Fetched>();
    const auto mainThread = std::this_thread::get_id();
    dlc->Fetch(dlcName, variant, [fetched, mainThread](std::shared_ptr<Engine::AssetBundle> bundle) {
        ++fetched->answers;
        fetched->answered = true;
        // One answer on another thread leaves this false, whatever later answers do.
        fetched->onMainThread = fetched->onMainThread && std::this_thread::get_id() == mainThread;
        fetched->bundle = std::move(bundle);
    });
    // When the 20000 frames run out, the result simply has 'answered' unset, so tests must check
    // it.
    RunUntil([&] { return fetched->answered; }, 20000, dt);
    Frames(3, dt);  // nothing answers twice
    return *fetched;
}

}  // namespace ContentTest
