/*
 * Decides which configured surveys are on offer and opens the popup for one of them. Nothing is
 * cached: each query reads the remote config, the completion rows and the current stars again, so
 * MarkSurveyAsDone takes a survey off the next list simply by writing its row.
 */
#include "screens/survey/SurveyController.h"

#include <memory>
#include <utility>

#include "campaigns/IClassicCampaignProgression.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "screens/survey/SurveySceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Survey {

using ServiceLocator::GameServices;

// With a range of 10 to 20, a player with 10 or 20 stars qualifies and one with 21 does not. A
// range whose start exceeds its end matches nobody.
bool SurveyController::IsSurveyAvailable(const SurveyInfo& survey) {
    if (Persistence::CompletedSurveyDao::GetSurveyCompletionPersistence(survey.Id)) return false;
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    if (!classic) return false;
    const int stars = classic->CurrentStars();
    return stars >= survey.StarsRangeFrom && stars <= survey.StarsRangeTo;
}

std::vector<SurveyInfo> SurveyController::GetAvailableSurveys() {
    std::vector<SurveyInfo> available;
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    // A missing config service or value gives an empty list, the same result as having no survey
    // on offer.
    if (!remoteConfig) return available;
    const auto config = remoteConfig->GetValue<SurveyRemoteConfig>(SurveyRemoteConfig::Key);
    if (!config) return available;
    for (const auto& survey : config->SurveyList)
        if (IsSurveyAvailable(survey)) available.push_back(survey);
    return available;
}

std::optional<SurveyInfo> SurveyController::GetFirstAvailableSurvey() {
    auto available = GetAvailableSurveys();
    if (available.empty()) return std::nullopt;
    // The config's order is kept by the filter, so it sets the priority between surveys.
    return available.front();
}

void SurveyController::MarkSurveyAsDone(const SurveyInfo& survey) {
    Persistence::CompletedSurveyDao::PersistCompletedSurvey(survey.Id);
}

void SurveyController::OpenSurveyPopup(const SurveyInfo& survey, std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[SurveyController] No scene loader to open the survey");
        return;
    }
    // The popup reads these arguments back in its OnAwake, under the same bundle and scene names.
    auto args = std::make_shared<SurveySceneArgument>();
    args->SurveyInfo = survey;
    args->OnClose = std::move(onClose);
    loader->LoadScene(Constants::AssetBundleNames::PopupSurvey, Constants::SceneNames::PopupSurvey,
                      Engine::LoadSceneMode::Additive, args);
}

}  // namespace Quintara::Survey
