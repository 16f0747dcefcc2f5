#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/ISocialNetwork.h"
#include "accounts/social/ISocialAnalytics.h"
#include "accounts/social/SocialConnectivity.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/IKVAppComponent.h"
#include "platform/social/ISocialSdk.h"

namespace Quintara::Accounts {

// The framework's social-network module over the network's SDK: login with read permissions,
// logout, the connection check, user data, friends, and app requests used as gifts, with a cache
// of the last friend list and the last requests. Every operation ends in its callback; none
// throws. Main thread only; the SDK answers on the main thread.
class KVSocial : public KVKit::IKVAppComponent, public ISocialNetwork, public std::enable_shared_from_this<KVSocial> {
public:
    static constexpr double LOGOUT_TIME_LIMIT = 10.0;  // seconds for the SDK to forget the login

    // ArgumentNullException naming "socialAnalytics" (or "sdk") when one is missing; the user
    // properties may be null.
    KVSocial(std::shared_ptr<ISocialAnalytics> socialAnalytics, std::shared_ptr<Platform::Social::ISocialSdk> sdk,
             std::shared_ptr<KVKit::IUserPropertyManager> userProperties = nullptr);

    // ---- IKVAppComponent ----
    void Initialize() override {}
    void Shutdown() override { ClearCache(); }
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    // ---- ISocialNetwork ----
    const std::optional<RequestMap>& CachedRequests() const override { return CachedRequests_; }
    bool IsAvailable() override;
    bool IsLoggedIn() override { return sdk_->IsLoggedIn(); }
    void Login(SocialLoginCallback callback) override;
    void Logout(SocialLogoutCallback callback) override;
    void FetchAppConnectionStatus(FetchAppConnectionStatusCallback callback) override;
    void FetchUserData(const std::string& userId, UserCallback callback) override;
    void SendGift(const std::string& requestMessage, const std::string& objectId, const std::string& requestData,
                  const std::string& requestTitle, BoolCallback callback) override;
    void SendGiftToUser(const std::string& requestMessage, const std::string& objectId, const std::string& requestData,
                        const std::string& requestTitle, const std::vector<std::string>& toUsers,
                        BoolCallback callback) override;
    void AskForGift(const std::string& requestMessage, const std::string& objectId, const std::string& requestData,
                    const std::string& requestTitle, BoolCallback callback) override;
    void AskForGiftToUser(const std::string& requestMessage, const std::string& objectId,
                          const std::string& requestData, const std::string& requestTitle,
                          const std::vector<std::string>& toUsers, BoolCallback callback) override;
    void DeleteRequest(const KVSocialRequest& request, BoolCallback callback) override;
    void DeleteRequest(const std::vector<KVSocialRequest>& requests, BoolCallback callback) override;
    void ClaimGift(const KVSocialRequest& gift, BoolCallback callback) override;
    void ClaimGift(const std::vector<KVSocialRequest>& gifts, BoolCallback callback) override;
    void AcceptSolicitation(const std::vector<KVSocialRequest>& solicitations, const std::string& message,
                            const std::string& objectId, const std::string& data, const std::string& title,
                            BoolCallback callback) override;
    void AcceptSolicitation(const KVSocialRequest& solicitation, const std::string& message,
                            const std::string& objectId, const std::string& data, const std::string& title,
                            BoolCallback callback) override;
    void FetchFriends(UsersCallback callback) override;
    void GetFriends(UsersCallback onFriendGetAction) override;
    void FetchSocialRequests(RequestsCallback callback) override;

    const std::optional<std::vector<KVSocialUser>>& CachedFriends() const { return CachedFriends_; }
    void ClearCache();
    // A user from the graph service's JSON ("id", "name", "picture" → "data" → "url").
    static KVSocialUser ParseUser(const std::string& json);
    // The graph service's date-time text ("2026-01-02T03:04:05+0000"); false when it does not parse.
    static bool ParseGraphTime(const std::string& text, KVKit::DateTime& time);
    const std::shared_ptr<Platform::Social::ISocialSdk>& Sdk() const { return sdk_; }
    SocialConnectivity& Connectivity() { return connectivity_; }

private:
    using Self = std::weak_ptr<KVSocial>;
    // The callback receives whether the network can be used now (logged in and connected),
    // without blocking the frame.
    void WhenAvailable(std::function<void(bool)> callback);
    void SendAppRequest(Platform::Social::AppRequestActionType type, const std::string& requestMessage,
                        const std::string& objectId, const std::string& requestData, const std::string& requestTitle,
                        const std::vector<std::string>* toUsers, BoolCallback callback);
    void DeleteByPath(const std::string& path, BoolCallback callback);

    std::shared_ptr<ISocialAnalytics> socialAnalytics;
    std::shared_ptr<Platform::Social::ISocialSdk> sdk_;
    std::shared_ptr<KVKit::IUserPropertyManager> userProperties_;
    std::optional<RequestMap> CachedRequests_;
    std::optional<std::vector<KVSocialUser>> CachedFriends_;
    SocialConnectivity connectivity_;
};

// Builds the social-network module.
struct KVSocialFactory {
    static std::shared_ptr<KVSocial> Create(std::shared_ptr<ISocialAnalytics> socialAnalytics,
                                            std::shared_ptr<Platform::Social::ISocialSdk> sdk,
                                            std::shared_ptr<KVKit::IUserPropertyManager> userProperties = nullptr) {
        return std::make_shared<KVSocial>(std::move(socialAnalytics), std::move(sdk), std::move(userProperties));
    }
};

}  // namespace Quintara::Accounts
