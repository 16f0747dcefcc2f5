#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaigns/NewLevelCompleted.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/mapwidgets/CampaignTransition.h"
#include "screens/mapwidgets/UIClassicMapButton.h"
#include "screens/mapwidgets/UIExpertCampaignButton.h"
#include "screens/news/WhatsNewHudButton.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::MapWidgets::UIExpertCampaignButton;
using Quintara::ServiceLocator::GameServices;

// An expert campaign locked or not, with the stars that unlock it.
class LockableExpert : public ScreensTesting::RecordingMap<Quintara::Campaign::IExpertCampaignProgression> {
public:
    bool IsUnlocked() const override { return unlocked; }
    bool IsFeatureEnabled() const override { return true; }
    bool HasFullExpertAccess() const override { return false; }
    void OnFullAccessBought() override {}
    const Quintara::Campaign::ExpertRemoteConfig& Config() const override { return config; }
    bool unlocked = false;
    Quintara::Campaign::ExpertRemoteConfig config;
};

class MapSwitchButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader); }
    void TearDown() override { GameServices::Clear(); }

    Engine::Runtime runtime;
    std::shared_ptr<ScreensTesting::RecordingLoader> loader = std::make_shared<ScreensTesting::RecordingLoader>();
};

// The expert switch hides its button when its scene starts. Wired by hand, it shows the stars that
// unlock the campaign with the lock or the star, follows classic first completions only, and a
// click on the locked campaign offers its purchase, whose success is the switch.
TEST_F(MapSwitchButtonsTest, TheExpertSwitchHidesItselfAndItsOperationsFollowTheCampaign) {
    auto* root = Engine::GameObject::Create("ExpertSwitch");
    auto* face = Engine::GameObject::Create("Button", root);
    auto* lock = Engine::GameObject::Create("Lock", root);
    auto* star = Engine::GameObject::Create("Star", root);
    auto* stars = Engine::GameObject::Create("Stars", root)->AddComponent<Engine::Text>();
    auto* button = root->AddComponent<UIExpertCampaignButton>();
    button->expertCampaignButton = Engine::Ref<Engine::GameObject>(face);
    button->lockImage = Engine::Ref<Engine::GameObject>(lock);
    button->starImage = Engine::Ref<Engine::GameObject>(star);
    button->requiredStarsText = Engine::Ref<Engine::Text>(stars);
    Engine::Testing::StepFrames(runtime, 2);
    EXPECT_FALSE(face->activeSelf()) << "hidden when its scene starts";

    auto expert = std::make_shared<LockableExpert>();
    expert->config.StarsToUnlock = 40;
    button->expertCampaign = expert;
    button->UpdateUI();
    EXPECT_EQ(stars->text, "40");
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(star->activeSelf());

    expert->unlocked = true;
    Quintara::Campaign::NewLevelCompleted expertLevel;
    expertLevel.Type = Quintara::Campaign::CampaignType::Expert;
    button->OnNewLevelCompleted(expertLevel);
    EXPECT_TRUE(lock->activeSelf()) << "an expert level changes nothing";
    Quintara::Campaign::NewLevelCompleted classicLevel;
    button->OnNewLevelCompleted(classicLevel);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(star->activeSelf());

    button->OnClickExpertCampaignButton();
    EXPECT_TRUE(loader->scenes.empty()) << "an unlocked campaign switches without a purchase";
    expert->unlocked = false;
    button->OnClickExpertCampaignButton();
    EXPECT_EQ(loader->scenes, std::vector<std::string>{"PopupExpertPurchase"});
}

// The classic switch's button asks the map's transition for the classic campaign (which, with
// none running, says so), and is let go of with its object.
TEST_F(MapSwitchButtonsTest, TheClassicSwitchsButtonAsksTheTransitionForTheClassicMap) {
    Engine::Testing::LogCapture log;
    auto* canvas = Engine::GameObject::Create("Map");
    auto& transition = Quintara::CampaignTransition::Build(*canvas);
    auto* root = Engine::GameObject::Create("ClassicSwitch", canvas);
    auto* control = root->AddComponent<Engine::Button>();
    root->SetActive(false);
    auto* button = root->AddComponent<Quintara::MapWidgets::UIClassicMapButton>();
    button->classicCampaignButton = Engine::Ref<Engine::Button>(control);
    button->campaignTransition = Engine::Ref<Quintara::CampaignTransition>(&transition);
    root->SetActive(true);
    Engine::Testing::StepFrames(runtime, 2);
    control->onClick.Invoke();
    EXPECT_EQ(log.Count("No classic campaign to switch to"), 1);
    Engine::Destroy(root);
    Engine::Testing::StepFrames(runtime, 2);
}

// The news badge removes its object when created: this edition shows no news badge.
TEST_F(MapSwitchButtonsTest, TheNewsBadgeRemovesItselfWhenCreated) {
    auto* root = Engine::GameObject::Create("WhatsNew");
    const Engine::Ref<Engine::GameObject> object(root);
    root->AddComponent<Quintara::News::WhatsNewHudButton>();
    Engine::Testing::StepFrames(runtime, 2);
    EXPECT_FALSE(object);
}

}  // namespace
