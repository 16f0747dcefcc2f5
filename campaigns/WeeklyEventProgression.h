#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SurpriseLevelData.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

// What the weekly events (the surprise level, the erase-mode event) share, over the event's
// interface: a campaign without packages of its own whose levels are drawn from the source
// campaigns (the given others, then the classic campaign) into a pool, the drawn level's campaign
// standing in for its configuration and resources. Its remote record (the Record's Key) is read
// at construction and its black lists and tile range shape every pool; its season is kept in a
// Season record; its own map scene is the campaign scene and the level selection.
template <typename Interface, typename Record, typename Season>
class WeeklyEventProgression : public Interface {
public:
    // The event's map scene, and the name its log lines go under.
    struct MapScene {
        std::string Bundle;
        std::string Scene;
        std::string LogName;
    };

    // The event's interface.
    std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const override {
        return currentLevelInfo_ ? currentLevelInfo_->CampaignProgression() : nullptr;
    }
    Season& Persistence() override { return persistence_; }
    const Season& Persistence() const override { return persistence_; }
    const std::optional<Record>& RemoteConfig() const override { return remoteConfig_; }

    // ICampaignProgression
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override {
        auto provider = ResourcesProvider();
        return provider ? provider->Config() : nullptr;
    }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override {
        auto selected = SelectedCampaignProgression();
        return selected ? selected->ResourcesProvider() : nullptr;
    }
    int CurrentCompletedPackages() const override { return 0; }
    int TotalPackages() const override { return 0; }
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string&) const override {
        return nullptr;
    }
    void MarkLevelAsCompleted(const std::string&, const std::string&) override {}
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) override;
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider>) override { GoToCampaignScene(nullptr); }
    void OpenCampaignPagedTutorial() override {}
    void RefreshCurrentProgression() override {}
    int GetPackageCost(const std::string&) const override { return -1; }
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return KVKit::DateTime{}; }
    void Dispose() override;

    // Closes an ended season and starts the first one: true when a season had ended and was just
    // closed; the out values are the scores as they were before (an override where the event's
    // interface declares it).
    bool CheckEndOfSeason(int& currentScore, int& bestScore);

    const std::vector<std::shared_ptr<SurpriseLevelData>>& AllAvailableLevels() const {
        return allAvailableLevels_.Levels();
    }
    // The last draw; null before the first.
    const std::shared_ptr<SurpriseLevelData>& CurrentLevelInfo() const { return currentLevelInfo_; }

protected:
    WeeklyEventProgression(std::shared_ptr<IClassicCampaignProgression> classic,
                           std::vector<std::shared_ptr<ICampaignProgression>> others, MapScene map);

    // Rebuilds the pool from the sources (every draw does).
    void GenerateLevelPool();

    std::optional<Record> remoteConfig_;
    std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression_;
    std::vector<std::shared_ptr<ICampaignProgression>> campaignProgressions_;
    Season persistence_;
    std::shared_ptr<SurpriseLevelData> currentLevelInfo_;
    EventLevelPool allAvailableLevels_;

private:
    MapScene map_;
    std::set<std::string> packBlackList_;
    std::set<std::string> levelBlackList_;
};

template <typename Interface, typename Record, typename Season>
WeeklyEventProgression<Interface, Record, Season>::WeeklyEventProgression(
    std::shared_ptr<IClassicCampaignProgression> classic, std::vector<std::shared_ptr<ICampaignProgression>> others,
    MapScene map)
    : classicCampaignProgression_(std::move(classic)), campaignProgressions_(std::move(others)), map_(std::move(map)) {
    campaignProgressions_.push_back(classicCampaignProgression_);
    auto remoteConfig = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    remoteConfig_ = remoteConfig->GetValue<Record>(Record::Key);
    if (!remoteConfig_) return;
    packBlackList_.insert(remoteConfig_->PackageBlackList.begin(), remoteConfig_->PackageBlackList.end());
    levelBlackList_.insert(remoteConfig_->LevelBlackList.begin(), remoteConfig_->LevelBlackList.end());
}

template <typename Interface, typename Record, typename Season>
void WeeklyEventProgression<Interface, Record, Season>::GenerateLevelPool() {
    allAvailableLevels_.Generate(campaignProgressions_, packBlackList_, levelBlackList_,
                                 remoteConfig_ ? remoteConfig_->TileAmountRange : Record{}.TileAmountRange);
}

template <typename Interface, typename Record, typename Season>
bool WeeklyEventProgression<Interface, Record, Season>::CheckEndOfSeason(int& currentScore, int& bestScore) {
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

template <typename Interface, typename Record, typename Season>
void WeeklyEventProgression<Interface, Record, Season>::GoToCampaignScene(
    std::shared_ptr<SceneManagement::SceneArguments> args) {
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[" + map_.LogName + "] No scene loader is registered");
        return;
    }
    loader->LoadScene(map_.Bundle, map_.Scene, Engine::LoadSceneMode::Single, std::move(args));
}

template <typename Interface, typename Record, typename Season>
void WeeklyEventProgression<Interface, Record, Season>::Dispose() {
    classicCampaignProgression_.reset();
    allAvailableLevels_.Clear();
    for (auto& progression : campaignProgressions_) progression.reset();
}

}  // namespace Quintara::Campaign
