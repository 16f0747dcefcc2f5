/*
 * Runs the level-select screen from its scene arguments to the finished grid of tiles. Awake()
 * takes the package and its campaign and builds the selection model that the tiles share; Start()
 * reads from that model whether there is anything to show. StartScreen() then waits for the
 * download check and the level load without blocking the frames, and SetupScreen() fills the
 * header and the rows. When the arguments, the internet or the levels are missing, the back key is
 * still set up, so the player can leave.
 */
#include "screens/levelselect/LevelSelectGraphics.h"

#include <chrono>

#include "analytics/KVAnalytics.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignTypeInfo.h"
#include "content/config/PackageConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"
#include "framework/pool/IInstanceManager.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/levelselect/LevelSelectRules.h"
#include "screens/levelselect/LevelSelection.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "screens/tutorial/PagedTutorialAccessButtonAction.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::LevelSelect {

using Campaign::CampaignType;
using ServiceLocator::GameServices;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void LevelSelectGraphics::Awake() {
    // Both error panels are hidden before the early returns below, so neither stays visible from
    // the scene's own settings.
    Show(checkInternetConnectionParent, false);
    Show(damagedPackageParent, false);
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    auto args = loader ? loader->GetSceneArguments<Campaign::LevelSelectSceneArguments>(
                             Constants::AssetBundleNames::LevelSelect, Constants::SceneNames::LevelSelect)
                       : nullptr;
    if (!args || !args->PackageResourcesProvider) {
        Engine::Debug::LogError("[LevelSelectGraphics] Opened without a package to show");
        return;
    }
    // A null campaign and one of another kind both give null here and end in the same error. The
    // return leaves levelSelection_ empty, which sends Start() down its fallback path.
    campaignProgression_ = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(args->CampaignProgression);
    if (!campaignProgression_) {
        Engine::Debug::LogError("[LevelSelectGraphics] The campaign of package " + args->PackageResourcesProvider->Id +
                                " is not a map campaign");
        return;
    }
    packageResourcesProvider_ = args->PackageResourcesProvider;
    packageConfig_ = packageResourcesProvider_->PackageConfig();
    levelSelection_ = std::make_shared<LevelSelection>(packageResourcesProvider_, campaignProgression_);
    if (pagedTutorialAccessButton) pagedTutorialAccessButton->CampaignType = campaignProgression_->Type();
}

void LevelSelectGraphics::Start() {
    // The configuration is tested as well, since Awake() stores it without a check and
    // StartScreen() dereferences it.
    if (!levelSelection_ || !packageConfig_) {
        // Nothing to show: still a way back to the map.
        Show(loadingIndicatorParent, false);
        SetupBackKey();
        return;
    }
    StartRoutine(StartScreen());
}

Engine::Routine LevelSelectGraphics::StartScreen() {
    // A steady clock, so a change of the device's time cannot distort the measured duration.
    const auto started = std::chrono::steady_clock::now();
    Show(loadingIndicatorParent, true);
    auto downloaded =
        Campaign::BackgroundPackageDownloader::IsPackageDownloaded(*campaignProgression_, *packageConfig_);
    // The lambda refers to a local of this routine. That local lives in the coroutine's frame, so
    // the reference holds while the routine is suspended.
    co_await Engine::WaitUntil([&] { return downloaded.IsCompleted(); });
    // A check that failed counts as not downloaded. That alone does not stop the screen: with
    // internet the routine goes on to LoadPack(), and only without it does the connection panel
    // appear.
    if (!downloaded.IsCompletedSuccessfully() || !downloaded.Result()) {
        auto online = Campaign::BackgroundPackageDownloader::CheckInternetConnection();
        co_await Engine::WaitUntil([&] { return online.IsCompleted(); });
        // A failed check is treated as being offline.
        if (!online.IsCompletedSuccessfully() || !online.Result()) {
            Engine::Debug::LogWarning("[LevelSelectGraphics] Package " + packageConfig_->Id +
                                      " is not on the device and there is no internet");
            Show(loadingIndicatorParent, false);
            Show(checkInternetConnectionParent, true);
            // The panel has no tiles, but the back key (and its back button) leads to the map.
            SetupBackKey();
            co_return;
        }
    }
    auto load = levelSelection_->LoadPack();
    co_await Engine::WaitUntil([&] { return load.IsCompleted(); });
    // The outcome is judged by the levels now present and not by the status of the load, so a
    // failed load and a pack without levels end in the same panel.
    if (packageResourcesProvider_->LevelConfigs().empty()) {
        // The log names the first dependent bundle, or the package id when none is listed.
        const auto& bundles = packageConfig_->DependentAssetBundles;
        Engine::Debug::LogError("[LevelSelectGraphics] The levels of package " + packageConfig_->Id +
                                " cannot be read from \"" + (bundles.empty() ? packageConfig_->Id : bundles.front()) +
                                "\": the game's files are damaged");
        Show(loadingIndicatorParent, false);
        Show(damagedPackageParent, true);
        SetupBackKey();
        co_return;
    }
    SetupScreen();
    // The indicator goes only after the tiles are built, so it covers the building as well.
    Show(loadingIndicatorParent, false);
    // Taken after SetupScreen(), so the reported milliseconds include the checks, the load and the
    // building of the tiles.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    const auto type = campaignProgression_->Type();
    // Looked up with find(), so a type without a name is reported with an empty string instead of
    // failing.
    const auto name = Content::CampaignTypeInfo::Names.find(type);
    Analytics::KVAnalytics::Instance().SendEvent(
        "rendered_level_selection",
        {KVKit::AnalyticsParameter("time_elapsed", static_cast<double>(elapsed)),
         KVKit::AnalyticsParameter("campaign_type",
                                   name != Content::CampaignTypeInfo::Names.end() ? name->second : std::string()),
         KVKit::AnalyticsParameter("package_id", packageConfig_->Id)});
}

// Creates a row under the configured parent, or under this object when none is set. It may return
// null, and only real rows are remembered in rows_, so callers have to test the result.
LevelSelectorGroup* LevelSelectGraphics::NewRow() {
    auto* row = KVKit::KVApp::InstanceManager().InstantiateAs<LevelSelectorGroup>(
        levelSelectorGroupTemplate, levelSelectorParent ? levelSelectorParent.Get() : gameObject(), false);
    if (row) rows_.emplace_back(row);
    return row;
}

void LevelSelectGraphics::SetupScreen() {
    const auto& package = *packageResourcesProvider_;
    const auto progression = package.GetPackageProgression();
    // The total comes from the ids in the configuration, while the tiles below follow the levels
    // actually loaded. With 20 ids and 7 completed levels the text and the slider show 7 of 20,
    // whatever was loaded.
    const int total = static_cast<int>(packageConfig_->LevelIds.size());
    const bool complete = package.IsCompleted();
    if (background) background->color = packageConfig_->Color;
    if (packageNameText) packageNameText->SetKey(packageConfig_->GetTitleLocaleKey());
    if (packageProgressText)
        packageProgressText->text = LevelSelectRules::ProgressText(progression.CurrentCompletedLevels, total);
    if (progressSlider) {
        // The maximum goes first, so the value is placed in the new range. The value is set
        // without notifying, so filling the screen does not look like a player's change.
        progressSlider->SetMaxValue(static_cast<float>(total));
        progressSlider->SetValueWithoutNotify(static_cast<float>(progression.CurrentCompletedLevels));
    }
    const auto type = campaignProgression_->Type();
    if (completedPackStarImage) {
        // The star shows only for a completed package. The crown below instead changes its sprite
        // with completion and is hidden for special campaigns.
        completedPackStarImage->gameObject()->SetActive(complete);
        completedPackStarImage->sprite = type == CampaignType::Expert ? expertPackStarSprite : classicPackStarSprite;
    }
    if (crownImage) {
        crownImage->sprite = complete ? crownCompletedSprite : crownNotCompletedSprite;
        crownImage->gameObject()->SetActive(type != CampaignType::Special);
    }

    LevelSelectorGroup* row = NewRow();
    const int count = static_cast<int>(package.LevelConfigs().size());
    for (int position = 0; position < count && row; ++position) {
        // A new row is made only when a level is waiting for it, so a count that fills the last
        // row exactly leaves no empty row behind. If a row cannot be created, the loop ends.
        if (!row->HasSlotsFree()) row = NewRow();
        if (row) row->SetupLevelSelectors(levelSelection_, position);
    }
    // Only the last row can have slots left over, so it alone is completed. With three slots a
    // row, for example, seven levels would leave two of them free.
    if (row) row->CompleteWithHolder();
    SetupBackKey();
}

void LevelSelectGraphics::SetupBackKey() {
    // A second registration would overwrite the handle of the first, which could then no longer be
    // removed.
    if (isBackKeySet_) return;
    // The handler tests this reference, since a key press may come after the screen is gone.
    Engine::Ref<LevelSelectGraphics> self(this);
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->OnBackButtonClicked();
        },
        this);
    isBackKeySet_ = true;
}

// Clears the flag along with the handle, so a repeated call does nothing and SetupBackKey() could
// register again.
void LevelSelectGraphics::UnsetBackKey() {
    if (!isBackKeySet_) return;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
    isBackKeySet_ = false;
}

void LevelSelectGraphics::OnBackButtonClicked() {
    // Removed before the scene change starts, so a second press while it runs does not start
    // another one.
    UnsetBackKey();
    if (campaignProgression_) {
        campaignProgression_->GoToCampaignScene(nullptr);
        return;
    }
    // Opened without a campaign: the classic map is the way home.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::MapClassic, Constants::SceneNames::MapClassic);
}

}  // namespace Quintara::LevelSelect
