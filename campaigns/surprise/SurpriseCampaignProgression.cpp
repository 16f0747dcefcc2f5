#include "campaigns/surprise/SurpriseCampaignProgression.h"

#include <exception>
#include <utility>

#include "campaigns/PackageResourcesProvider.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "engine/core/Log.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/sql/IDatabase.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using ServiceLocator::GameServices;

SurpriseCampaignProgression::SurpriseCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classic,
                                                         std::vector<std::shared_ptr<ICampaignProgression>> others)
    : classicCampaignProgression_(std::move(classic)), campaignProgressions_(std::move(others)) {
    campaignProgressions_.push_back(classicCampaignProgression_);
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    remoteConfig_ = remoteConfig->GetValue<SurpriseLevelRemoteConfig>(SurpriseLevelRemoteConfig::Key);
    if (!remoteConfig_) return;
    packBlackList_.insert(remoteConfig_->PackageBlackList.begin(), remoteConfig_->PackageBlackList.end());
    levelBlackList_.insert(remoteConfig_->LevelBlackList.begin(), remoteConfig_->LevelBlackList.end());
}

bool SurpriseCampaignProgression::IsEnabled() const {
    return remoteConfig_ && classicCampaignProgression_ && remoteConfig_->Enabled &&
           classicCampaignProgression_->CurrentStars() >= remoteConfig_->StarToUnlock;
}

int SurpriseCampaignProgression::SCPrice() const { return remoteConfig_ ? remoteConfig_->SCPrice : 0; }

std::shared_ptr<ICampaignProgression> SurpriseCampaignProgression::SelectedCampaignProgression() const {
    return currentLevelInfo_ ? currentLevelInfo_->CampaignProgression() : nullptr;
}

std::shared_ptr<Content::CampaignConfig> SurpriseCampaignProgression::CampaignConfig() const {
    auto provider = ResourcesProvider();
    return provider ? provider->Config() : nullptr;
}

std::shared_ptr<Content::ICampaignResourcesProvider> SurpriseCampaignProgression::ResourcesProvider() const {
    auto selected = SelectedCampaignProgression();
    return selected ? selected->ResourcesProvider() : nullptr;
}

void SurpriseCampaignProgression::GenerateSurpriseLevelList() {
    allAvailableLevels_.Generate(
        campaignProgressions_, packBlackList_, levelBlackList_,
        remoteConfig_ ? remoteConfig_->TileAmountRange : SurpriseLevelRemoteConfig{}.TileAmountRange);
}

void SurpriseCampaignProgression::LoadRandomLevel() { (void)PickAndOpenRandomLevel(); }

KVKit::Task<void> SurpriseCampaignProgression::PickAndOpenRandomLevel() {
    auto self = shared_from_this();
    GenerateSurpriseLevelList();
    auto picked = allAvailableLevels_.Draw();
    if (!picked) {
        Engine::Debug::Log("[SurpriseCampaignProgression] No level to pick");
        co_return;
    }
    currentLevelInfo_ = picked;
    std::string failure;
    try {
        co_await picked->PackageResourcesProvider->LoadPack();
        co_await picked->PackageResourcesProvider->GoToLevelScene(picked->LevelID, self);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty())
        Engine::Debug::LogError("[SurpriseCampaignProgression] The picked level " + picked->LevelID +
                                " did not open: " + failure);
}

bool SurpriseCampaignProgression::CheckEndOfSeason(int& currentScore, int& bestScore) {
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

void SurpriseCampaignProgression::LevelFinished(std::shared_ptr<PackageResourcesProvider>,
                                                std::shared_ptr<const Nonogram::BaseLevelConfig>) {
    if (remoteConfig_) persistence_.AddScore(remoteConfig_->BrainPoints);
}

bool SurpriseCampaignProgression::HasInteractedWithFeatureToday() {
    auto database = GameServices::GetService<Persistence::IDatabase>();
    return database && Persistence::SurpriseLevelsDao::LoadDaoForDate(*database, SeasonClock::Now()).has_value();
}

void SurpriseCampaignProgression::MarkInteractedWithFeatureToday() {
    if (auto database = GameServices::GetService<Persistence::IDatabase>())
        Persistence::SurpriseLevelsDao::SaveDaoForDate(*database, SeasonClock::Now());
}

void SurpriseCampaignProgression::GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[SurpriseCampaignProgression] No scene loader is registered");
        return;
    }
    loader->LoadScene(Constants::AssetBundleNames::MapSurpriseLevel, Constants::SceneNames::MapSurpriseLevel,
                      Engine::LoadSceneMode::Single, std::move(args));
}

void SurpriseCampaignProgression::GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider>) {
    GoToCampaignScene(nullptr);
}

void SurpriseCampaignProgression::Dispose() {
    classicCampaignProgression_.reset();
    allAvailableLevels_.Clear();
    for (auto& progression : campaignProgressions_) progression.reset();
}

}  // namespace Quintara::Campaign
