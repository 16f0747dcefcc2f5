/*
 * Runs the popup that asks which of two saves to keep. The scene arguments bring a comparer, whose
 * figures OnAwake writes into the labels, and a callback that waits for the choice. Picking a side
 * records it and unlocks the confirm button; Confirm, CancelSync and OnDestroy then reply through
 * Answer, which lets the first reply through and drops the rest.
 */
#include "screens/cloud/SolveSaveConflictGraphics.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "framework/time/DateTimeTicks.h"
#include "presentation/ostrellocalization/Localization.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Cloud {

using Persistence::CloudSaveConflictSolution;
using ServiceLocator::GameServices;

void SolveSaveConflictGraphics::OpenPopup(
    std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> sceneArguments) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        // Nothing can ask the player: the conflict is not left waiting.
        Engine::Debug::LogError("[SolveSaveConflictGraphics] No scene loader: the conflict is cancelled");
        if (sceneArguments && sceneArguments->SolveConflict)
            sceneArguments->SolveConflict(CloudSaveConflictSolution::Cancel);
        return;
    }
    loader->LoadScene(Constants::AssetBundleNames::PopupSolveCloudSaveConflict,
                      Constants::SceneNames::PopupSolveCloudSaveConflict, Engine::LoadSceneMode::Additive,
                      std::move(sceneArguments));
}

// A save played 47 hours ago gets the sentence with the time since; at 48 hours or more it gets a
// date label, or an empty text when no label can be made.
std::string SolveSaveConflictGraphics::LastPlayedText(const KVKit::DateTime& time, const KVKit::DateTime& now) {
    using DailyLevel::DateTimeLocalization;
    using KVKit::DateTimeTicks;
    const auto span = DateTimeLocalization::Duration(DateTimeTicks::ToTicks(now) - DateTimeTicks::ToTicks(time));
    if (span >= std::chrono::hours(48)) return DateTimeLocalization::GetTimestampLabel(time).value_or("");
    return OstrelLocalization::UI::Localization::GetAndFormat(DIFFERENCE_DATE_KEY,
                                                              {DateTimeLocalization::DoubleUnitTimeSpanBeautify(span)});
}

void SolveSaveConflictGraphics::OnAwake() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    auto arguments = loader ? std::dynamic_pointer_cast<Initialization::SolveSaveConflictSceneArguments>(
                                  loader->GetSceneArguments(Constants::AssetBundleNames::PopupSolveCloudSaveConflict,
                                                            Constants::SceneNames::PopupSolveCloudSaveConflict))
                            : nullptr;
    // Taken over before the check of the comparer: even a popup with nothing to show can then
    // still answer Cancel.
    if (arguments) onConflictSolve = arguments->SolveConflict;
    if (auto* button = confirmButton.Get()) button->interactable = false;
    if (!arguments || !arguments->ConflictComparer) {
        Engine::Debug::LogError("[SolveSaveConflictGraphics] Opened without the two saves");
        return;
    }
    const auto& comparer = *arguments->ConflictComparer;
    auto set = [](const Engine::Ref<Engine::Text>& label, const std::string& text) {
        if (auto* l = label.Get()) l->text = text;
    };
    set(clearedLevelsLocal, std::to_string(comparer.ClearedLevelsLocal()));
    set(clearedLevelsCloud, std::to_string(comparer.ClearedLevelsRemote()));
    set(totalCrownsLocal, std::to_string(comparer.PacksCompletedLocal()));
    set(totalCrownsCloud, std::to_string(comparer.PacksCompletedRemote()));
    // One `now` serves both labels, so the two times are measured from the same moment.
    const auto now = KVKit::DateTime::UtcNow();
    set(lastPlayedTextLocal, LastPlayedText(comparer.LastPlayedTimeLocal(), now));
    set(lastPlayedTextCloud, LastPlayedText(comparer.LastPlayedTimeRemote(), now));
}

// Both animators are set at each pick, so choosing the cloud after the device lights one frame and
// puts out the other. The pick can be changed until Confirm.
void SolveSaveConflictGraphics::Pick(CloudSaveConflictSolution solution) {
    if (auto* button = confirmButton.Get()) button->interactable = true;
    if (auto* animator = selectLocalAnimator.Get())
        animator->SetBool(SELECTED_PARAMETER, solution == CloudSaveConflictSolution::Local);
    if (auto* animator = selectCloudAnimator.Get())
        animator->SetBool(SELECTED_PARAMETER, solution == CloudSaveConflictSolution::Remote);
    saveOptionPicked = solution;
}

void SolveSaveConflictGraphics::PickLocal() { Pick(CloudSaveConflictSolution::Local); }

void SolveSaveConflictGraphics::PickCloud() { Pick(CloudSaveConflictSolution::Remote); }

// The field is emptied before the call, so if the callback leads back here, say by destroying the
// popup, the second Answer finds nothing to call.
void SolveSaveConflictGraphics::Answer(CloudSaveConflictSolution solution) {
    // Called once: the first answer wins, later ones (and the one on unloading) are dropped.
    auto callback = std::exchange(onConflictSolve, nullptr);
    if (callback) callback(solution);
}

void SolveSaveConflictGraphics::Confirm() {
    if (saveOptionPicked == CloudSaveConflictSolution::Cancel) return;  // nothing picked yet
    Answer(saveOptionPicked);
    ClosePopup();
}

void SolveSaveConflictGraphics::CancelSync() {
    Answer(CloudSaveConflictSolution::Cancel);
    // Cancel also stands for no pick, so a Confirm after this returns at its first line.
    saveOptionPicked = CloudSaveConflictSolution::Cancel;
    ClosePopup();
}

void SolveSaveConflictGraphics::OnDestroy() {
    // After Confirm or CancelSync the callback is already gone and this does nothing; otherwise
    // whoever waits is released with Cancel.
    Answer(CloudSaveConflictSolution::Cancel);
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Cloud
