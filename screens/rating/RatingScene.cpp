#include "screens/rating/RatingScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "screens/popups/PopupKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/rating/RatingGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Rating {
namespace {

using Art::UiStyle;
namespace Kit = Popups::PopupKit;

constexpr int POPUP_SORTING_ORDER = 100;
constexpr Engine::Vector2 kAnswer{396, 150};

void Stretch(Engine::GameObject& object) {
    object.rectTransform.anchorMin = {0, 0};
    object.rectTransform.anchorMax = {1, 1};
    object.rectTransform.sizeDelta = {0, 0};
}

struct Page {
    Engine::GameObject* root;
    Engine::Button* later;
    Engine::Button* sure;
};

// The text keys of one page.
struct PageTexts {
    const char* title;
    const char* message;
    const char* later;
    const char* sure;
};

// One page: its own dim and card, hidden until its animator opens it.
Page BuildPage(Engine::GameObject& parent, const std::string& name, const PageTexts& texts, int stars) {
    auto* page = Engine::GameObject::Create(name, &parent);
    Stretch(*page);
    page->AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;
    page->AddComponent<Engine::Animator>()->SetController(Popups::PopupScenes::PopupAnimator());

    auto* dim = Engine::GameObject::Create("Backdrop", page);
    Stretch(*dim);
    dim->AddComponent<Engine::Image>()->color = UiStyle::Overlay;

    auto& card = Kit::Element(*page, "Panel", {0, 0}, {Kit::kPopupWidth, 760});
    Kit::SpriteImage(card, Art::UiSpriteNames::Panel, UiStyle::Board, true);

    // The stars the player is asked for, in a row above the question.
    for (int i = 0; i < stars; ++i) {
        auto& star =
            Kit::Element(card, "Star" + std::to_string(i), {(i - (stars - 1) / 2.0f) * 130.0f, 250}, {110, 110});
        Kit::SpriteImage(star, Art::UiSpriteNames::Star, UiStyle::Gold);
    }
    Kit::Localized(Kit::Label(card, "Title", {0, 120}, {820, 100}, 60, UiStyle::Ink, true), texts.title);
    Kit::Localized(Kit::Label(card, "Message", {0, -30}, {800, 180}, 42, UiStyle::InkSoft, false), texts.message);

    auto& later = Kit::SpriteButton(card, "LaterButton", {-214, -260}, kAnswer, UiStyle::Background);
    Kit::Localized(Kit::Label(*later.gameObject(), "Label", {0, Kit::kFaceLift}, {kAnswer.x - 64, kAnswer.y - 40}, 44,
                              UiStyle::Ink, false),
                   texts.later);
    auto& sure = Kit::SpriteButton(card, "SureButton", {214, -260}, kAnswer, UiStyle::Primary);
    Kit::Localized(Kit::Label(*sure.gameObject(), "Label", {0, Kit::kFaceLift}, {kAnswer.x - 64, kAnswer.y - 40}, 44,
                              UiStyle::OnColour, true),
                   texts.sure);
    return {page, &later, &sure};
}

void BuildRating(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupRating");
    Stretch(*root);
    root->AddComponent<Engine::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
    // The behaviour wakes once the builder is done: it wires the pages and shows the one of its arguments.
    auto* popup = root->AddComponent<RatingGraphics>();
    popup->assetBundleName = Constants::AssetBundleNames::PopupRating;
    popup->sceneName = Constants::SceneNames::PopupRating;

    const auto likeMe = BuildPage(*root, "RatingPopupLikeMe",
                                  {"RatingLikeMeTitleLocaleKey", "RatingLikeMeDescriptionLocaleKey",
                                   "RatingLikeMeLaterLocaleKey", "RatingLikeMeSureLocaleKey"},
                                  3);
    const auto reviewMe = BuildPage(*root, "RatingPopupReviewMe",
                                    {"RatingReviewMeTitleLocaleKey", "RatingReviewMeDescriptionLocaleKey",
                                     "RatingReviewMeLaterLocaleKey", "RatingReviewMeSureLocaleKey"},
                                    5);
    reviewMe.root->SetActive(false);
    popup->RatingPopupLikeMe = Engine::Ref<Engine::GameObject>(likeMe.root);
    popup->LikeMeLaterButton = Engine::Ref<Engine::Button>(likeMe.later);
    popup->LikeMeSureButton = Engine::Ref<Engine::Button>(likeMe.sure);
    popup->RatingPopupReviewMe = Engine::Ref<Engine::GameObject>(reviewMe.root);
    popup->ReviewMeLaterButton = Engine::Ref<Engine::Button>(reviewMe.later);
    popup->ReviewMeSureButton = Engine::Ref<Engine::Button>(reviewMe.sure);
}

}  // namespace

void RatingScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::PopupRating, Constants::SceneNames::PopupRating,
                                        &BuildRating);
}

}  // namespace Quintara::Rating
