#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/social/ISocialSdk.h"

namespace Quintara::Accounts::Testing {

// A social-network SDK whose answers a test sets: initialised or not, the login's result, graph
// answers by exact path (anything else fails with "unknown path"; chosen paths wait for
// ReleaseGraph), the app-request dialog's result. It answers at once, on the calling (main)
// thread, and records what it was asked. A
// successful login logs the player in with its access token; a login may be held until
// ReleaseLogin.
class FakeSocialSdk : public Platform::Social::ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized) override {
        ++inits;
        initialized = initializeOnInit;
        if (onInitialized) onInitialized();
    }
    void ActivateApp() override { ++activations; }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(Platform::Social::SocialLoginResult)> done) override {
        ++logins;
        lastPermissions = permissions;
        if (holdLogin) {
            heldLogin = std::move(done);
            return;
        }
        AnswerLogin(std::move(done));
    }
    void ReleaseLogin() {
        auto done = std::move(heldLogin);
        heldLogin = nullptr;
        if (done) AnswerLogin(std::move(done));
    }
    void LogOut() override {
        ++logouts;
        if (!keepLoginOnLogout) loggedIn = false;
    }
    std::optional<Platform::Social::SocialAccessToken> CurrentAccessToken() const override {
        return loggedIn ? currentToken : std::nullopt;
    }
    void Api(const std::string& pathAndQuery, Platform::Social::GraphMethod method,
             const std::vector<std::pair<std::string, std::string>>&,
             std::function<void(Platform::Social::SocialGraphResult)> done) override {
        graphCalls.emplace_back(method == Platform::Social::GraphMethod::Get ? "GET" : "DELETE", pathAndQuery);
        if (heldPaths.count(pathAndQuery)) {
            heldGraph.emplace_back(pathAndQuery, std::move(done));
            return;
        }
        auto it = graph.find(pathAndQuery);
        Platform::Social::SocialGraphResult result;
        if (it != graph.end())
            result = it->second;
        else if (method == Platform::Social::GraphMethod::Delete)
            result = deleteResult;
        else
            result.Error = "unknown path";
        if (done) done(result);
    }
    void AppRequest(const Platform::Social::SocialAppRequest& request,
                    std::function<void(Platform::Social::SocialAppRequestResult)> done) override {
        appRequests.push_back(request);
        if (done) done(appRequestResult);
    }

    // Answers the held graph requests with their current answers; returns how many.
    int ReleaseGraph() {
        auto held = std::move(heldGraph);
        heldGraph.clear();
        for (auto& [path, done] : held)
            if (done) done(graph[path]);
        return static_cast<int>(held.size());
    }

    // "social-token:<id>" for the user <id>, as the game-services stand-in accepts.
    static Platform::Social::SocialAccessToken TokenFor(const std::string& userId) {
        return {"social-token:" + userId, userId};
    }
    // The graph answer of "me" for this user.
    void SetMe(const std::string& id, const std::string& name) {
        graph["/me?fields=id,name,picture.fields(url)"].RawResult =
            R"({"id":")" + id + R"(","name":")" + name + R"(","picture":{"data":{"url":"https://pic/)" + id + R"("}}})";
    }

    bool initialized = true;
    bool initializeOnInit = true;
    bool loggedIn = false;
    bool keepLoginOnLogout = false;
    bool holdLogin = false;
    Platform::Social::SocialLoginResult loginResult;  // its token logs the player in
    std::optional<Platform::Social::SocialAccessToken> currentToken;
    std::map<std::string, Platform::Social::SocialGraphResult> graph;
    Platform::Social::SocialGraphResult deleteResult;
    std::set<std::string> heldPaths;  // graph requests of these paths wait for ReleaseGraph
    Platform::Social::SocialAppRequestResult appRequestResult;

    int inits = 0, activations = 0, logins = 0, logouts = 0;
    std::vector<std::string> lastPermissions;
    std::vector<std::pair<std::string, std::string>> graphCalls;  // (method, path)
    std::vector<Platform::Social::SocialAppRequest> appRequests;

private:
    std::vector<std::pair<std::string, std::function<void(Platform::Social::SocialGraphResult)>>> heldGraph;
    void AnswerLogin(std::function<void(Platform::Social::SocialLoginResult)> done) {
        if (loginResult.Error.empty() && !loginResult.Cancelled && loginResult.AccessToken) {
            loggedIn = true;
            currentToken = loginResult.AccessToken;
        }
        if (done) done(loginResult);
    }
    std::function<void(Platform::Social::SocialLoginResult)> heldLogin;
};

}  // namespace Quintara::Accounts::Testing
