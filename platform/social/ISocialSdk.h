#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Social {

// The player's access token at the social network.
struct SocialAccessToken {
    std::string TokenString;
    std::string UserId;
};

struct SocialLoginResult {
    std::string Error;  // empty on success
    bool Cancelled = false;
    std::optional<SocialAccessToken> AccessToken;
};

enum class GraphMethod { Get, Delete };

struct SocialGraphResult {
    std::string Error;  // empty on success
    bool Cancelled = false;
    std::string RawResult;  // the answer's JSON text
};

enum class AppRequestActionType { Send, AskFor };

struct SocialAppRequest {
    std::string Message;
    AppRequestActionType ActionType = AppRequestActionType::Send;
    std::string ObjectId;
    // Either a recipient filter ("app_users") or a list of recipient ids.
    std::string RecipientFilter;
    std::vector<std::string> To;
    std::string Data;
    std::string Title;
};

struct SocialAppRequestResult {
    std::string Error;  // empty on success
    bool Cancelled = false;
    std::vector<std::string> To;  // the recipients the request went to
};

// The social network's SDK as the framework's social module uses it. Every result is delivered on
// the main thread, later or at once; each callback is called exactly once.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    // Tells the network that the app was opened.
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(SocialLoginResult)> done) = 0;
    virtual void LogOut() = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    // A graph request; formFields only for DELETE.
    virtual void Api(const std::string& pathAndQuery, GraphMethod method,
                     const std::vector<std::pair<std::string, std::string>>& formFields,
                     std::function<void(SocialGraphResult)> done) = 0;
    virtual void AppRequest(const SocialAppRequest& request, std::function<void(SocialAppRequestResult)> done) = 0;
};

// The SDK of this system. There is no social network on Linux: it never initialises, nobody is
// logged in, and every login, graph request and dialog fails at once with NOT_AVAILABLE.
std::shared_ptr<ISocialSdk> CreateSocialSdk();

class UnavailableSocialSdk : public ISocialSdk {
public:
    static constexpr const char* NOT_AVAILABLE = "The social network is not available on this system.";

    bool IsInitialized() const override { return false; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return false; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(SocialLoginResult)> done) override;
    void LogOut() override {}
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void Api(const std::string& pathAndQuery, GraphMethod method,
             const std::vector<std::pair<std::string, std::string>>& formFields,
             std::function<void(SocialGraphResult)> done) override;
    void AppRequest(const SocialAppRequest& request, std::function<void(SocialAppRequestResult)> done) override;
};

}  // namespace Platform::Social
