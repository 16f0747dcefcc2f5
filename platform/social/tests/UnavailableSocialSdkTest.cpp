/*
 * Checks the fallback social SDK through its factory, including that callbacks have already run
 * when each call returns.
 */
#include <gtest/gtest.h>

#include "platform/social/ISocialSdk.h"

namespace Platform::Social {
namespace {

TEST(UnavailableSocialSdkTest, NothingIsLoggedInAndEveryCallFailsAtOnceSayingSo) {
    auto sdk = CreateSocialSdk();
    int initialised = 0;
    sdk->Init([&] { ++initialised; });
    // Checked straight after the call, so a completion delivered later would fail here.
    EXPECT_EQ(initialised, 1);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_FALSE(sdk->CurrentAccessToken().has_value());

    std::vector<std::string> errors;
    sdk->LogInWithReadPermissions({"public_profile"}, [&](SocialLoginResult r) {
        EXPECT_FALSE(r.AccessToken.has_value());
        errors.push_back(r.Error);
    });
    sdk->Api("/me?fields=id", GraphMethod::Get, {}, [&](SocialGraphResult r) { errors.push_back(r.Error); });
    sdk->AppRequest({}, [&](SocialAppRequestResult r) { errors.push_back(r.Error); });
    // Comparing with three copies checks count as well as text: a skipped or repeated callback
    // changes the size.
    EXPECT_EQ(errors, std::vector<std::string>(3, UnavailableSocialSdk::NOT_AVAILABLE));
}

}  // namespace
}  // namespace Platform::Social
