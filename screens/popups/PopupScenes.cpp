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
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"
#include "screens/popups/ExitGameConfirmationPopup.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/FeedbackPopupScenes.h"
#include "screens/popups/PopupActionConfirmationGraphics.h"
#include "screens/popups/PopupKit.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

constexpr int POPUP_SORTING_ORDER = 100;

void Stretch(Engine::GameObject& object) {
    object.rectTransform.anchorMin = {0, 0};
    object.rectTransform.anchorMax = {1, 1};
    object.rectTransform.sizeDelta = {0, 0};
}

void FadeRoot(Engine::GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
}

using Art::UiStyle;

// A text of the card: the title in the bold font and ink, the rest in the body font.
Engine::Text& AddText(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                      Engine::Vector2 size, int fontSize, bool title = false, Engine::Color color = UiStyle::Ink) {
    return PopupKit::Label(parent, name, position, size, fontSize, title ? UiStyle::Ink : color, title);
}

// A text bound to a text key.
void AddLocalizedText(Engine::GameObject& parent, const std::string& name, const std::string& key,
                      Engine::Vector2 position, Engine::Vector2 size, int fontSize, bool title = false,
                      Engine::Color color = UiStyle::InkSoft) {
    PopupKit::Localized(AddText(parent, name, position, size, fontSize, title, color), key);
}

constexpr Engine::Vector2 kAnswer{360, 150};

// An answer button on the button sprite; its label's colour reads on the button's.
Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                          Engine::Color color) {
    return PopupKit::SpriteButton(parent, name, position, kAnswer, color);
}

Engine::Vector2 LabelSize() { return {kAnswer.x - 40, kAnswer.y - 40}; }
constexpr Engine::Vector2 kOnFace{0, PopupKit::kFaceLift};

// Title, message and two answers; the confirm answer is wired by the caller.
Engine::Button& BuildQuestion(Engine::GameObject& panel, PopupBaseGraphics& popup, const std::string& keyPrefix) {
    AddLocalizedText(panel, "Title", keyPrefix + "TitleLocaleKey", {0, 230}, {800, 110}, 60, true);
    AddLocalizedText(panel, "Message", keyPrefix + "DescriptionLocaleKey", {0, 40}, {780, 240}, 42);
    auto& cancel = AddButton(panel, "CancelButton", {-195, -230}, UiStyle::Background);
    AddLocalizedText(*cancel.gameObject(), "Label", keyPrefix + "CancelButtonLocaleKey", kOnFace, LabelSize(), 44,
                     false, UiStyle::Ink);
    Engine::Ref<PopupBaseGraphics> ref(&popup);
    cancel.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
    auto& confirm = AddButton(panel, "ConfirmButton", {195, -230}, UiStyle::Primary);
    AddLocalizedText(*confirm.gameObject(), "Label", keyPrefix + "ConfirmButtonLocaleKey", kOnFace, LabelSize(), 44,
                     false, UiStyle::OnColour);
    return confirm;
}

void BuildSkipTutorial(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupSkipTutorial");
    auto* popup = root->AddComponent<PopupActionConfirmationGraphics>();
    auto& panel = PopupKit::Card(*root, *popup, AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial);
    auto& confirm = BuildQuestion(panel, *popup, "SkipTutorial");
    Engine::Ref<PopupActionConfirmationGraphics> ref(popup);
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->ExecuteConfirmAction();
    });
}

void BuildExitGame(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupExitGameConfirmation");
    auto* popup = root->AddComponent<ExitGameConfirmationPopup>();
    auto& panel = PopupKit::Card(*root, *popup, AssetBundleNames::PopupExitGameConfirmation,
                                 SceneNames::PopupExitGameConfirmation);
    auto& confirm = BuildQuestion(panel, *popup, "ExitGame");
    Engine::Ref<ExitGameConfirmationPopup> ref(popup);
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnExitClick();
    });
}

void BuildActionFail(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupActionFail");
    auto* popup = root->AddComponent<FailedActionGraphics>();
    auto& panel = PopupKit::Card(*root, *popup, AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail);
    popup->titleText = Engine::Ref<Engine::Text>(&AddText(panel, "Title", {0, 230}, {800, 110}, 60, true));
    popup->messageText =
        Engine::Ref<Engine::Text>(&AddText(panel, "Message", {0, 40}, {780, 240}, 42, false, UiStyle::InkSoft));
    auto& button = AddButton(panel, "Button", {0, -230}, UiStyle::Primary);
    popup->buttonText = Engine::Ref<Engine::Text>(
        &AddText(*button.gameObject(), "Label", kOnFace, LabelSize(), 44, false, UiStyle::OnColour));
    Engine::Ref<FailedActionGraphics> ref(popup);
    button.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

}  // namespace

const std::vector<PopupScenes::Entry>& PopupScenes::Table() {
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
    for (const auto& entry : Table())
        if (entry.bundleName == bundleName && entry.sceneName == sceneName) return &entry;
    return nullptr;
}

void PopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail,
                                        &BuildActionFail);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial,
                                        &BuildSkipTutorial);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupExitGameConfirmation,
                                        SceneNames::PopupExitGameConfirmation, &BuildExitGame);
    FeedbackPopupScenes::RegisterScenes();
}

std::shared_ptr<const Engine::AnimatorController> PopupScenes::PopupAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger(PopupBaseGraphics::OPEN_TRIGGER);
        c->AddTrigger(PopupBaseGraphics::CLOSE_TRIGGER);
        auto fade = [](std::string name, float from, float to, float seconds) {
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = seconds;
            clip.sample = [from, to, seconds](Engine::GameObject& object, float t) {
                const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
                FadeRoot(object, from + (to - from) * k);
            };
            return clip;
        };
        c->AddState("Hidden", fade("Hidden", 0, 0, 0.1f));
        c->AddState("Opening", fade("Opening", 0, 1, OPEN_SECONDS));
        c->AddState(PopupBaseGraphics::OPEN_STATE, fade("Open", 1, 1, 0.1f));
        c->AddState("Closing", fade("Closing", 1, 0, CLOSE_SECONDS));
        c->AddState(PopupBaseGraphics::CLOSED_STATE, fade("Closed", 0, 0, 0.1f));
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
    Stretch(root);
    root.AddComponent<Engine::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
    root.AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;
    root.AddComponent<Engine::Animator>()->SetController(PopupAnimator());

    auto* backdrop = Engine::GameObject::Create("Backdrop", &root);
    Stretch(*backdrop);
    backdrop->AddComponent<Engine::Image>()->color = Engine::Color{0, 0, 0, 0.6f};

    auto* panel = Engine::GameObject::Create("Panel", &root);
    panel->rectTransform.sizeDelta = {900, 700};
    panel->AddComponent<Engine::Image>()->color = Engine::Color{0.97f, 0.96f, 0.93f, 1.0f};
    return *panel;
}

}  // namespace Quintara::Popups
