#pragma once
#include <string>

#include "accounts/KVSocialUser.h"
#include "accounts/Providers.h"

namespace Platform::Social {
struct SocialAccessToken;
}

namespace Quintara::Accounts {

struct UserInfo;

// The provider user of a login: the social user with the provider, the provider's user id and its
// access or identity token. The token is never stored or shown; the stored copy lives in the
// engine's player preferences.
class KVLoginUser : public KVSocialUser {
public:
    static constexpr const char* ID_KEY = "KVLoginUser-Id";
    static constexpr const char* PICTURE_URL_KEY = "KVLoginUser-PictureUrl";
    static constexpr const char* NAME_KEY = "KVLoginUser-Name";
    static constexpr const char* PROVIDER_KEY = "KVLoginUser-Provider";
    static constexpr const char* USER_ID_KEY = "KVLoginUser-UserId";
    static constexpr const char* MASK = "***";

    KVLoginUser() = default;
    KVLoginUser(std::string id, std::string pictureUrl, std::string name, std::string accessTokenString,
                std::string userId, Providers provider);
    // A Sign in with Apple user.
    explicit KVLoginUser(const UserInfo& appleUser);
    // A social-network user with the network's access token.
    KVLoginUser(const KVSocialUser& user, const Platform::Social::SocialAccessToken& token);

    void Save() const;
    void Load();
    void Clear() const;
    bool IsValid() const { return !UserId.empty() && !AccessTokenString.empty(); }
    // "[KVLoginUser: AccessTokenString=***, UserId=***, Id=***, PictureUrl=…, Name=…]": the
    // token and the ids masked, so the text can be logged.
    std::string ToString() const;

    Providers Provider = Providers::None;
    std::string UserId;
    std::string AccessTokenString;
};

}  // namespace Quintara::Accounts
