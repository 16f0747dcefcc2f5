#include "campaigns/erase/ErasedCampaignProgression.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "analytics/KVAnalytics.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "engine/core/Log.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using Persistence::KVPlayerPrefs;
using ServiceLocator::GameServices;

ErasedCampaignProgression::ErasedCampaignProgression(
    std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression,
    std::vector<std::shared_ptr<ICampaignProgression>> otherCampaignProgressions)
    : classicCampaignProgression_(std::move(classicCampaignProgression)),
      campaignProgressions_(std::move(otherCampaignProgressions)) {
    campaignProgressions_.push_back(classicCampaignProgression_);
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    erasedLevelRemoteConfig_ = remoteConfig->GetValue<ErasedLevelRemoteConfig>(ErasedLevelRemoteConfig::Key);
    if (!erasedLevelRemoteConfig_) return;
    packBlackList_.insert(erasedLevelRemoteConfig_->PackageBlackList.begin(),
                          erasedLevelRemoteConfig_->PackageBlackList.end());
    levelBlackList_.insert(erasedLevelRemoteConfig_->LevelBlackList.begin(),
                           erasedLevelRemoteConfig_->LevelBlackList.end());
}

bool ErasedCampaignProgression::IsEnabled() const {
    return erasedLevelRemoteConfig_ && classicCampaignProgression_ && erasedLevelRemoteConfig_->Enabled &&
           classicCampaignProgression_->CurrentStars() >= erasedLevelRemoteConfig_->StarsToUnlock;
}

std::shared_ptr<ICampaignProgression> ErasedCampaignProgression::SelectedCampaignProgression() const {
    return currentLevelInfo_ ? currentLevelInfo_->CampaignProgression() : nullptr;
}

std::shared_ptr<Content::CampaignConfig> ErasedCampaignProgression::CampaignConfig() const {
    auto provider = ResourcesProvider();
    return provider ? provider->Config() : nullptr;
}

std::shared_ptr<Content::ICampaignResourcesProvider> ErasedCampaignProgression::ResourcesProvider() const {
    auto selected = SelectedCampaignProgression();
    return selected ? selected->ResourcesProvider() : nullptr;
}

bool ErasedCampaignProgression::isFirstTime() const { return KVPlayerPrefs::Get(IS_FIRST_TIME_ON_ERASE_MODE, true); }

void ErasedCampaignProgression::GenerateLevelList() {
    allAvailableLevels_.Generate(campaignProgressions_, packBlackList_, levelBlackList_,
                                 erasedLevelRemoteConfig_ ? erasedLevelRemoteConfig_->TileAmountRange
                                                          : ErasedLevelRemoteConfig{}.TileAmountRange);
}

std::shared_ptr<ErasedLevelData> ErasedCampaignProgression::DrawFirstTimeLevel() const {
    const auto& levels = allAvailableLevels_.Levels();
    auto found = std::find_if(levels.begin(), levels.end(),
                              [](const auto& level) { return level->PackageID == isFirstTimePackageID; });
    if (found != levels.end()) return *found;
    return allAvailableLevels_.Draw();
}

void ErasedCampaignProgression::LoadRandomLevel() { (void)DrawAndOpenRandomLevel(); }

KVKit::Task<void> ErasedCampaignProgression::DrawAndOpenRandomLevel() {
    auto self = shared_from_this();
    GenerateLevelList();
    if (allAvailableLevels_.Empty()) {
        Engine::Debug::Log("[ErasedCampaignProgression] No level to draw");
        co_return;
    }
    auto drawn = isFirstTime() ? DrawFirstTimeLevel() : allAvailableLevels_.Draw();
    currentLevelInfo_ = drawn;
    std::string failure;
    try {
        co_await drawn->PackageResourcesProvider->LoadPack();
        auto args = std::make_shared<NonogramSceneArguments>();
        args->GameMode = Nonogram::NonogramGameMode::Erase;
        KVPlayerPrefs::Set(IS_FIRST_TIME_ON_ERASE_MODE, false);
        co_await drawn->PackageResourcesProvider->GoToLevelScene(drawn->LevelID, self, args);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty())
        Engine::Debug::LogError("[ErasedCampaignProgression] The drawn level " + drawn->LevelID +
                                " did not open: " + failure);
}

void ErasedCampaignProgression::UpdateScore(int valueToAdd) {
    if (!erasedLevelRemoteConfig_) return;
    const int target = erasedLevelRemoteConfig_->ToCompletePoints;
    const int current = persistence_.CurrentScore();
    if (current == target) return;
    const int updated = std::min(current + valueToAdd, target);
    if (updated == target)
        Analytics::KVAnalytics::Instance().SendEvent("erase_mode_reach_maximum_score",
                                                     {KVKit::AnalyticsParameter("last_score_achieved", valueToAdd)});
    persistence_.SetCurrentScore(updated);
}

bool ErasedCampaignProgression::CheckEndOfSeason(int& currentScore, int& bestScore) {
    currentScore = persistence_.CurrentScore();
    bestScore = persistence_.BestScore();
    if (!persistence_.SeasonIsRunning()) {
        persistence_.StartSeason();
        return false;
    }
    if (persistence_.SeasonHasEnded()) {
        persistence_.StartSeason();
        return true;
    }
    return false;
}

void ErasedCampaignProgression::LevelFinished(std::shared_ptr<PackageResourcesProvider>,
                                              std::shared_ptr<const Nonogram::BaseLevelConfig>) {
    if (erasedLevelRemoteConfig_) persistence_.AddScore(erasedLevelRemoteConfig_->CurrentPoints);
}

void ErasedCampaignProgression::GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[ErasedCampaignProgression] No scene loader is registered");
        return;
    }
    loader->LoadScene(Constants::AssetBundleNames::MapEvent, Constants::SceneNames::MapEvent,
                      Engine::LoadSceneMode::Single, std::move(args));
}

void ErasedCampaignProgression::GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider>) {
    GoToCampaignScene(nullptr);
}

void ErasedCampaignProgression::Dispose() {
    classicCampaignProgression_.reset();
    allAvailableLevels_.Clear();
    for (auto& progression : campaignProgressions_) progression.reset();
}

}  // namespace Quintara::Campaign
