/*
 * Declares the contract between the game and the social-network module, in which results come back
 * through callbacks instead of return values. Login state gates the rest: a user logs in, then
 * friends and requests are fetched, and the fetched KVSocialRequest objects are handed back to be
 * claimed, accepted or deleted. An empty optional stands for failure, which keeps it apart from a
 * successful fetch that found nothing.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/KVSocialRequest.h"
#include "accounts/KVSocialUser.h"

namespace Quintara::Accounts {

// A forward declaration is enough because the type appears here only inside a shared_ptr; code
// that uses the user's members must include its full definition.
class KVLoginUser;

// The social-network module as the game sees it (reached through KVApp::Social).
class ISocialNetwork {
public:
    using RequestMap = std::map<KVSocialRequest::RequestType, std::vector<KVSocialRequest>>;
    // (success, the logged user or null, message)
    using SocialLoginCallback = std::function<void(bool, std::shared_ptr<KVLoginUser>, const std::string&)>;
    // (success, message)
    using SocialLogoutCallback = std::function<void(bool, const std::string&)>;
    // (still connected, message)
    using FetchAppConnectionStatusCallback = std::function<void(bool, const std::string&)>;
    using BoolCallback = std::function<void(bool)>;
    using UserCallback = std::function<void(std::optional<KVSocialUser>)>;
    // The friends, or none after a failed fetch.
    using UsersCallback = std::function<void(const std::optional<std::vector<KVSocialUser>>&)>;
    // The requests, or none after a failed fetch.
    using RequestsCallback = std::function<void(const std::optional<RequestMap>&)>;

    virtual ~ISocialNetwork() = default;

    // The requests of the last successful fetch, none before one.
    virtual const std::optional<RequestMap>& CachedRequests() const = 0;
    // Logged in and connected.
    virtual bool IsAvailable() = 0;
    // Weaker than IsAvailable, which also needs a connection: this can be true while that is
    // false.
    virtual bool IsLoggedIn() = 0;
    virtual void Login(SocialLoginCallback callback) = 0;
    virtual void Logout(SocialLogoutCallback callback) = 0;
    // The flag answers whether the app is still connected, so false need not mean a plain
    // disconnect; KVSocialPlaceholder also passes false when it cannot ask at all. The message
    // tells more.
    virtual void FetchAppConnectionStatus(FetchAppConnectionStatusCallback callback) = 0;
    virtual void FetchUserData(const std::string& userId, UserCallback callback) = 0;
    // The four texts are all strings, so swapped arguments still compile. The order is message,
    // object id, data, title, and the gift and solicitation methods below keep it.
    virtual void SendGift(const std::string& requestMessage, const std::string& objectId,
                          const std::string& requestData, const std::string& requestTitle, BoolCallback callback) = 0;
    virtual void SendGiftToUser(const std::string& requestMessage, const std::string& objectId,
                                const std::string& requestData, const std::string& requestTitle,
                                const std::vector<std::string>& toUsers, BoolCallback callback) = 0;
    virtual void AskForGift(const std::string& requestMessage, const std::string& objectId,
                            const std::string& requestData, const std::string& requestTitle, BoolCallback callback) = 0;
    virtual void AskForGiftToUser(const std::string& requestMessage, const std::string& objectId,
                                  const std::string& requestData, const std::string& requestTitle,
                                  const std::vector<std::string>& toUsers, BoolCallback callback) = 0;
    // This and the next two pairs are overloads for one item or a list. An implementing class must
    // override both, since an override of one hides the other and leaves the class abstract.
    virtual void DeleteRequest(const KVSocialRequest& request, BoolCallback callback) = 0;
    virtual void DeleteRequest(const std::vector<KVSocialRequest>& requests, BoolCallback callback) = 0;
    virtual void ClaimGift(const KVSocialRequest& gift, BoolCallback callback) = 0;
    virtual void ClaimGift(const std::vector<KVSocialRequest>& gifts, BoolCallback callback) = 0;
    virtual void AcceptSolicitation(const std::vector<KVSocialRequest>& solicitations, const std::string& message,
                                    const std::string& objectId, const std::string& data, const std::string& title,
                                    BoolCallback callback) = 0;
    virtual void AcceptSolicitation(const KVSocialRequest& solicitation, const std::string& message,
                                    const std::string& objectId, const std::string& data, const std::string& title,
                                    BoolCallback callback) = 0;
    virtual void FetchFriends(UsersCallback callback) = 0;
    virtual void GetFriends(UsersCallback onFriendGetAction) = 0;
    // The map is grouped by request type and reaches the callback as const, so look a type up with
    // find: operator[] does not compile there, and at() throws for a type with no entry.
    virtual void FetchSocialRequests(RequestsCallback callback) = 0;
};

}  // namespace Quintara::Accounts
