/*
 * Builds the provider user from a social-network or Apple account and keeps a copy in the player
 * preferences. The token stays in memory only: Save leaves it out, so a default-constructed user
 * filled by Load has an empty token, and IsValid is false until a login supplies a new one.
 */
#include "accounts/kvlogin/KVLoginUser.h"

#include "accounts/kvlogin/AppleSignInBridge.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/social/ISocialSdk.h"

namespace Quintara::Accounts {

KVLoginUser::KVLoginUser(std::string id, std::string pictureUrl, std::string name, std::string accessTokenString,
                         std::string userId, Providers provider)
    : KVSocialUser(std::move(id), std::move(pictureUrl), std::move(name)),
      Provider(provider),
      UserId(std::move(userId)),
      AccessTokenString(std::move(accessTokenString)) {}

// Apple's one identifier serves as both Id and UserId, and the picture stays empty.
KVLoginUser::KVLoginUser(const UserInfo& appleUser)
    : KVLoginUser(appleUser.userId, std::string(), appleUser.displayName, appleUser.idToken, appleUser.userId,
                  Providers::Apple) {}

KVLoginUser::KVLoginUser(const KVSocialUser& user, const Platform::Social::SocialAccessToken& token)
    : KVLoginUser(user.Id, user.PictureUrl, user.Name, token.TokenString, token.UserId, Providers::Facebook) {}

void KVLoginUser::Save() const {
    Engine::PlayerPrefs::SetString(ID_KEY, Id);
    Engine::PlayerPrefs::SetString(PICTURE_URL_KEY, PictureUrl);
    Engine::PlayerPrefs::SetString(NAME_KEY, Name);
    Engine::PlayerPrefs::SetInt(PROVIDER_KEY, static_cast<int>(Provider));
    Engine::PlayerPrefs::SetString(USER_ID_KEY, UserId);
    Engine::PlayerPrefs::Save();
}

void KVLoginUser::Load() {
    Id = Engine::PlayerPrefs::GetString(ID_KEY);
    PictureUrl = Engine::PlayerPrefs::GetString(PICTURE_URL_KEY);
    Name = Engine::PlayerPrefs::GetString(NAME_KEY);
    const int provider = Engine::PlayerPrefs::GetInt(PROVIDER_KEY, 0);
    // A number outside 0 to 3 becomes None instead of being cast: a stored 3 loads as Apple, a
    // stored 7 as None.
    Provider = provider >= 0 && provider <= 3 ? static_cast<Providers>(provider) : Providers::None;
    UserId = Engine::PlayerPrefs::GetString(USER_ID_KEY);
}

// Deletes the stored copy only; the fields of this object keep their values.
void KVLoginUser::Clear() const {
    for (const char* key : {ID_KEY, PICTURE_URL_KEY, NAME_KEY, PROVIDER_KEY, USER_ID_KEY})
        Engine::PlayerPrefs::DeleteKey(key);
}

std::string KVLoginUser::ToString() const {
    return std::string("[KVLoginUser: AccessTokenString=") + MASK + ", UserId=" + MASK + ", Id=" + MASK +
           ", PictureUrl=" + PictureUrl + ", Name=" + Name + "]";
}

}  // namespace Quintara::Accounts
