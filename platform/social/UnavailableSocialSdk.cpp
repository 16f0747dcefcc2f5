/*
 * Supplies the social SDK for a system without one. Callbacks run inside the call itself, before
 * it returns, so callers must be ready for re-entry. An empty callback is skipped, since invoking
 * one would throw.
 */
#include "platform/social/ISocialSdk.h"

namespace Platform::Social {

std::shared_ptr<ISocialSdk> CreateSocialSdk() { return std::make_shared<UnavailableSocialSdk>(); }

// The completion is still called, so a caller waiting for it goes on; the SDK stays uninitialised.
void UnavailableSocialSdk::Init(std::function<void()> onInitialized) {
    if (onInitialized) onInitialized();
}

void UnavailableSocialSdk::LogInWithReadPermissions(const std::vector<std::string>&,
                                                    std::function<void(SocialLoginResult)> done) {
    // Cancelled stays false and AccessToken empty, so the caller sees an error and not a player
    // who backed out.
    if (done) done(SocialLoginResult{.Error = NOT_AVAILABLE});
}

void UnavailableSocialSdk::Api(const std::string&, GraphMethod, const std::vector<std::pair<std::string, std::string>>&,
                               std::function<void(SocialGraphResult)> done) {
    if (done) done(SocialGraphResult{.Error = NOT_AVAILABLE});
}

void UnavailableSocialSdk::AppRequest(const SocialAppRequest&, std::function<void(SocialAppRequestResult)> done) {
    if (done) done(SocialAppRequestResult{.Error = NOT_AVAILABLE});
}

}  // namespace Platform::Social
