/*
 * Ties the bottom bar's skip button to one controller for the level screen. Start makes the
 * controller and, where skipping is allowed, subscribes to taps and to the end of a purchase and
 * starts a polling routine, which runs until a purchase ends or the button is destroyed.
 */
#include "puzzle/skiplevel/UISkipLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/skiplevel/SkipLevelController.h"
#include "puzzle/skiplevel/UISkipLevelPopup.h"

namespace Quintara::Nonogram {

void UISkipLevelButton::Awake() {
    SetEnabled(false);
    gameObject()->SetActive(false);
}

void UISkipLevelButton::Start() {
    auto* screen = Engine::FindObjectOfType<NonogramGraphics>();
    nonogramGraphics = screen;
    skipLevelController = std::make_shared<SkipLevelController>(screen);
    const bool shown = skipLevelController->IsEnabled();
    if (auto* button = skipLevelButton.Get()) button->gameObject()->SetActive(shown);
    if (!shown) return;
    // The callbacks hold a Ref instead of this, so one that runs after the button is destroyed
    // finds null and does nothing.
    Engine::Ref<UISkipLevelButton> self(this);
    if (auto* button = skipLevelButton.Get())
        click_ = button->onClick.Subscribe([self] {
            if (auto* owner = self.Get()) owner->OnClickSkipLevel();
        });
    bought_ = skipLevelController->OnSkipLevelBought.SubscribeScoped([self] {
        if (auto* owner = self.Get()) owner->OnSkipLevelBought();
    });
    if (!checkPopupTriggerRoutine) checkPopupTriggerRoutine = StartRoutine(CheckPopupTriggerRoutine());
}

// The first check comes at once, then one per second of real time, so the offer can open up to
// about a second past its threshold.
Engine::Routine UISkipLevelButton::CheckPopupTriggerRoutine() {
    while (true) {
        if (skipLevelController) skipLevelController->CheckPopupTrigger();
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
}

void UISkipLevelButton::OnClickSkipLevel() {
    if (!skipLevelController) return;
    UISkipLevelPopup::Open(skipLevelController, nullptr);
    skipLevelController->SendSkipLevelClickAnalytics();
}

// The event comes for failed purchases too, so a cancelled one also ends the automatic offer,
// while taps still open the popup. Clearing the handle makes IsCheckingTrigger false.
void UISkipLevelButton::OnSkipLevelBought() {
    if (checkPopupTriggerRoutine) StopRoutine(checkPopupTriggerRoutine);
    checkPopupTriggerRoutine = {};
}

void UISkipLevelButton::OnDestroy() {
    // An open popup shares the controller and can keep it alive past this button, so the
    // subscriptions are dropped here.
    click_ = {};
    bought_ = {};
    if (checkPopupTriggerRoutine) StopRoutine(checkPopupTriggerRoutine);
    checkPopupTriggerRoutine = {};
}

}  // namespace Quintara::Nonogram
