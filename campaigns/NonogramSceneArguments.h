/*
 * Carries a chosen level, its package and its campaign into the puzzle scene;
 * PackageResourcesProvider::GoToLevelScene fills in everything here but the game mode.
 */
#pragma once
#include <memory>
#include <string>

#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "persistence/dao/CampaignType.h"
#include "nonogram/levels/NonogramGameMode.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {

// What the puzzle scene ("nonogram"/"Nonogram") is opened with.
class NonogramSceneArguments : public SceneManagement::SceneArguments {
public:
    static constexpr const char* BundleName = "nonogram";
    static constexpr const char* SceneName = "Nonogram";

    std::string packageId;
    std::string levelId;
    // Keeps its value when GoToLevelScene is given no campaign, so fresh arguments then say
    // Classic.
    CampaignType campaign = CampaignType::Classic;
    // Null when the package model that opens the scene is not held by a shared_ptr.
    std::shared_ptr<Campaign::PackageResourcesProvider> PackageResourcesProvider;
    std::shared_ptr<ICampaignProgression> CampaignProgression;
    Nonogram::NonogramGameMode GameMode = Nonogram::NonogramGameMode::Default;
};

}  // namespace Quintara::Campaign
