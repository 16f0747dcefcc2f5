/*
 * Builds the object trees of three generic popups and supplies the frame, card look and fade
 * animator that popup scenes share. RegisterScenes gives the SceneManager a builder for a bundle
 * and scene name pair. A builder creates a root, adds the popup's behaviour and calls BuildCard,
 * which goes through BuildFrame, then fills the returned panel with labels and buttons. The
 * behaviour must exist before BuildCard, since BuildFrame writes the bundle and scene names into
 * it. Table is a separate lookup list that RegisterScenes does not loop over.
 */
#include "screens/popups/PopupScenes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/ExitGameConfirmationPopup.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/FeedbackPopupScenes.h"
#include "screens/popups/PopupActionConfirmationGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

// Lower than ToastMessage's 950, so that a toast raised from a popup shows over it.
constexpr int POPUP_SORTING_ORDER = 100;

// Sets the opacity of a whole popup through the one group at its root; an object without a
// CanvasGroup is left as it is.
void FadeRoot(Engine::GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
}

constexpr Engine::Vector2 kAnswer{360, 150};
// Leaves 20 free on each side of a centred label: 360 - 40 = 320 wide and 150 - 40 = 110 high.
constexpr Engine::Vector2 kAnswerLabel{kAnswer.x - 40, kAnswer.y - 40};
// The answers' room from the card's lower edge and, for the two of a question, from its sides.
constexpr float kAnswerBottom = 45, kAnswerSide = 75;

// An answer button with its corner `point` on the same corner of the card, `offset` in; its
// label's colour reads on the button's.
Engine::Button& AddAnswer(Engine::GameObject& panel, const std::string& name, TextAnchor point, Engine::Vector2 offset,
                          Engine::Color color) {
    auto& button = SpriteButton(panel, name, {}, {}, color);
    // The offset is signed along the axes, so its sign depends on the corner: the lower right one
    // needs a negative x, as in {-75, 45}, to move the button into the card.
    RectAnchors::Pin(button.gameObject()->rectTransform, point, kAnswer, offset);
    return button;
}

// The title and the message down from the card's top.
void TitleAndMessage(Engine::Text& title, Engine::Text& message) {
    // On the 700 high frame the title takes 65 to 175 from the top and the message 190 to 430. The
    // answers reach 45 + 150 = 195 above the lower edge, which is 505 from the top, so 75 stays
    // free between message and answers. Changing one of these numbers means checking the others.
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperCenter, {800, 110}, {0, -65});
    RectAnchors::Pin(message.gameObject()->rectTransform, TextAnchor::UpperCenter, {780, 240}, {0, -190});
}

// Title, message and the two answers in the foot's corners, cancel at the left; the confirm
// answer is wired by the caller.
Engine::Button& BuildQuestion(Engine::GameObject& panel, PopupBaseGraphics& popup, const std::string& keyPrefix) {
    // Place and size stay empty here because TitleAndMessage pins both labels afterwards. The
    // prefix makes the keys: "SkipTutorial" gives SkipTutorialTitleLocaleKey, and a new question
    // needs its title, description, cancel and confirm keys named the same way.
    auto& title = LocalizedLabel(panel, "Title", keyPrefix + "TitleLocaleKey", {}, {}, PopupScenes::QuestionSize,
                                 UiStyle::Ink, Face::Bold);
    auto& message = LocalizedLabel(panel, "Message", keyPrefix + "DescriptionLocaleKey", {}, {},
                                   PopupScenes::ExplanationSize, UiStyle::InkSoft);
    TitleAndMessage(title, message);
    // Both answers fit the 900 wide card with 900 - 2 * (75 + 360) = 30 between them; a wider
    // kAnswer or kAnswerSide soon makes them overlap.
    auto& cancel =
        AddAnswer(panel, "CancelButton", TextAnchor::LowerLeft, {kAnswerSide, kAnswerBottom}, UiStyle::Background);
    FaceLabel(cancel, keyPrefix + "CancelButtonLocaleKey", kAnswerLabel, PopupScenes::AnswerSize, UiStyle::Ink,
              Face::Body);
    Engine::Ref<PopupBaseGraphics> ref(&popup);
    // The listener runs long after this function has returned, so it holds its own copy of the Ref
    // and does nothing when that is empty.
    cancel.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
    auto& confirm =
        AddAnswer(panel, "ConfirmButton", TextAnchor::LowerRight, {-kAnswerSide, kAnswerBottom}, UiStyle::Primary);
    FaceLabel(confirm, keyPrefix + "ConfirmButtonLocaleKey", kAnswerLabel, PopupScenes::AnswerSize, UiStyle::OnColour,
              Face::Body);
    return confirm;
}

void BuildSkipTutorial(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupSkipTutorial");
    auto* popup = root->AddComponent<PopupActionConfirmationGraphics>();
    auto& panel =
        PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial);
    auto& confirm = BuildQuestion(panel, *popup, "SkipTutorial");
    // BuildQuestion knows the popup just as a PopupBaseGraphics, which is enough for cancel.
    // ExecuteConfirmAction belongs to the concrete type, so the confirm button is wired here.
    Engine::Ref<PopupActionConfirmationGraphics> ref(popup);
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->ExecuteConfirmAction();
    });
}

void BuildExitGame(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupExitGameConfirmation");
    auto* popup = root->AddComponent<ExitGameConfirmationPopup>();
    auto& panel = PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupExitGameConfirmation,
                                         SceneNames::PopupExitGameConfirmation);
    auto& confirm = BuildQuestion(panel, *popup, "ExitGame");
    Engine::Ref<ExitGameConfirmationPopup> ref(popup);
    // No ClosePopup is wired to this button, so what becomes of the popup after a confirm is
    // decided in OnExitClick.
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnExitClick();
    });
}

void BuildActionFail(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupActionFail");
    auto* popup = root->AddComponent<FailedActionGraphics>();
    auto& panel = PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail);
    // Unlike the questions, this popup has no key prefix: its title, message and button text are
    // handed to the behaviour's fields, so that one scene can tell of different failures.
    auto& title = Label(panel, "Title", {}, {}, PopupScenes::QuestionSize, UiStyle::Ink, Face::Bold);
    auto& message = Label(panel, "Message", {}, {}, PopupScenes::ExplanationSize, UiStyle::InkSoft);
    TitleAndMessage(title, message);
    popup->titleText = Engine::Ref<Engine::Text>(&title);
    popup->messageText = Engine::Ref<Engine::Text>(&message);
    // The one answer in the middle of the foot.
    auto& button = AddAnswer(panel, "Button", TextAnchor::LowerCenter, {0, kAnswerBottom}, UiStyle::Primary);
    popup->buttonText = Engine::Ref<Engine::Text>(
        &FaceLabel(button, "", kAnswerLabel, PopupScenes::AnswerSize, UiStyle::OnColour, Face::Body));
    Engine::Ref<FailedActionGraphics> ref(popup);
    button.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

}  // namespace

const std::vector<PopupScenes::Entry>& PopupScenes::Table() {
    // Built on the first call and kept until the program ends, so the reference from Table and the
    // pointers from Find stay valid. A behaviour name does not identify a row, as
    // TutorialPageGraphics stands in several; the bundle and scene names together do.
    static const std::vector<Entry> table = {
        {AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail, "FailedActionGraphics"},
        {AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial, "PopupActionConfirmationGraphics"},
        {AssetBundleNames::PopupExitGameConfirmation, SceneNames::PopupExitGameConfirmation,
         "ExitGameConfirmationPopup"},
        {"settings", "Settings", "SettingsGraphics"},
        {AssetBundleNames::PopupPause, SceneNames::PopupPause, "PauseGraphics"},
        {AssetBundleNames::PopupRating, SceneNames::PopupRating, "RatingGraphics"},
        {AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial, "TutorialPageGraphics"},
        {AssetBundleNames::PopupPagedTutorialExpert, SceneNames::PopupPagedTutorialExpert, "TutorialPageGraphics"},
        {AssetBundleNames::PopupPagedTutorialExpertLevel1, SceneNames::PopupPagedTutorialExpertLevel1,
         "TutorialPageGraphics"},
        {AssetBundleNames::PopupPagedTutorialExpertLevel4, SceneNames::PopupPagedTutorialExpertLevel4,
         "TutorialPageGraphics"},
        {AssetBundleNames::PopupTutorialSurpriseLevel, SceneNames::PopupTutorialSurpriseLevel,
         "UISurpriseLevelTutorialPopup"},
        {AssetBundleNames::PopupTutorialErasedLevel, SceneNames::PopupTutorialErasedLevel,
         "UIErasedLevelTutorialPopup"},
        {AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent, "UIEventTutorialPopup"},
        {AssetBundleNames::PopupPowerupScatterReveal, SceneNames::PopupPowerupScatterReveal, "PowerupInfoGraphics"},
        {AssetBundleNames::PopupPowerupRandomLine, SceneNames::PopupPowerupRandomLine, "PowerupInfoGraphics"},
        {AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine, "PowerupInfoGraphics"},
        {AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan, "PowerupInfoGraphics"},
        {AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR,
         "PopupPrivacyPolicyGDPRGraphics"},
        {AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey, "PopupSurveyGraphics"},
        {AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward, "SurveyRewardsGraphics"},
        {"scene-news", SceneNames::WhatsNew, "NewsGraphics"},
        {AssetBundleNames::PopupSolveCloudSaveConflict, SceneNames::PopupSolveCloudSaveConflict,
         "SolveSaveConflictGraphics"},
        {AssetBundleNames::PopupWantCloudSync, SceneNames::PopupWantCloudSync, "WantCloudSyncGraphics"},
        {AssetBundleNames::PopupWantCloudDesync, SceneNames::PopupWantCloudDesync, "WantCloudDesyncGraphics"},
        {AssetBundleNames::PopupCloudSyncSuccess, SceneNames::PopupCloudSyncSuccess, ""},
        {AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess, "PopupPurchaseSuccessGraphics"},
        {AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins, "PopupVipDailyRewardGraphics"},
    };
    return table;
}

const PopupScenes::Entry* PopupScenes::Find(std::string_view bundleName, std::string_view sceneName) {
    // Scans in table order and needs both names to match exactly, case included: "settings" with
    // "Settings" finds the SettingsGraphics row. With no match the result is null, which the
    // caller has to check.
    for (const auto& entry : Table())
        if (entry.bundleName == bundleName && entry.sceneName == sceneName) return &entry;
    return nullptr;
}

void PopupScenes::RegisterScenes() {
    // The names given here are the ones a load must ask for, and each builder passes the same pair
    // to BuildCard; the two places have to agree. A new row in Table registers nothing by itself.
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail,
                                        &BuildActionFail);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial,
                                        &BuildSkipTutorial);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupExitGameConfirmation,
                                        SceneNames::PopupExitGameConfirmation, &BuildExitGame);
    FeedbackPopupScenes::RegisterScenes();
}

std::shared_ptr<const Engine::AnimatorController> PopupScenes::PopupAnimator() {
    // The controller is made once and shared by every popup that BuildFrame sets up. It is handed
    // out as const, because a change for one popup would reach them all.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger(PopupBaseGraphics::OPEN_TRIGGER);
        c->AddTrigger(PopupBaseGraphics::CLOSE_TRIGGER);
        auto fade = [](std::string name, float from, float to, float seconds) {
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = seconds;
            // Turns the time into a share k of the clip, held at 1 past its end, and blends from
            // `from` to `to`. Closing lasts 0.2 seconds, so at t = 0.1 k is 0.5 and alpha is 1 +
            // (0 - 1) * 0.5 = 0.5. A length of zero or less goes straight to the end value, which
            // avoids dividing by zero.
            clip.sample = [from, to, seconds](Engine::GameObject& object, float t) {
                const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
                FadeRoot(object, from + (to - from) * k);
            };
            return clip;
        };
        // The resting states Hidden, Open and Closed have equal ends, so their alpha stays at 0 or
        // 1 at whatever time they are sampled; their length of 0.1 has no effect on the look.
        c->AddState("Hidden", fade("Hidden", 0, 0, 0.1f));
        c->AddState("Opening", fade("Opening", 0, 1, OPEN_SECONDS));
        c->AddState(PopupBaseGraphics::OPEN_STATE, fade("Open", 1, 1, 0.1f));
        c->AddState("Closing", fade("Closing", 1, 0, CLOSE_SECONDS));
        c->AddState(PopupBaseGraphics::CLOSED_STATE, fade("Closed", 0, 0, 0.1f));
        // A trigger starts each fade, and the exit time of 1.0 lets it play to its end before the
        // resting state follows. A longer OPEN_SECONDS or CLOSE_SECONDS thus also delays the
        // arrival in Open or Closed.
        c->AddTransition("", "Opening").When(PopupBaseGraphics::OPEN_TRIGGER);
        c->AddTransition("Opening", PopupBaseGraphics::OPEN_STATE).WithExitTime(1.0f);
        c->AddTransition("", "Closing").When(PopupBaseGraphics::CLOSE_TRIGGER);
        c->AddTransition("Closing", PopupBaseGraphics::CLOSED_STATE).WithExitTime(1.0f);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

Engine::GameObject& PopupScenes::BuildFrame(Engine::GameObject& root, PopupBaseGraphics& popup,
                                            const std::string& bundleName, const std::string& sceneName) {
    popup.assetBundleName = bundleName;
    popup.sceneName = sceneName;
    UI::Stretch(root);
    root.AddComponent<Engine::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
    // Starts transparent, so the popup is not seen before its Opening fade. The group sits on the
    // root beside the Animator because FadeRoot looks for it on the very object a clip is given.
    root.AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;
    root.AddComponent<Engine::Animator>()->SetController(PopupAnimator());

    Stretched(root, "Backdrop").AddComponent<Engine::Image>()->color = Engine::Color{0, 0, 0, 0.6f};

    auto* panel = Engine::GameObject::Create("Panel", &root);
    // The size a card keeps when its builder gives no height; the answers and texts of the generic
    // popups are laid out for it.
    panel->rectTransform.sizeDelta = {900, 700};
    panel->AddComponent<Engine::Image>()->color = Engine::Color{0.97f, 0.96f, 0.93f, 1.0f};
    return *panel;
}

Engine::GameObject& PopupScenes::BuildCard(Engine::GameObject& root, PopupBaseGraphics& popup,
                                           const std::string& bundleName, const std::string& sceneName) {
    auto& panel = BuildFrame(root, popup, bundleName, sceneName);
    // Replaces the plain colours BuildFrame has set. The backdrop is found by its name, so
    // renaming it there would silently leave the old dim in place.
    if (auto* backdrop = root.FindChild("Backdrop"))
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = UiStyle::Overlay;
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = UiStyle::Board;
        image->sprite = Art::UiSprites::Get(Art::UiSpriteNames::Panel);
        // Slicing makes sense just with a sprite; without one the card remains a plain rectangle
        // in the Board colour.
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    return panel;
}

Engine::GameObject& PopupScenes::BuildCard(Engine::GameObject& root, PopupBaseGraphics& popup,
                                           const std::string& bundleName, const std::string& sceneName, float height,
                                           Engine::Color face) {
    auto& panel = BuildCard(root, popup, bundleName, sceneName);
    // Must follow the other overload, which leaves the size at 900 by 700 and the colour at Board;
    // the sprite and its slicing are kept.
    panel.rectTransform.sizeDelta = {UiStyle::PopupWidth, height};
    if (auto* image = panel.GetComponent<Engine::Image>()) image->color = face;
    return panel;
}

}  // namespace Quintara::Popups
