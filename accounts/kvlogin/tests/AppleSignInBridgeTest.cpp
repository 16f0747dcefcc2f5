/*
 * Checks how a sign-in request is paired with its completion, and how version texts are read.
 * Login records a caller, and the static LoginCompletedCallback later hands that caller its
 * arguments, at most once. The plain bridge fails within Login itself, while LaterBridge leaves
 * the request open so that a test can play the system's part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounts/kvlogin/AppleSignInBridge.h"

namespace Quintara::Accounts {
namespace {

TEST(AppleSignInBridgeTest, OnThisSystemASignInFailsAtOnceAndTheVersionCheckIsFalse) {
    AppleSignInBridge bridge;
    std::vector<AppleSignInBridge::CallbackArgs> answers;
    bridge.Login([&](const AppleSignInBridge::CallbackArgs& args) { answers.push_back(args); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].credentialState, UserCredentialState::NotFound);
    EXPECT_EQ(answers[0].userInfo.userDetectionStatus, UserDetectionStatus::Unsupported);
    EXPECT_EQ(answers[0].userInfo.error, "You need an iOS device to use AppleLogin");
    EXPECT_EQ(answers[0].userInfo.idToken, "");
    EXPECT_FALSE(bridge.IsValidIOSVersion());
    // -1 stands for "no version known", the same value ParseMajorVersion gives for a text it
    // cannot read.
    EXPECT_EQ(bridge.GetIOSMajorVersion(), -1);
    // The answer was delivered once: a late system completion reaches nobody.
    AppleSignInBridge::LoginCompletedCallback(1, UserInfo("u", "", "", "t", "", UserDetectionStatus::LikelyReal));
    EXPECT_EQ(answers.size(), 1u);
}

TEST(AppleSignInBridgeTest, VersionTextsGiveTheirMajorNumberOnlyWhenTheyParse) {
    struct Case {
        const char* text;
        int major;
    };
    // Two to four numeric parts are accepted, so "17.2.1" gives 17, while a lone "13", five parts,
    // or an empty or non-numeric part give -1.
    const Case cases[] = {{"13.0", 13}, {"12.4", 12},      {"17.2.1", 17}, {"16.1.2.3", 16}, {"0", -1},
                          {"13", -1},   {"1.2.3.4.5", -1}, {"13.x", -1},   {"", -1},         {".1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppleSignInBridge::ParseMajorVersion(c.text), c.major);
    }
}

// A bridge on a system that answers later, with the version text given.
class LaterBridge : public AppleSignInBridge {
public:
    explicit LaterBridge(std::string version) : version_(std::move(version)) {}

protected:
    // Does nothing, so the caller stays pending until the test calls LoginCompletedCallback.
    void LoginInternal() override {}
    std::string IOSVersion() const override { return version_; }

private:
    std::string version_;
};

TEST(AppleSignInBridgeTest, ASecondSignInReplacesThePendingCallerAndTheSystemsAnswerBecomesItsArguments) {
    // The lowest accepted major version lies above 12 and no higher than 13.
    EXPECT_TRUE(LaterBridge("13.0").IsValidIOSVersion());
    EXPECT_FALSE(LaterBridge("12.4").IsValidIOSVersion());

    LaterBridge bridge("15.0");
    std::vector<std::string> heard;
    std::optional<AppleSignInBridge::CallbackArgs> second;
    bridge.Login([&](const auto&) { heard.push_back("first"); });
    bridge.Login([&](const auto& args) {
        heard.push_back("second");
        second = args;
    });
    // Result 1 means success: the user is passed on and the error text "ignored" is dropped.
    AppleSignInBridge::LoginCompletedCallback(
        1, UserInfo("u1", "a@b", "Ana", "apple-token:u1", "ignored", UserDetectionStatus::LikelyReal));
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->credentialState, UserCredentialState::Authorized);
    EXPECT_EQ(second->userInfo.userId, "u1");
    EXPECT_EQ(second->userInfo.idToken, "apple-token:u1");
    EXPECT_EQ(second->userInfo.error, "");

    // Result 0 means failure: only the error text survives. The user id, the token and even the
    // LikelyReal status given here are replaced by empty values and Unknown, so a caller cannot
    // take a failed answer for a user.
    bridge.Login([&](const auto& args) { second = args; });
    AppleSignInBridge::LoginCompletedCallback(
        0, UserInfo("u1", "a@b", "Ana", "t", "The user cancelled.", UserDetectionStatus::LikelyReal));
    EXPECT_EQ(second->credentialState, UserCredentialState::NotFound);
    EXPECT_EQ(second->userInfo.userId, "");
    EXPECT_EQ(second->userInfo.idToken, "");
    EXPECT_EQ(second->userInfo.error, "The user cancelled.");
    EXPECT_EQ(second->userInfo.userDetectionStatus, UserDetectionStatus::Unknown);
}

}  // namespace
}  // namespace Quintara::Accounts
