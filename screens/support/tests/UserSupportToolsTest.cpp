#include "screens/support/UserSupportTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/TempDir.h"
#include "screens/support/UserSupportButtonGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using Quintara::ServiceLocator::GameServices;
using Quintara::Support::UserSupportTools;

// The cases cover a space, the characters that have a meaning inside a link, a line break, the
// marks that stay as they are, and a letter outside ASCII: "ñ" is two bytes in UTF-8 and so gives
// two escapes.
TEST(UserSupportTools, EscapesLikeFormData) {
    struct Case {
        std::string text, escaped;
    };
    for (const auto& c : std::vector<Case>{{"Support - Quintara", "Support+-+Quintara"},
                                           {"a+b=c&d?e", "a%2Bb%3Dc%26d%3Fe"},
                                           {"line\nnext;", "line%0Anext%3B"},
                                           {"*_.-", "*_.-"},
                                           {"Español", "Espa%C3%B1ol"}})
        EXPECT_EQ(UserSupportTools::EscapeFormData(c.text), c.escaped) << c.text;
}

// The link carries the subject and every fact in its line, spaces as %20 and never as "+", while
// a plus sign of the facts stays a plus sign (%2B).
TEST(UserSupportTools, TheMailLinkCarriesEveryFactWithSpacesAsPercentTwenty) {
    // The id holds both a space and a plus, so the two must come out differently: "user 1+2"
    // becomes "user%201%2B2".
    const UserSupportTools::UserInformation info{"user 1+2", "1.2.3",          "Linux 6.1", "Linux x86_64",
                                                 "No",       "Not subscribed", "Failed"};
    const std::string url = UserSupportTools::BuildSupportUrl(info);
    // A search from the end limited to position 0 can match only at the start, so this checks the
    // link's beginning.
    EXPECT_EQ(url.rfind("mailto:support@kvstudio.games?subject=Support%20-%20Quintara&body=%0A*%20describe%20your%20"
                        "issue%20here%20*%0A",
                        0),
              0u)
        << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << url;
    // Each line is matched up to its ";" and line break, so a value that is cut short or put in
    // the wrong line fails.
    for (const char* line :
         {"-UserId%3A%20user%201%2B2%3B%0A", "-Version%3A%201.2.3%3B%0A", "-OS%3A%20Linux%206.1%3B%0A",
          "-Device%3A%20Linux%20x86_64%3B%0A", "-LoggedToFacebook%3A%20No%3B%0A",
          "-VipStatus%3A%20Not%20subscribed%3B%0A", "-DLCStatus%3A%20Failed%3B%0A"})
        EXPECT_NE(url.find(line), std::string::npos) << line;
    EXPECT_NE(url.find("--%20Do%20Not%20Delete%20Below%20This%20Line%21%20--"), std::string::npos);
}

// Campaign resources whose two answers the test sets between cases.
struct Resources : Quintara::Campaign::Testing::FakeCampaignResourcesProvider {
    bool fallback = false, downloaded = true;
    bool IsFallback() const override { return fallback; }
    bool AllDownloadsWereSuccessful() const override { return downloaded; }
};

// Hands out the same resources object on every call, so a flag changed through the member reaches
// the next GenerateUserInfo.
struct Classic : Quintara::Campaign::Testing::ClassicCampaignStub {
    std::shared_ptr<Resources> resources = std::make_shared<Resources>();
    std::shared_ptr<Quintara::Content::ICampaignResourcesProvider> ResourcesProvider() const override {
        return resources;
    }
};

// The two flags are independent, which lets a case claim a lifetime purchase and a subscription
// together.
struct Vip : Quintara::Economy::Vip::Testing::StandInVipService {
    bool lifetime = false, subscribed = false;
    bool IsLifetimeVip() override { return lifetime; }
    bool HasActiveSubscription() override { return subscribed; }
};

// Without social login and VIP the mail says so; the content state is judged over the campaigns
// that are registered (here only the classic one, as in the game).
TEST(UserSupportTools, TheFactsComeFromTheServicesThatAreRegistered) {
    // Runs before anything is registered, to show that missing services give plain defaults
    // instead of a failure.
    auto info = UserSupportTools::GenerateUserInfo();
    EXPECT_EQ(info.UserId, "") << "no authentication module";
    EXPECT_EQ(info.LoggedToFacebook, "No");
    EXPECT_EQ(info.VipStatus, "Not subscribed");
    EXPECT_EQ(info.DLCStatus, "Failed") << "no campaign at all";

    auto vip = std::make_shared<Vip>();
    GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
    auto classic = std::make_shared<Classic>();
    GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
    struct Case {
        bool fallback, downloaded, lifetime, subscribed;
        const char *dlc, *vipStatus;
    };
    // The first case sets both VIP flags to prove that lifetime wins over the subscription. The
    // last has neither fallback nor finished downloads, which leaves "Incomplete".
    for (const auto& c : std::vector<Case>{{true, false, true, true, "Failed", "Lifetime"},
                                           {false, true, false, true, "Completed", "Subscribed"},
                                           {false, false, false, false, "Incomplete", "Not subscribed"}}) {
        classic->resources->fallback = c.fallback;
        classic->resources->downloaded = c.downloaded;
        vip->lifetime = c.lifetime;
        vip->subscribed = c.subscribed;
        info = UserSupportTools::GenerateUserInfo();
        EXPECT_EQ(info.DLCStatus, c.dlc);
        EXPECT_EQ(info.VipStatus, c.vipStatus);
    }
    // These values depend on the machine that runs the test, so only their presence is checked.
    EXPECT_FALSE(info.Version.empty());
    EXPECT_FALSE(info.OSInfo.empty());
    GameServices::Clear();
}

// The group shows when the remote configuration enables support, and hides when it does not or
// when the record cannot be read.
TEST(UserSupportButtonGraphics, TheGroupFollowsTheRemoteConfiguration) {
    // Returns the case's text for whatever key is asked.
    struct Remote : KVKit::IRemoteConfig {
        std::string text;
        std::string GetValue(const std::string&) override { return text; }
        std::string GetRemoteValue(const std::string&) override { return {}; }
    };
    struct Case {
        const char* record;
        bool shown;
    };
    Engine::Runtime runtime;
    // "not json" makes the parser throw, and the group must then hide just as for a record that
    // says false.
    for (const auto& c : std::vector<Case>{
             {R"({"IsEnabled": true})", true}, {R"({"IsEnabled": false})", false}, {"not json", false}, {"", false}}) {
        auto remote = std::make_shared<Remote>();
        remote->text = c.record;
        // Registered before the first step, because the button reads the configuration when it
        // starts.
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
        auto* group = Engine::GameObject::Create("SupportGroup");
        auto* button = group->AddComponent<Quintara::Support::UserSupportButtonGraphics>();
        // The group is the object that carries the button itself, so hiding it also deactivates
        // the component.
        button->UserSupportGroup = Engine::Ref<Engine::GameObject>(group);
        // One frame is enough for the button to start and set the group.
        runtime.Step(1.0 / 60);
        EXPECT_EQ(group->activeSelf(), c.shown) << c.record;
        Engine::Destroy(group);
        // Gives the runtime a frame after the destroy before the next case creates its own group.
        runtime.Step(1.0 / 60);
    }
    GameServices::Clear();
}

}  // namespace
