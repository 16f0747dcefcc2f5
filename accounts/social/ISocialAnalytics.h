#pragma once
#include <memory>
#include <string>
#include <vector>

#include "accounts/KVSocialUser.h"

namespace Quintara::Accounts {

class KVLoginUser;

enum class FacebookLoginAction { LogIn = 0, LogOut = 1 };
enum class FacebookTransaction { Accept = 0, Ask = 1, Claim = 2, Invite = 3, Send = 4 };

// Logins, logouts and gift transactions of the social network as analytics events.
class ISocialAnalytics {
public:
    virtual ~ISocialAnalytics() = default;
    // userFriends may be null (unknown).
    virtual void LogFacebookLogin(FacebookLoginAction facebookAction, const std::shared_ptr<KVLoginUser>& loggedUser,
                                  const std::vector<KVSocialUser>* userFriends) = 0;
    virtual void LogFacebookTransaction(FacebookTransaction transactionType, const std::string& fbFromID,
                                        const std::string& fbToID, const std::string& productName) = 0;
};

}  // namespace Quintara::Accounts
