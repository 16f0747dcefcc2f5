/*
 * Fills one level tile from the selection model and decides what a tap on it does. Setup() has to
 * run first: it stores the model and the level the other methods work on, then chooses look and
 * tap by availability. SetupLockedByAd() can follow it to put the tile behind a rewarded ad, with
 * listeners that keep the ad tags current. Both store their tap handler in the same single
 * subscription, and OnDestroy() ends the link to the ad controller.
 */
#include "screens/levelselect/LevelSelectButtonGraphics.h"

#include <algorithm>
#include <stdexcept>

#include "campaigns/PackageResourcesProvider.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/RewardedAdController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/levelselect/LevelSelection.h"
#include "screens/popups/FailedActionGraphics.h"
#include "startup/constants/AdLocations.h"

namespace Quintara::LevelSelect {

namespace {

// The level's solution as a picture, one pixel a cell, painted cells in the ink.
std::shared_ptr<Engine::Sprite> SolutionPicture(const Nonogram::BaseLevelConfig& level, Engine::Color ink) {
    // A level without cells still yields a 1 by 1 clear texture, while the loops run over the true
    // size and paint nothing.
    const int width = std::max(1, level.Width()), height = std::max(1, level.Height());
    auto texture = std::make_shared<Engine::Texture>(width, height, Engine::Color::clear());
    texture->filterMode = Engine::FilterMode::Point;
    // Row 0 of the solution is the top; texture rows go up.
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (level.Solution.Get(x, y)) texture->SetPixel(x, height - 1 - y, ink);
    // Applied after the last pixel. With ten rows, solution row 3 is painted at texture row 10 - 1
    // - 3 = 6.
    texture->Apply();
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
}

// View references are optional: one that is not set is skipped.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void LevelSelectButtonGraphics::Setup(std::shared_ptr<LevelSelection> levelSelectionModel, int levelIndex) {
    levelSelection_ = std::move(levelSelectionModel);
    const auto& package = levelSelection_ ? levelSelection_->PackageResourcesProvider() : nullptr;
    // Catches a missing model, a missing package and a position outside the list. The return comes
    // before any view is touched and leaves levelConfig_ as it was, null on a new tile, which
    // SetupLockedByAd() checks for.
    if (!package || levelIndex < 0 || levelIndex >= static_cast<int>(package->LevelConfigs().size())) {
        Engine::Debug::LogError("[LevelSelectButtonGraphics] No level at position " + std::to_string(levelIndex));
        return;
    }
    levelConfig_ = package->LevelConfigs()[levelIndex];
    // The record is kept by value and the texts are written once below, so the tile shows the
    // progress as of this call. Run Setup() again to show a later result.
    levelDao_ = package->GetLevelProgressWithDefault(levelConfig_->Id);

    // Both tags start hidden, since they belong only to a tile that SetupLockedByAd() sets up.
    Show(availableVideoAdTag, false);
    Show(unavailableVideoAdTag, false);
    if (levelNumberText) levelNumberText->text = LevelSelectRules::LevelNumberText(levelIndex);
    if (boardSizeText)
        boardSizeText->text = LevelSelectRules::BoardSizeText(levelConfig_->Width(), levelConfig_->Height());
    Show(pausedObject, levelSelection_->HasUnfinishedSaveState(levelConfig_->Id));
    if (timerText)
        timerText->text = LevelSelectRules::RecordTimeText(levelDao_.HasRecordTime(), levelDao_.FastestTimeInSeconds);

    availabilityStatus_ = levelSelection_->GetLevelAvailability(levelIndex);
    switch (availabilityStatus_) {
        case LevelAvailability::Completed:
            if (titleText) titleText->SetKey(LevelSelectRules::LevelTitleKey(levelConfig_->Id));
            if (solutionImage) {
                solutionImage->sprite = SolutionPicture(*levelConfig_, solutionColor);
                solutionImage->preserveAspect = true;
                // White leaves the picture in its own ink. ShowLocked() tints the same image, so
                // the tint has to be set here too.
                solutionImage->color = Engine::Color::white();
            }
            SetBox(boxCompleted, boxCompletedColor, textOnBoxCompleted);
            // Must follow SetBox(), which gives the timer text the same ink as the other labels
            // and would overwrite this colour.
            if (timerText) timerText->color = timerCompletedColor;
            MakeClickable();
            break;
        // An open but unfinished level keeps the look its views already have and only becomes
        // tappable.
        case LevelAvailability::Available:
            MakeClickable();
            break;
        case LevelAvailability::Locked:
            ShowLocked();
            break;
        // Nothing is set up here; the look and the tap of such a tile come from SetupLockedByAd(),
        // which the caller runs separately.
        case LevelAvailability::LockedByAd:
            break;
        default:
            throw std::out_of_range("LevelSelectButtonGraphics: availability out of range");
    }
}

// Without a sprite the box keeps its image and tint, but the labels still take the ink.
void LevelSelectButtonGraphics::SetBox(const std::shared_ptr<Engine::Sprite>& sprite, Engine::Color tint,
                                       Engine::Color ink) {
    if (boxImage && sprite) {
        boxImage->sprite = sprite;
        boxImage->type = Engine::Image::Type::Sliced;
        boxImage->color = tint;
    }
    for (const auto* label : {&levelNumberText, &boardSizeText, &timerText})
        if (*label) (*label)->color = ink;
}

void LevelSelectButtonGraphics::ShowLocked() {
    SetBox(boxLocked, boxLockedColor, textOnBoxLocked);
    if (solutionImage) {
        solutionImage->sprite = imageLocked;
        solutionImage->preserveAspect = true;
        solutionImage->color = imageLockedColor;
    }
}

void LevelSelectButtonGraphics::ShowAdTags(bool available) {
    Show(availableVideoAdTag, available);
    Show(unavailableVideoAdTag, !available);
}

void LevelSelectButtonGraphics::SetupLockedByAd() {
    // Does nothing unless Setup() has found a level.
    if (!levelConfig_ || !levelSelection_) return;
    ShowLocked();
    auto controller = Economy::Ads::RewardedAdController::ForRegisteredAdapter(
        Constants::AdLocations::ProgressionLevelSelectionRewardedAdLocation);
    // Without an ad network the level cannot be unlocked here: it stays locked.
    if (!controller) return;
    // Kept in the member because the tap handler and OnDestroy() need it after this method
    // returns.
    rewardedAdController = controller;
    ShowAdTags(controller->IsAvailable());
    // The handlers below test this reference before they use the tile, since an ad event may
    // arrive after the tile is gone.
    const Engine::Ref<LevelSelectButtonGraphics> self(this);
    adListeners_.push_back(controller->OnAdRequestValid.SubscribeScoped([self] {
        if (self) self->ShowAdTags(true);
    }));
    adListeners_.push_back(controller->OnAdRequestInvalid.SubscribeScoped([self] {
        if (self) self->ShowAdTags(false);
    }));
    // The level is marked as bought before it is selected, so the selection already finds it
    // unlocked.
    adListeners_.push_back(controller->OnAdSuccessfullyWatched.SubscribeScoped([self] {
        if (!self || !self->levelSelection_ || !self->levelConfig_) return;
        if (const auto& package = self->levelSelection_->PackageResourcesProvider())
            package->MarkLevelAsBought(self->levelConfig_->Id);
        self->levelSelection_->SelectLevel(self->levelConfig_->Id);
    }));
    adListeners_.push_back(controller->OnFailedToWatchAd.SubscribeScoped(
        [] { Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr); }));
    // Requested only after the listeners are attached, so that even an immediate answer updates
    // the tags.
    if (!controller->IsAvailable()) controller->RequestRewardedVideoAd();
    if (selectLevelButton)
        click_ = selectLevelButton->onClick.Subscribe([self] {
            if (!self || !self->rewardedAdController) return;
            // Asked again at each tap, because an ad that was ready when the tile was set up may
            // be gone by now.
            if (self->rewardedAdController->IsAvailable()) {
                self->rewardedAdController->ShowAd();
            } else {
                Economy::Ads::FeedbackAdNotReady::Show();
                self->rewardedAdController->RequestRewardedVideoAd();
            }
        });
}

void LevelSelectButtonGraphics::OnDestroy() {
    // The listeners go before the controller is disposed, so disposal cannot call back into this
    // tile. Moving the pointer out leaves the member null, and a second call would find nothing to
    // dispose.
    adListeners_.clear();
    if (auto controller = std::move(rewardedAdController)) controller->Dispose();
}

void LevelSelectButtonGraphics::MakeClickable() {
    if (!selectLevelButton) return;
    // The handler holds the model weakly and has its own copy of the id. It needs nothing from the
    // tile, does not keep the model alive, and ignores a tap once the model is gone.
    std::weak_ptr<LevelSelection> model = levelSelection_;
    const std::string levelId = levelConfig_->Id;
    click_ = selectLevelButton->onClick.Subscribe([model, levelId] {
        if (auto selection = model.lock()) selection->SelectLevel(levelId);
    });
}

}  // namespace Quintara::LevelSelect
