/*
 * Declares the analytics sender for social logins and transactions, together with the event names
 * and parameter keys it sends. Callers work through the ISocialAnalytics interface, and both
 * methods end in the one shared sink.
 */
#pragma once
#include <memory>

#include "accounts/social/ISocialAnalytics.h"
#include "framework/analytics/IAnalytics.h"

namespace Quintara::Accounts {

class SocialAnalytics : public ISocialAnalytics {
public:
    // The first two constants are event names and the rest are parameter keys. Reports that read
    // these events match on the exact text, so changing one splits the data.
    static constexpr const char* FACEBOOK_LOGIN = "kv_facebook_login";
    static constexpr const char* FACEBOOK_TRANSACTION = "kv_facebook_transaction";
    static constexpr const char* FB_ACTION = "fb_action";
    static constexpr const char* FB_NAME = "fb_name";
    static constexpr const char* FB_ID = "fb_id";
    static constexpr const char* FB_PROFILE_PIC_LINK = "fb_profile_pic_link";
    static constexpr const char* FB_FRIENDS_IN_APP = "fb_friends_in_app";
    static constexpr const char* FB_TRANSACTION_TYPE = "fb_transaction_type";
    static constexpr const char* FB_FROM_ID = "fb_from_id";
    static constexpr const char* FB_TO_ID = "fb_to_id";
    static constexpr const char* PRODUCT_NAME = "product_name";

    // ArgumentNullException naming "analytics" without a sink.
    explicit SocialAnalytics(std::shared_ptr<KVKit::IAnalytics> analytics);

    void LogFacebookLogin(FacebookLoginAction facebookAction, const std::shared_ptr<KVLoginUser>& loggedUser,
                          const std::vector<KVSocialUser>* userFriends) override;
    void LogFacebookTransaction(FacebookTransaction transactionType, const std::string& fbFromID,
                                const std::string& fbToID, const std::string& productName) override;

private:
    // Set once in the constructor and not null in any constructed object.
    std::shared_ptr<KVKit::IAnalytics> analytics_;
};

}  // namespace Quintara::Accounts
