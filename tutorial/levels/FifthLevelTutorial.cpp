/*
 * Teaches the powerup carousel in one coroutine, InternalRun, whose waits hold back the next step
 * until a text, a spotlight, a polled condition or a signal is done. A skip or a failure can end
 * the lesson between any two steps, so EndTutorial repeats the clean-up that the later steps would
 * have done. Work on the carousel goes through powerupsGraphics, which may be empty and is tested
 * before use.
 */
#include "tutorial/levels/FifthLevelTutorial.h"

#include <memory>

#include "economy/ads/AdvertisementRemoteConfig.h"
#include "engine/ui/Text.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/signals/PowerupFinishedSignal.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "puzzle/hud/LevelHud.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using Anchor = FocusArrow::Anchor;

namespace {

// The lower-left corner of a rectangle from its anchors, and setting it with the upper-right one
// kept.
Engine::Vector2 OffsetMin(const Engine::RectTransform& rect) {
    return {rect.anchoredPosition.x - rect.sizeDelta.x * rect.pivot.x,
            rect.anchoredPosition.y - rect.sizeDelta.y * rect.pivot.y};
}
void SetOffsetMin(Engine::RectTransform& rect, Engine::Vector2 offsetMin) {
    // The upper-right corner is worked out before sizeDelta changes, as it depends on the old
    // size. With pivot y 0, anchored y 100 and height 120 the top is 220; a new lower edge of 150
    // then gives height 70 and anchored y 150.
    const Engine::Vector2 offsetMax{rect.anchoredPosition.x + rect.sizeDelta.x * (1.0f - rect.pivot.x),
                                    rect.anchoredPosition.y + rect.sizeDelta.y * (1.0f - rect.pivot.y)};
    rect.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    rect.anchoredPosition = {offsetMin.x + rect.sizeDelta.x * rect.pivot.x,
                             offsetMin.y + rect.sizeDelta.y * rect.pivot.y};
}

}  // namespace

void FifthLevelTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<FifthLevelTutorial>();
    TutorialTemplates::BuildGuidedParts(root, *tutorial);

    // The note sits just over the level's bottom bar, centred and clear of the powerup button at
    // the right.
    constexpr float kPowerupButton = Art::UiStyle::IconButtonSize;
    auto* note = Engine::GameObject::Create("LogicToolsFreeText", &root);
    auto& rt = note->rectTransform;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    // The anchors span the parent's width, so a negative x is an inset: if margin, button and
    // space add up to 200, a parent 1080 wide leaves the note 680.
    rt.sizeDelta = {-2 * (Art::UiStyle::ScreenMargin + kPowerupButton + Art::UiStyle::Space5), 120};
    rt.anchoredPosition = {0, Nonogram::LevelHud::BottomBarHeight + Art::UiStyle::Space3};
    auto* text = note->AddComponent<Engine::Text>();
    text->font = Art::UiStyle::TitleFont();
    text->fontSize = Art::UiStyle::HeadingSize;
    text->autoSize = true;
    text->fontSizeMin = Art::UiStyle::CaptionSize;
    text->fontSizeMax = Art::UiStyle::HeadingSize;
    text->color = Art::UiStyle::Accent;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    note->AddComponent<OstrelLocalization::UI::TextLocalize>();
    note->SetActive(false);
    tutorial->logicToolsFreeText = Engine::Ref<Engine::GameObject>(note);
}

void FifthLevelTutorial::StartTutorial() {
    if (powerupsGraphics) powerupsGraphics->SetTutorialState();
    LevelTutorialGraphics::StartTutorial();
}

// Must work from whatever step the lesson has reached: before step 3 the access button is still
// hidden, and during steps 4 to 7 the carousel is locked. The flag tells whether the back-key
// action is still registered, so that it is not removed a second time after step 6.
void FifthLevelTutorial::EndTutorial() {
    ShowPowerups();
    if (powerupsGraphics) powerupsGraphics->SetFreePowerup();
    DismissFreePowerupStaticText();
    LockPowerup(false);
    if (duringPowerupSelection) {
        RemoveBackKeyAction(levelBackKey_);
        levelBackKey_ = 0;
        duringPowerupSelection = false;
    }
    LevelTutorialGraphics::EndTutorial();
}

// Leaves the activate button alone, which is the player's way on in step 5 while the other buttons
// are locked.
void FifthLevelTutorial::LockPowerup(bool lockPowerup) {
    if (!powerupsGraphics) return;
    powerupsGraphics->SetNavigationButtonsInteractable(!lockPowerup);
    powerupsGraphics->SetAccessButtonInteractable(!lockPowerup);
}

Engine::Routine FifthLevelTutorial::WaitForPowerup() {
    auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (!dispatcher) {
        FailTutorial("no signal dispatcher to hear the powerup's end");
        // Returning here would let InternalRun go on to step 7 as if the powerup had finished, so
        // the routine is parked instead.
        co_await Forever();
    }
    auto awaiter = std::make_shared<AwaiterMoveNextStep>(cancellationToken);
    // The handle is known only once AddListener has returned, after the lambda is built, so the
    // lambda shares this int and reads it when the signal comes. It then removes itself, as one
    // signal is enough.
    auto listener = std::make_shared<int>(0);
    *listener = AddListener(dispatcher->AddScopedListener<Nonogram::PowerupFinishedSignal>(
        [this, awaiter, listener](const Nonogram::PowerupFinishedSignal*) {
            awaiter->MoveNextStep();
            RemoveListener(*listener);
        }));
    auto finished = AwaitFinishStep(awaiter);
    co_await std::move(finished);
}

void FifthLevelTutorial::ShowFreePowerupStaticText() {
    if (!logicToolsFreeText) return;
    if (auto* localize = logicToolsFreeText->GetComponent<OstrelLocalization::UI::TextLocalize>())
        localize->SetKey(Tip1LocaleKey);
    logicToolsFreeText->SetActive(true);
    if (Ads::NonogramBannerLayout::IsBannerActive) SetBannerSpace();
}

// Moving the lower edge alone would squeeze the note, so the old size is put back afterwards. With
// y 100, height 120 and a banner of 50, the edge moves to 150, the height drops to 70 and is then
// restored to 120. Each call adds the banner's height again.
void FifthLevelTutorial::SetBannerSpace() {
    if (!logicToolsFreeText) return;
    const auto advertisement = Economy::Ads::AdvertisementRemoteConfig::Load();
    auto& rect = logicToolsFreeText->rectTransform;
    const Engine::Vector2 size = rect.sizeDelta;
    SetOffsetMin(rect, {0, OffsetMin(rect).y + static_cast<float>(advertisement.BannerHeight)});
    rect.sizeDelta = size;
}

void FifthLevelTutorial::DismissFreePowerupStaticText() {
    if (logicToolsFreeText) logicToolsFreeText->SetActive(false);
}

// Runs beside InternalRun; awaiting it would keep the carousel locked and the note hidden until
// the column is solved.
void FifthLevelTutorial::ShowArrowWithoutAwaitingTrackedLine() { StartStep(TrackArrowColumn()); }

Engine::Routine FifthLevelTutorial::TrackArrowColumn() {
    auto column = TrackLines(LineType::Column, {ArrowColumn}, true, true);
    co_await std::move(column);
    DismissArrows();
}

// The carousel is both the powerup view and its selector: its access button is what the
// tutorial layout hides.
void FifthLevelTutorial::ShowPowerups() {
    if (powerupsGraphics && powerupsGraphics->AccessButton())
        powerupsGraphics->AccessButton()->gameObject()->SetActive(true);
}

Engine::Routine FifthLevelTutorial::InternalRun() {
    // 1
    StartTutorial();
    // The script marks eight steps, two of them before the first text. The onboarding's last step
    // is recognised as this level's eighth, so a mark added or dropped shifts which call is
    // reported as last.
    MarkStepCompletion();
    if (inputBlockerObject) inputBlockerObject->SetActive(true);
    MarkStepCompletion();
    auto intro = ShowZuvoText({Step1LocaleKey}, false);
    co_await std::move(intro);

    // 2
    MarkStepCompletion();
    auto showMe = ShowZuvoText({Step2LocaleKey}, true);
    co_await std::move(showMe);

    // 3: the carousel's access button under a spotlight; closing it opens the carousel.
    if (inputBlockerObject) inputBlockerObject->SetActive(false);
    ShowPowerups();
    Engine::GameObject* access =
        powerupsGraphics && powerupsGraphics->AccessButton() ? powerupsGraphics->AccessButton()->gameObject() : nullptr;
    // Without the button the spotlight has no target and the player no way to open the carousel,
    // so the lesson fails here instead of waiting in step 4.
    if (!access) {
        FailTutorial("the powerup carousel has no access button");
        co_await Forever();
    }
    SetArrowOnObject(access, Anchor::Left);
    MarkStepCompletion();
    std::function<void()> openSelector = [this] {
        if (powerupsGraphics) powerupsGraphics->ToggleSelectorVisibility();
    };
    auto accessSpotlight = SpotlightOnObject(access, openSelector);
    co_await std::move(accessSpotlight);

    // 4: the whole board takes input from now on; the carousel cannot be turned or closed.
    DismissArrows();
    EnforceBlockedByAssistOnBoard(false);
    // Comes after the spotlight's callback has asked for the carousel to open, since the lock also
    // disables the access button.
    LockPowerup(true);
    MarkStepCompletion();
    std::function<bool()> opened = [this] { return powerupsGraphics && powerupsGraphics->IsSelectorOpened(); };
    auto selectorOpen = Awaiter(opened);
    co_await std::move(selectorOpen);

    // 5: the back key opens the pause popup while the carousel is open.
    if (nonogramGraphics) {
        // The action holds a Ref, not a bare pointer, so it does nothing if the screen is
        // destroyed first.
        Engine::Ref<Nonogram::NonogramGraphics> screen = nonogramGraphics;
        levelBackKey_ = AddBackKeyAction([screen] {
            if (screen) screen->OnBackKeyPressed();
        });
    }
    // No wait lies between registering the action and setting this flag, so EndTutorial cannot run
    // with one done and the other not.
    duringPowerupSelection = true;
    Engine::GameObject* activate = powerupsGraphics && powerupsGraphics->ActivateButton()
                                       ? powerupsGraphics->ActivateButton()->gameObject()
                                       : nullptr;
    SetArrowOnObject(activate, Anchor::Right);
    MarkStepCompletion();
    // A missing carousel counts as closed, so this wait cannot hang on it.
    std::function<bool()> closed = [this] { return !powerupsGraphics || !powerupsGraphics->IsSelectorOpened(); };
    auto selectorClosed = Awaiter(closed);
    co_await std::move(selectorClosed);

    // 6
    RemoveBackKeyAction(levelBackKey_);
    // Handle and flag are cleared together, which makes EndTutorial skip its own removal.
    levelBackKey_ = 0;
    duringPowerupSelection = false;
    DismissArrows();
    auto powerup = WaitForPowerup();
    co_await std::move(powerup);

    // 7
    DismissArrows();
    MarkStepCompletion();
    auto helped = ShowZuvoText({Step3LocaleKey}, true);
    co_await std::move(helped);

    // 8: the layout is the level's again, the skip action stays until the end.
    ShowArrowWithoutAwaitingTrackedLine();
    ShowFreePowerupStaticText();
    TeardownUIForTutorial();
    LockPowerup(false);
    if (auto* board = Board()) board->ResetTimer();
    auto finished = WaitForLevelFinished();
    co_await std::move(finished);

    // 9
    MarkStepCompletion();
    DismissFreePowerupStaticText();
    EndTutorial();
}

}  // namespace Quintara::Tutorial
