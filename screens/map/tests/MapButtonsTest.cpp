/*
 * Checks the map's package buttons, the landing flow and the animator that follows its graphic's
 * visibility. The status, look and progress rules are static or free functions, so tables of plain
 * values cover them without a scene. The other tests create an Engine::Runtime before any game
 * object and, where something depends on time, step its frames by hand. Recording doubles stand in
 * for the scene loader and the campaign, so an opened popup is seen as a scene name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectAnchors.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/GraphicAnimatorVisibility.h"
#include "screens/map/LockedPackageMapButtonGraphics.h"
#include "screens/map/MapLandingFlow.h"
#include "screens/map/PackageStatus.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Map::ActivePackageMapButtonGraphics;
using Quintara::Map::PackageMapButtonGraphics;
using Quintara::Map::PackageStatus;
using Holder = ActivePackageMapButtonGraphics::Holder;

// Locked wins over completed: a package that is completed but not unlocked still counts as locked.
TEST(MapButtonsTest, APackagesStatusIsLockedBeforeItIsUnlockedThenActiveUntilCompleted) {
    EXPECT_EQ(Quintara::Map::PackageStatusOf(false, false), PackageStatus::Locked);
    EXPECT_EQ(Quintara::Map::PackageStatusOf(false, true), PackageStatus::Locked);
    EXPECT_EQ(Quintara::Map::PackageStatusOf(true, false), PackageStatus::Active);
    EXPECT_EQ(Quintara::Map::PackageStatusOf(true, true), PackageStatus::Completed);
}

// One row of the look table: the fields up to total are the inputs to ComputeLook, those from
// holder on the expected result.
struct LookCase {
    const char* name;
    bool costsActive;
    int cost;
    bool bought, vip;
    int completed, total;
    Holder holder;
    bool activeGroup, notBoughtGroup, alert;
    std::string progress;
    float slider;
};

// The not-bought look needs all three conditions: costs active, a price above zero and no
// purchase. A price of 0 or -1 therefore gives the active look, and so does a bought package at
// 50. The vip flag only chooses between the two active holders; an unbought package gets NotBought
// with either value.
TEST(MapButtonsTest, AnActiveButtonShowsItsPriceOnlyWhileCostsApplyAndItIsNotBought) {
    const std::vector<LookCase> cases = {
        {"costs off", false, 50, false, false, 3, 12, Holder::NonVipActive, true, false, false, "3/12", 0.25f},
        {"costs off, extra", false, 50, false, true, 0, 6, Holder::VipActive, true, false, true, "0/6", 0.0f},
        {"no price", true, 0, false, false, 0, 9, Holder::NonVipActive, true, false, true, "0/9", 0.0f},
        {"price off (-1)", true, -1, false, false, 1, 4, Holder::NonVipActive, true, false, false, "1/4", 0.25f},
        {"not bought", true, 50, false, false, 0, 9, Holder::NotBought, false, true, true, "0/9", 0.0f},
        {"not bought, extra", true, 50, false, true, 0, 9, Holder::NotBought, false, true, true, "0/9", 0.0f},
        {"bought", true, 50, true, false, 9, 9, Holder::NonVipActive, true, false, false, "9/9", 1.0f},
        {"bought, extra", true, 50, true, true, 2, 8, Holder::VipActive, true, false, false, "2/8", 0.25f},
        // A package without levels reads 0/0 and an empty bar, never a division by zero.
        {"no levels", false, -1, false, false, 0, 0, Holder::NonVipActive, true, false, true, "0/0", 0.0f},
    };
    for (const auto& c : cases) {
        // The last argument is true for all rows, so the alert varies with the completed count
        // alone: it is expected at 0 completed and gone from the first completed level on, as 1/4
        // shows.
        const auto look = ActivePackageMapButtonGraphics::ComputeLook(c.costsActive, c.cost, c.bought, c.vip,
                                                                      c.completed, c.total, true);
        EXPECT_EQ(look.holder, c.holder) << c.name;
        EXPECT_EQ(look.activeGroup, c.activeGroup) << c.name;
        EXPECT_EQ(look.notBoughtGroup, c.notBoughtGroup) << c.name;
        EXPECT_EQ(look.newlyUnlockedAlert, c.alert) << c.name;
        EXPECT_EQ(look.progressText, c.progress) << c.name;
        EXPECT_FLOAT_EQ(look.progress, c.slider) << c.name;
        // The cost text is filled in even when no price applies, so a cost of -1 is expected to
        // read "-1"; the holder and groups decide what is seen.
        EXPECT_EQ(look.costText, std::to_string(c.cost)) << c.name;
    }
}

// Covers both ends of the range: a total of zero or a negative count gives 0, and 7 of 5 gives 1
// instead of 1.4.
TEST(MapButtonsTest, TheProgressBarStaysBetweenEmptyAndFull) {
    EXPECT_EQ(PackageMapButtonGraphics::ProgressValue(0, 0), 0.0f);
    EXPECT_EQ(PackageMapButtonGraphics::ProgressValue(3, 0), 0.0f);
    EXPECT_EQ(PackageMapButtonGraphics::ProgressValue(-1, 5), 0.0f);
    EXPECT_EQ(PackageMapButtonGraphics::ProgressValue(7, 5), 1.0f);
    EXPECT_FLOAT_EQ(PackageMapButtonGraphics::ProgressValue(1, 3), 1.0f / 3);
}

// A step that reports when told to, counting its starts.
class ManualStep : public Quintara::Map::ILandingFlowStep {
public:
    // Keeps the callback instead of calling it, so the test decides when the step is finished.
    void StartStep(std::function<void()> onStepFinished) override {
        ++starts;
        finish = std::move(onStepFinished);
    }
    int starts = 0;
    std::function<void()> finish;
};

TEST(MapButtonsTest, TheLandingFlowStartsEachStepOnlyAfterTheOneBeforeReported) {
    Engine::Runtime runtime;

    auto flow = std::make_shared<Quintara::Map::ClassicMapLandingFlow>();
    // The package step without a package to animate reports at once.
    bool asked = false;
    // Returning false tells the step that no animation was started. The callback is dropped here,
    // so the step has to report by itself or the flow would stop at it.
    flow->AddStep(std::make_shared<Quintara::Map::PackageUnlockedAnimationFlowStep>([&](std::function<void()>) {
        asked = true;
        return false;
    }));
    auto first = std::make_shared<ManualStep>(), second = std::make_shared<ManualStep>();
    flow->AddStep(first);
    flow->AddStep(second);
    auto run = flow->Start();
    EXPECT_TRUE(asked);
    // No frame has been stepped yet: Start itself passes the package step and starts the first
    // manual one.
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 0);
    // Thirty frames are far more than the twelve that get past a poll below, so a second step
    // still not started means the flow is waiting for the report, not for time.
    Engine::Testing::StepFrames(runtime, 30);
    EXPECT_EQ(second->starts, 0) << "waits for the first step's report";
    first->finish();
    Engine::Testing::StepFrames(runtime, 12);  // past the 100 ms poll
    EXPECT_EQ(second->starts, 1);
    // The second step has started but not reported, so the run must still be open.
    EXPECT_FALSE(run.IsCompleted());
    second->finish();
    Engine::Testing::StepFrames(runtime, 12);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(first->starts, 1);
    // Three counts the package step along with the two manual ones.
    EXPECT_EQ(flow->completedSteps, 3);
}

// A locked button's entry points: the VIP offer popup themed for an extra package or for a main-path
// one, and the expert purchase popup.
TEST(MapButtonsTest, ALockedButtonOpensTheVipOfferOfItsKindAndTheExpertPurchase) {
    auto loader = std::make_shared<ScreensTesting::RecordingLoader>();
    // Registered before the buttons act, so the popups they open are recorded here instead of
    // being loaded.
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
    auto campaign = std::make_shared<ScreensTesting::RecordingClassic>();
    campaign->config = std::make_shared<Quintara::Content::CampaignConfig>();
    // The list that holds a package's id decides its kind: "Animals" is extra and gets the
    // all-packs offer, "Easy" is on the main path and gets the any-order one.
    campaign->config->CampaignPackageIds = {"Easy"};
    campaign->config->ExtraPackageIds = {"Animals"};
    Engine::Runtime runtime;
    for (const auto& [id, scene] : std::vector<std::pair<std::string, std::string>>{
             {"Animals", "PopupVipOfferAllPacks"}, {"Easy", "PopupVipOfferAnyOrder"}}) {
        SCOPED_TRACE(id);
        auto config = std::make_shared<Quintara::Content::PackageConfig>();
        config->Id = id;
        auto* object = Engine::GameObject::Create("Locked" + id);
        auto* button = object->AddComponent<Quintara::Map::LockedPackageMapButtonGraphics>();
        button->Setup(std::make_shared<Quintara::Campaign::PackageResourcesProvider>(config, campaign), campaign);
        // Emptied before each action, so comparing the whole list also proves that exactly one
        // scene was asked for.
        loader->scenes.clear();
        button->OpenVipOffer();
        EXPECT_EQ(loader->scenes, std::vector<std::string>{scene});
        loader->scenes.clear();
        button->OpenExpertModeStore();
        EXPECT_EQ(loader->scenes, std::vector<std::string>{"PopupExpertPurchase"});
        Engine::Destroy(object);
    }
    // The service registry is static and outlives the test, so the recording loader must be
    // removed before another test looks one up.
    Quintara::ServiceLocator::GameServices::Clear();
}

// A map element's animator runs while its graphic is on screen and stops once it is scrolled off.
TEST(MapButtonsTest, AnAnimatorRunsOnlyWhileItsGraphicIsOnScreen) {
    Engine::Runtime runtime;
    Engine::Canvas::SetScreenSize(540, 960);
    auto* root = Engine::GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
    auto* element = Engine::GameObject::Create("Crown", root);
    Engine::RectAnchors::Pin(element->rectTransform, Engine::TextAnchor::LowerLeft, {100, 100}, {100, 100});
    auto* animator = element->AddComponent<Engine::Animator>();
    element->AddComponent<Quintara::Map::GraphicAnimatorVisibility>()->animator = animator;
    // The rows share one animator and their order matters: it runs at 100, stops at 2000, beyond
    // the top edge, and must start again at 500.
    for (const auto& [y, running] : std::vector<std::pair<float, bool>>{{100, true}, {2000, false}, {500, true}}) {
        SCOPED_TRACE(y);
        element->rectTransform.anchoredPosition = {100, y};
        // One frame is enough for the visibility component to notice the move and switch the
        // animator.
        Engine::Testing::StepFrames(runtime, 1);
        EXPECT_EQ(animator->enabled(), running);
    }
    Engine::Destroy(root);
}

}  // namespace
