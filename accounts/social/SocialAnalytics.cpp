/*
 * Turns Facebook logins and gift transactions into analytics events. Each logging method builds
 * its own parameter list, adds the optional values only when they are present, and sends the list
 * once to the sink taken by the constructor. Nothing is kept between calls except that sink, so
 * the calls may come in any order.
 */
#include "accounts/social/SocialAnalytics.h"

#include "accounts/kvlogin/KVLoginUser.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"

namespace Quintara::Accounts {
namespace {

const char* TransactionName(FacebookTransaction type) {
    switch (type) {
        case FacebookTransaction::Accept:
            return "accept";
        case FacebookTransaction::Ask:
            return "ask";
        case FacebookTransaction::Claim:
            return "claim";
        case FacebookTransaction::Invite:
            return "invite";
        case FacebookTransaction::Send:
            return "send";
    }
    // Reached only by a value outside the listed enumerators, for example one cast from an
    // integer; it is then reported as "send".
    return "send";
}

}  // namespace

SocialAnalytics::SocialAnalytics(std::shared_ptr<KVKit::IAnalytics> analytics) : analytics_(std::move(analytics)) {
    // Tests the member, because the parameter is already null after the move. Past this check the
    // logging methods use the sink without testing it.
    if (!analytics_) throw KVKit::ArgumentNullException("analytics");
}

void SocialAnalytics::LogFacebookLogin(FacebookLoginAction facebookAction,
                                       const std::shared_ptr<KVLoginUser>& loggedUser,
                                       const std::vector<KVSocialUser>* userFriends) {
    std::vector<KVKit::AnalyticsParameter> parameters;
    parameters.emplace_back(FB_ACTION, facebookAction == FacebookLoginAction::LogIn ? "login" : "logout");
    if (loggedUser) {
        parameters.emplace_back(FB_NAME, loggedUser->Name);
        parameters.emplace_back(FB_ID, loggedUser->UserId);
        parameters.emplace_back(FB_PROFILE_PIC_LINK, loggedUser->PictureUrl);
        // Sends the number of friends, not the friends themselves. A null list leaves the
        // parameter out, while an empty list sends 0.
        if (userFriends) parameters.emplace_back(FB_FRIENDS_IN_APP, static_cast<int>(userFriends->size()));
    } else {
        // A missing user does not stop the event: the error is logged and the event still goes out
        // with the action as its only parameter.
        KVKit::LogManagement::LogError("SocialAnalytics",
                                       "There is no logged user (value is null). Sending only action parameter.");
    }
    analytics_->SendEvent(FACEBOOK_LOGIN, parameters);
}

void SocialAnalytics::LogFacebookTransaction(FacebookTransaction transactionType, const std::string& fbFromID,
                                             const std::string& fbToID, const std::string& productName) {
    std::vector<KVKit::AnalyticsParameter> parameters;
    parameters.emplace_back(FB_TRANSACTION_TYPE, TransactionName(transactionType));
    parameters.emplace_back(FB_FROM_ID, fbFromID);
    parameters.emplace_back(PRODUCT_NAME, productName);
    // An empty recipient is left out rather than sent as empty text, so such an event carries
    // three parameters instead of four.
    if (!fbToID.empty()) parameters.emplace_back(FB_TO_ID, fbToID);
    analytics_->SendEvent(FACEBOOK_TRANSACTION, parameters);
}

}  // namespace Quintara::Accounts
