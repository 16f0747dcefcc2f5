/*
 * Stands in for the social network behind the same interface, so game code can call it without
 * asking which module is present. The status queries give constant answers, and the requests are
 * completed by their callbacks within the call. Its single field is never filled, which means that
 * no call changes what a later one returns.
 */
#pragma once
#include "accounts/ISocialNetwork.h"
#include "framework/app/KVIdleModule.h"

namespace Quintara::Accounts {

// The social-network module until the social network is built: ready at once, never logged in
// or available; every request answers at once with a failure (false, no user, no friends, no
// requests) so that no caller waits for the network.
class KVSocialPlaceholder : public KVKit::KVIdleModule, public ISocialNetwork {
public:
    // The callbacks take a const std::string&, so each call builds a temporary string from this
    // text; a callback that needs the message later must copy it.
    static constexpr const char* NOT_AVAILABLE = "The social network is not available.";

    const std::optional<RequestMap>& CachedRequests() const override { return cachedRequests_; }
    // Separate from the module's own readiness: the module can count as ready while the network
    // behind it stays unavailable. Code that needs the network must ask here.
    bool IsAvailable() override { return false; }
    bool IsLoggedIn() override { return false; }
    // Leaves IsLoggedIn false, so trying again gives the same failure; a caller that retries until
    // it succeeds would never end.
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
    // Both overloads are overridden, here and in the pairs below, so that each stays callable
    // through this class as well as through the interface.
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

private:
    // Exists because CachedRequests returns a reference, which needs an object that outlives the
    // call; returning std::nullopt there would bind to a temporary. The reference is good for as
    // long as this module lives.
    std::optional<RequestMap> cachedRequests_;
};

}  // namespace Quintara::Accounts
