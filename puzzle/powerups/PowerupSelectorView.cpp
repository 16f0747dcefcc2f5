/*
 * Runs the level's powerup carousel: opening, closing, turning it and starting the chosen powerup.
 * The access button toggles Show and Hide, which lock input, play a timeline and share
 * isSelectorInTransition_ and isSelectorOpened_ so that neither starts over the other. Turning
 * moves currentPowerupIndex at once, while the icon row's rotation animation calls back later to
 * change the labels and refresh the card. A refresh goes through StartVisualsUpdate, which rebinds
 * the activate button and redraws from the selected powerup. Awake must sort the powerups before
 * an index into them means anything.
 */
#include "puzzle/powerups/PowerupSelectorView.h"

#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/ads/IRewardedAdController.h"
#include "economy/softcurrency/SoftCurrencyConfig.h"
#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "persistence/dao/PowerupDao.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "nonogram/board/NonogramBoard.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using Persistence::PowerupDao;
using Rules = PowerupSelectorRules;
using ServiceLocator::GameServices;

namespace {
// These names must match the parameters of the animator controllers. SelectorIsOpen is set as a
// bool and the others as triggers.
constexpr const char* SelectorIsOpen = "PowerupSelectorIsOpen";
constexpr const char* PointerDown = "PowerupPointerDown";
constexpr const char* PointerUp = "PowerupPointerUp";
constexpr const char* ButtonNext = "ButtonNextPowerup";
constexpr const char* ButtonPrevious = "ButtonPreviousPowerup";
constexpr const char* LabelNext = "LabelNextPowerup";
constexpr const char* LabelPrevious = "LabelPreviousPowerup";
constexpr const char* LabelReset = "LabelResetPowerup";
constexpr const char* AdOfferEnter = "AdOfferEnter";
constexpr const char* AdOfferOut = "AdOfferOut";

// An unset reference is skipped, so a scene may leave out optional parts such as the free tag or
// the alert icon.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// A name without a translation is shown as its locale key instead of an empty label.
std::string LocalizedName(const PowerupConfig& config) {
    return OstrelLocalization::UI::Localization::Get(config.NameLocaleKey).value_or(config.NameLocaleKey);
}
}  // namespace

// --- UnlockInfoGraphics, PowerupSelectorButtonsGraphics ---

void UnlockInfoGraphics::SetStarsToUnlock(int stars) {
    if (starsToUnlock) starsToUnlock->text = std::to_string(stars);
}

void PowerupSelectorButtonsGraphics::ChangeLabelToNextPowerup() {
    if (powerupSelectorGraphics) powerupSelectorGraphics->ChangeLabelToNextPowerup();
}
void PowerupSelectorButtonsGraphics::ChangeLabelToPreviousPowerup() {
    if (powerupSelectorGraphics) powerupSelectorGraphics->ChangeLabelToPreviousPowerup();
}
void PowerupSelectorButtonsGraphics::UpdatePowerupSelectorState() {
    if (powerupSelectorGraphics) powerupSelectorGraphics->UpdatePowerupSelectorState();
}

// Several frames may pass the middle or the end of one play, so two flags let each action run
// once. With a length of 0.4, the label changes on the first frame at 0.2 or later and the refresh
// runs on the first at 0.4 or later. If the next play then starts at 0.0, time has gone back from
// 0.4 and both flags clear.
void PowerupSelectorButtonsGraphics::OnRotationFrame(int direction, float seconds, float length) {
    if (seconds < lastSeconds_) labelChanged_ = refreshed_ = false;
    lastSeconds_ = seconds;
    if (!labelChanged_ && seconds >= length / 2) {
        labelChanged_ = true;
        direction > 0 ? ChangeLabelToNextPowerup() : ChangeLabelToPreviousPowerup();
    }
    // This is a separate check, not an else: one long frame that jumps past both moments still
    // changes the label and then refreshes.
    if (!refreshed_ && seconds >= length) {
        refreshed_ = true;
        UpdatePowerupSelectorState();
    }
}

// --- PowerupAccessButton ---

void PowerupAccessButton::Awake() {
    soundComponent = Engine::Ref<Audio::SoundComponent>(gameObject()->GetComponent<Audio::SoundComponent>());
}

// The press is read from the animator's state, not kept in a flag, so a release counts only if
// OnPointerDown really moved the button into a pressed state.
bool PowerupAccessButton::IsPressed() const {
    if (!animator) return false;
    const auto state = animator->GetCurrentAnimatorStateInfo(0);
    return state.IsName(PressedSmall) || state.IsName(PressedBig);
}

// Both layers must agree: the second must be in its enabled state and the first at rest in either
// size. The layer count is checked first because layer 1 is read below.
bool PowerupAccessButton::IsPressable() const {
    if (!animator || animator->layerCount() < 2) return false;
    const auto first = animator->GetCurrentAnimatorStateInfo(0);
    return animator->GetCurrentAnimatorStateInfo(1).IsName(EnabledState) &&
           (first.IsName(NormalSmall) || first.IsName(NormalBig));
}

void PowerupAccessButton::OnPointerDown(Engine::PointerEventData&) {
    if (!animator) return;
    // Clears a trigger left unconsumed by an earlier touch, which could otherwise press the button
    // when this touch is refused.
    animator->ResetTrigger(PointerDown);
    if (selectorGraphics && !selectorGraphics->IsSelectorInTransition() && IsPressable()) {
        animator->SetTrigger(PointerDown);
        // Pressed at once, so a release in the same frame still finds the press.
        animator->Evaluate(0.0f);
    }
}

void PowerupAccessButton::OnPointerUp(Engine::PointerEventData&) {
    if (!animator) return;
    animator->ResetTrigger(PointerUp);
    // A release without an accepted press, or while the carousel moves, ends here with no sound
    // and no toggle.
    if (!selectorGraphics || selectorGraphics->IsSelectorInTransition() || !IsPressed()) return;
    if (soundComponent) soundComponent->PlayAudio(0);
    // The badge goes as soon as the button is used; Hide works it out again through
    // UpdateAccessButtonBadge when the carousel closes.
    SetActive(alertIcon, false);
    animator->SetTrigger(PointerUp);
    selectorGraphics->ToggleSelectorVisibility();
}

void PowerupAccessButton::UpdateAlertBadgeVisibility(PowerupConfig& selected, bool tutorial) {
    SetActive(alertIcon,
              Rules::BadgeVisible(tutorial, selected.IsUnlocked(), PowerupDao::WasPowerupTutorialSeen(selected.Type)));
}

// --- PowerupSelectorView ---

void PowerupSelectorView::Awake() {
    // Sorting comes first because the starting index refers to the sorted list, and
    // BindActivateButton comes last because it needs the selected powerup to choose its handler.
    SortPowerups();
    SetStartingPowerupIndex();
    if (powerupBgButton) backgroundClicked_ = powerupBgButton->onClick.Subscribe([this] { TouchBackground(); });
    if (adOfferButton) adOfferClicked_ = adOfferButton->onClick.Subscribe([this] { OnVideoAdClicked(); });
    if (powerupInfoButton) infoClicked_ = powerupInfoButton->onClick.Subscribe([this] { OnPowerupInfoClicked(); });
    if (previousButton) previousClicked_ = previousButton->onClick.Subscribe([this] { MoveToPreviousPowerup(); });
    if (nextButton) nextClicked_ = nextButton->onClick.Subscribe([this] { MoveToNextPowerup(); });
    BindActivateButton();
}

void PowerupSelectorView::Start() {
    StartRoutine(InitialRefresh());
    UpdateAccessButtonBadge();
}

// The first refresh waits for the end of the frame, so settings made by other objects during that
// frame are already in place when the card is drawn.
Engine::Routine PowerupSelectorView::InitialRefresh() {
    co_await Engine::EndOfFrame();
    StartVisualsUpdate();
}

// The click, ad and back key handlers capture this view, so they are all detached before it goes
// away. Exchanging the back key handle for 0 keeps an old handle from being used again. The ad
// controller is disposed here too, so handing it to SetupVideoAdController ties its working life
// to this view.
void PowerupSelectorView::OnDestroy() {
    activateClicked_.Unsubscribe();
    backgroundClicked_.Unsubscribe();
    infoClicked_.Unsubscribe();
    adOfferClicked_.Unsubscribe();
    previousClicked_.Unsubscribe();
    nextClicked_.Unsubscribe();
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(std::exchange(backKeyHandle_, 0));
    adWatched_.Unsubscribe();
    adFailed_.Unsubscribe();
    if (videoAdController) videoAdController->Dispose();
    videoAdController.reset();
}

bool PowerupSelectorView::IsUsable(PowerupConfig& config) const {
    // The tutorial's lesson runs before the stars unlock any powerup: there every powerup is free
    // and usable.
    return tutorialState || config.IsUnlocked();
}

// The first fact is IsUsable rather than the star count alone, so whatever is decided from these
// facts treats every powerup as unlocked once tutorialState is set.
PowerupSelectorRules::Facts PowerupSelectorView::FactsOf(PowerupConfig& config) const {
    return {IsUsable(config), config.Price(), config.StarsToUnlock(), PowerupDao::WasPowerupTutorialSeen(config.Type),
            PowerupDao::WasPowerupUsed(config.Type)};
}

void PowerupSelectorView::SortPowerups() {
    // Null entries are dropped before anything dereferences the list; the code below and the
    // refresh rely on every entry being set.
    std::erase(powerupConfigs, nullptr);
    std::vector<Rules::Facts> facts;
    // The facts keep the order of powerupConfigs, so each number from SortOrder is a position in
    // the old list. An order of 2, 0, 1 puts the third powerup first.
    for (auto& config : powerupConfigs) facts.push_back(FactsOf(*config));
    std::vector<std::shared_ptr<PowerupConfig>> sorted;
    for (int index : Rules::SortOrder(facts)) sorted.push_back(powerupConfigs[index]);
    powerupConfigs = std::move(sorted);
}

void PowerupSelectorView::SetStartingPowerupIndex() {
    std::vector<Rules::Facts> facts;
    for (auto& config : powerupConfigs) facts.push_back(FactsOf(*config));
    // When the rules give no starting index, the current one stays as it is.
    if (auto start = Rules::StartingIndex(facts)) currentPowerupIndex = *start;
}

// The remainder keeps the lookup inside the list even if the index has run past its end: index 5
// with four powerups selects position 1. An empty list returns null before the division, and
// callers check for that.
std::shared_ptr<PowerupConfig> PowerupSelectorView::SelectedPowerup() const {
    if (powerupConfigs.empty()) return nullptr;
    return powerupConfigs[static_cast<size_t>(currentPowerupIndex) % powerupConfigs.size()];
}

// A powerup is judged on the force flag and on whether its type was used before, so the answer can
// change after a run. That is why each refresh binds the activate button anew.
bool PowerupSelectorView::IsCurrentPowerupFree() const {
    auto selected = SelectedPowerup();
    return selected && Rules::IsFree(forceFreePowerups, PowerupDao::WasPowerupUsed(selected->Type));
}

// Only the transition flag is checked here; Show and Hide repeat their own checks because they can
// also be started directly.
void PowerupSelectorView::ToggleSelectorVisibility() {
    if (isSelectorInTransition_) return;
    StartRoutine(isSelectorOpened_ ? Hide() : Show());
}

// Each call must be paired with one UnlockTransition, which releases the two locks in reverse
// order. A missing release would leave the level deaf to touch or to the back key.
void PowerupSelectorView::LockTransition() {
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PushLock();
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->LockTouch();
}

void PowerupSelectorView::UnlockTransition() {
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->ReleaseTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PopLock();
}

// With no director, or one that isn't playing, this finishes without waiting a frame, so Show and
// Hide also work without timelines.
Engine::Routine PowerupSelectorView::WaitForTimeline() {
    while (powerupSelectorPlayable && powerupSelectorPlayable->state() == Engine::PlayState::Playing)
        co_await Engine::NextFrame();
}

Engine::Routine PowerupSelectorView::Show() {
    if (isSelectorInTransition_ || isSelectorOpened_) co_return;
    // The balance may have changed while it was closed: the price and the button follow it.
    StartVisualsUpdate();
    if (powerupSystemGraphics) powerupSystemGraphics->SetupAnalytics();
    LockTransition();
    if (accessButtonAnimator) accessButtonAnimator->SetBool(SelectorIsOpen, true);
    // The root is switched on before the timeline plays, since Hide leaves it inactive.
    SetActive(selectorRoot, true);
    if (powerupSelectorPlayable && openTimeline) powerupSelectorPlayable->Play(openTimeline);
    if (!disableVideoRewards && videoAdController && videoAdController->IsAvailable() && adAnimator)
        adAnimator->SetTrigger(AdOfferEnter);
    // Set before the wait so that presses, toggles and further Show or Hide calls are refused
    // until the timeline ends.
    isSelectorInTransition_ = true;
    co_await WaitForTimeline();
    UnlockTransition();
    // The info popup opens by itself only for a powerup that the stars have unlocked and whose
    // tutorial is unseen. IsUnlocked takes no account of tutorialState, so access lent by the
    // lesson is not enough. Input is unlocked by now, so the popup can be used.
    if (auto selected = SelectedPowerup();
        selected && selected->IsUnlocked() && !PowerupDao::WasPowerupTutorialSeen(selected->Type))
        Tutorial::PowerupInfoGraphics::OpenPopup(selected->Type);
    // Any handler from an earlier opening is removed first, so one back key press can't reach two
    // registrations.
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [this] {
            if (isSelectorOpened_) StartRoutine(Hide());
        },
        this);
    isSelectorInTransition_ = false;
    isSelectorOpened_ = true;
}

Engine::Routine PowerupSelectorView::Hide() {
    if (isSelectorInTransition_ || !isSelectorOpened_) co_return;
    // Closes the analytics record that Show began with SetupAnalytics; the early return above
    // keeps a refused call from sending one.
    if (powerupSystemGraphics) powerupSystemGraphics->LogAnalytics();
    LockTransition();
    if (accessButtonAnimator) accessButtonAnimator->SetBool(SelectorIsOpen, false);
    if (powerupSelectorPlayable && closeTimeline) powerupSelectorPlayable->Play(closeTimeline);
    if (adAnimator) adAnimator->SetTrigger(AdOfferOut);
    PowerupSoundNames::Play(PowerupSoundNames::SelectorCloseSound, false);
    isSelectorInTransition_ = true;
    co_await WaitForTimeline();
    // The root is switched off only after the closing timeline has finished, or the card would
    // vanish before its animation was seen.
    SetActive(selectorRoot, false);
    UnlockTransition();
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(std::exchange(backKeyHandle_, 0));
    isSelectorInTransition_ = false;
    isSelectorOpened_ = false;
    // Browsing is not remembered: the selection goes back to the rules' starting powerup, then the
    // card and the badge are brought in line with it.
    SetStartingPowerupIndex();
    StartVisualsUpdate();
    UpdateAccessButtonBadge();
}

void PowerupSelectorView::TouchBackground() { StartRoutine(Hide()); }

// The index changes straight away, while the icons still show the old powerup. The rotation
// animation later calls ChangeLabelToNextPowerup at its middle and UpdatePowerupSelectorState at
// its end, through PowerupSelectorButtonsGraphics.
void PowerupSelectorView::MoveToNextPowerup() {
    if (powerupConfigs.empty()) return;
    if (selectorAnimator) selectorAnimator->SetTrigger(ButtonNext);
    PowerupSoundNames::Play(PowerupSoundNames::SelectorRotateSound, true);
    currentPowerupIndex = Rules::Next(currentPowerupIndex, static_cast<int>(powerupConfigs.size()));
    // Without a rotation animation nothing calls back: refresh at once.
    if (!selectorAnimator) UpdatePowerupSelectorState();
}

void PowerupSelectorView::MoveToPreviousPowerup() {
    if (powerupConfigs.empty()) return;
    if (selectorAnimator) selectorAnimator->SetTrigger(ButtonPrevious);
    PowerupSoundNames::Play(PowerupSoundNames::SelectorRotateSound, true);
    currentPowerupIndex = Rules::Previous(currentPowerupIndex, static_cast<int>(powerupConfigs.size()));
    if (!selectorAnimator) UpdatePowerupSelectorState();
}

void PowerupSelectorView::ChangeLabelToNextPowerup() {
    if (labelAnimator) labelAnimator->SetTrigger(LabelNext);
}

void PowerupSelectorView::ChangeLabelToPreviousPowerup() {
    if (labelAnimator) labelAnimator->SetTrigger(LabelPrevious);
}

void PowerupSelectorView::UpdatePowerupSelectorState() { StartVisualsUpdate(); }

void PowerupSelectorView::StartVisualsUpdate() {
    // Routines are started only while the view is active in the hierarchy; otherwise the request
    // is dropped, not queued.
    if (gameObject() && gameObject()->activeInHierarchy()) StartRoutine(UpdateVisualsAtEndOfFrame());
}

void PowerupSelectorView::BindActivateButton() {
    if (!activateButton) return;
    // The old handler must go first, or one tap could both check the balance and run the powerup.
    // A free powerup is bound straight to ActivatePowerup; a priced one goes through
    // TryToActivatePowerup. The choice is made at binding time, so it has to be repeated whenever
    // the selection or the free state changes.
    activateClicked_.Unsubscribe();
    if (IsCurrentPowerupFree())
        activateClicked_ = activateButton->onClick.Subscribe([this] { ActivatePowerup(); });
    else
        activateClicked_ = activateButton->onClick.Subscribe([this] { TryToActivatePowerup(); });
}

// The rules turn the facts, the free state and whether the balance covers the price into one
// status, and this method only applies it. The free tag and the stroke over the price share a
// single flag, so they always appear together.
void PowerupSelectorView::UpdateActivateButtonStatus() {
    auto selected = SelectedPowerup();
    if (!selected) return;
    const auto facts = FactsOf(*selected);
    const auto status =
        Rules::Status(facts, IsCurrentPowerupFree(), Economy::SoftCurrencyLib::HasEnoughSoftCurrency(facts.price));
    if (activateButton) activateButton->gameObject()->SetActive(status.activateVisible);
    SetActive(freeTag, status.freeTagVisible);
    SetActive(discountStroke, status.freeTagVisible);
    if (unlockInfo) {
        unlockInfo->SetStarsToUnlock(status.starsShown);
        unlockInfo->gameObject()->SetActive(status.unlockInfoVisible);
    }
    if (activateButton) {
        activateButton->interactable = status.interactable;
        // What stands on the face fades with the backing.
        if (auto* face = activateButton->gameObject()->FindChild("Face"))
            if (auto* group = face->GetComponent<Engine::CanvasGroup>())
                group->alpha = status.interactable ? 1.0f : 0.6f;
    }
}

// The icon follows IsUsable, so the tutorial shows unlocked icons. Without a sprite the slot keeps
// its former size and pivot.
void PowerupSelectorView::ShowIcon(const Engine::Ref<Engine::Image>& slot, PowerupConfig& config) {
    if (!slot) return;
    auto sprite = Art::UiSprites::Get(IsUsable(config) ? config.UnlockedIcon : config.LockedIcon);
    slot->sprite = sprite;
    // The slot takes the sprite's size and its pivot (the middle, for every UI sprite); the
    // scene sizes a slot by its scale.
    if (sprite) {
        slot->gameObject()->rectTransform.sizeDelta = sprite->NativeSize();
        slot->gameObject()->rectTransform.pivot = {0.5f, 0.5f};
    }
}

Engine::Routine PowerupSelectorView::UpdateVisualsAtEndOfFrame() {
    if (powerupConfigs.empty()) co_return;
    BindActivateButton();
    UpdateActivateButtonStatus();
    const int count = static_cast<int>(powerupConfigs.size());
    const auto slots = Rules::SlotIndexes(currentPowerupIndex, count);
    // The order of this array must match the order of SlotIndexes, from the far previous slot to
    // the far next one. The two outer slots hold icons ready to turn into view.
    const Engine::Ref<Engine::Image> images[SlotCount] = {preloadedPreviousPowerupIcon, previousPowerupIcon,
                                                          currentPowerupIcon, nextPowerupIcon,
                                                          preloadedNextPowerupIcon};
    for (int i = 0; i < SlotCount; ++i) ShowIcon(images[i], *powerupConfigs[slots[i]]);
    if (labelAnimator) labelAnimator->SetTrigger(LabelReset);
    // The label reset trigger gets a frame to act before the texts are replaced. The list and the
    // index are read again afterwards, because either may have changed during the wait.
    co_await Engine::NextFrame();
    if (powerupConfigs.empty()) co_return;
    const int current = currentPowerupIndex % count;
    const int previous = Rules::Previous(current, count), next = Rules::Next(current, count);
    if (previousPowerupLabel) previousPowerupLabel->text = LocalizedName(*powerupConfigs[previous]);
    if (currentPowerupLabel) currentPowerupLabel->text = LocalizedName(*powerupConfigs[current]);
    if (nextPowerupLabel) nextPowerupLabel->text = LocalizedName(*powerupConfigs[next]);
    if (priceText) priceText->text = std::to_string(powerupConfigs[current]->Price());
}

void PowerupSelectorView::UpdateAccessButtonBadge() {
    if (accessButtonGraphics)
        if (auto selected = SelectedPowerup())
            accessButtonGraphics->UpdateAlertBadgeVisibility(*selected, tutorialState);
}

void PowerupSelectorView::TryToActivatePowerup() {
    auto selected = SelectedPowerup();
    if (!selected) return;
    // The balance is checked at the moment of the tap, whatever the button showed: enough runs the
    // powerup, too little opens the shop popup.
    Economy::SoftCurrencyLib::ActIfEnoughSoftCurrency(
        selected->Price(), [this] { ActivatePowerup(); }, [this] { NotEnoughSC(); });
}

void PowerupSelectorView::NotEnoughSC() { Shop::ShopPopupGraphics::OpenPopup(Shop::ShopPopupGraphics::NotEnoughSC); }

void PowerupSelectorView::ActivatePowerup() {
    auto selected = SelectedPowerup();
    // The run needs the board as well as the powerup; if any of them is missing, the tap does
    // nothing.
    if (!selected || !powerupSystemGraphics || !nonogramGraphics || !nonogramGraphics->Board()) return;
    StartRoutine(powerupSystemGraphics->Run(*nonogramGraphics->Board(), selected,
                                            Engine::Ref<PowerupSelectorGraphics>(this), IsCurrentPowerupFree()));
    StartVisualsUpdate();
}

void PowerupSelectorView::OnPowerupInfoClicked() {
    auto selected = SelectedPowerup();
    if (!selected) return;
    // The look at the info is noted in the analytics only when a logger exists; the popup opens
    // either way.
    if (powerupSystemGraphics && powerupSystemGraphics->AnalyticsLogger)
        powerupSystemGraphics->AnalyticsLogger->MarkPowerupInfoChecked();
    Tutorial::PowerupInfoGraphics::OpenPopup(selected->Type);
}

void PowerupSelectorView::SetTutorialState() {
    tutorialState = true;
    currentPowerupIndex = 0;
    StartVisualsUpdate();
    // The flag must be set before BindActivateButton, which reads it to pick the handler. The
    // button is updated directly as well, because StartVisualsUpdate does nothing while the view
    // is inactive.
    forceFreePowerups = true;
    disableVideoRewards = true;
    BindActivateButton();
    UpdateActivateButtonStatus();
}

void PowerupSelectorView::SetFreePowerup() {
    forceFreePowerups = true;
    BindActivateButton();
    UpdateActivateButtonStatus();
}

void PowerupSelectorView::SetNavigationButtonsInteractable(bool interactable) {
    if (selectorAnimator) selectorAnimator->SetEnabled(interactable);
    SetActive(navigationsButtons, interactable);
}

// The access button, the background and the animator bool change together. PowerupAccessButton
// decides on the animator's state, so changing the button's flag alone would not stop its press.
void PowerupSelectorView::SetAccessButtonInteractable(bool interactable) {
    if (powerupAccessButton) powerupAccessButton->interactable = interactable;
    if (powerupBgButton) powerupBgButton->interactable = interactable;
    if (accessButtonAnimator) accessButtonAnimator->SetBool(PowerupAccessButton::InteractableParameter, interactable);
}

// The amount shown in the offer is the same stored value that OnAdSuccessfullyWatched later pays
// out; it starts at 0 until it is set.
void PowerupSelectorView::SetupVideoAd() {
    videoRewardValue = Economy::SoftCurrencyConfig::Load().VideoRewardAmount;
    if (adOfferText) adOfferText->text = "+ " + std::to_string(videoRewardValue);
}

void PowerupSelectorView::SetupVideoAdController(std::shared_ptr<Economy::Ads::IRewardedAdController> controller) {
    // The old controller's subscriptions are dropped before it is replaced, so a late event from
    // it can't pay a reward here. Passing null simply removes the offer.
    adWatched_.Unsubscribe();
    adFailed_.Unsubscribe();
    videoAdController = std::move(controller);
    if (!videoAdController) return;
    adWatched_ = videoAdController->OnAdSuccessfullyWatched.SubscribeScoped([this] { OnAdSuccessfullyWatched(); });
    adFailed_ = videoAdController->OnFailedToWatchAd.SubscribeScoped([] {});
    if (!videoAdController->IsAvailable()) videoAdController->RequestRewardedVideoAd();
}

void PowerupSelectorView::OnVideoAdClicked() {
    // Availability is checked again on the tap, since the video that was ready when the carousel
    // opened may be gone.
    if (!videoAdController || !videoAdController->IsAvailable()) return;
    videoAdController->ShowAd();
    if (adAnimator) adAnimator->SetTrigger(AdOfferOut);
}

void PowerupSelectorView::OnAdSuccessfullyWatched() {
    // The reward is credited before the animation, so it doesn't depend on the animation
    // finishing. Touch stays locked until the animation's callback releases it, or is released at
    // once when there is no animation service.
    Economy::SoftCurrencyLib::AwardSoftCurrency(videoRewardValue, Economy::CreditsReasons::RewardedVideoWatched);
    auto touch = GameServices::GetService<SceneManagement::ITouchLocker>();
    if (touch) touch->LockTouch();
    if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
        animation->PlayCurrencyEarningAnimation(videoRewardValue, nullptr, [touch] {
            if (touch) touch->ReleaseTouch();
        });
    else if (touch)
        touch->ReleaseTouch();
    OnRewardedVideoWatched.Invoke();
}

}  // namespace Quintara::Nonogram
